#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace canterel {

// Printed width of a line of lyrics. The karaoke font measures in the program; tests put a
// measurer of their own in its place (ScopedLineMeasurer).
class LineMeasurer {
public:
    virtual ~LineMeasurer() = default;
    virtual double Width(const QString& text) const = 0;
};

class FontLineMeasurer final : public LineMeasurer {
public:
    explicit FontLineMeasurer(const QFont& font) : metrics_(font) {}
    double Width(const QString& text) const override { return metrics_.horizontalAdvance(text); }

private:
    QFontMetricsF metrics_;
};

// Puts a measurer in place of the karaoke font for its lifetime (not owned; nests).
class ScopedLineMeasurer {
public:
    explicit ScopedLineMeasurer(const LineMeasurer& measurer);
    ~ScopedLineMeasurer();
    ScopedLineMeasurer(const ScopedLineMeasurer&) = delete;
    ScopedLineMeasurer& operator=(const ScopedLineMeasurer&) = delete;

private:
    const LineMeasurer* previous_;
};

// A line is measured on its first characters, this many at most: a lyric line holds a few dozen,
// and so many lie wider than a screen even at the smallest font size. Measured whole, a line of
// millions of characters would take seconds and memory for a glyph each.
inline constexpr qsizetype MostMeasuredCharacters = 16384;

// What of a line is measured and drawn: its first MostMeasuredCharacters.
inline QString MeasuredPart(const QString& line) {
    return line.size() > MostMeasuredCharacters ? line.first(MostMeasuredCharacters) : line;
}

// The LineText of Syllables that is widest (each measured on at most MostMeasuredCharacters), ""
// without syllables. Widths are compared as whole numbers (halves to even); the first of equally
// wide lines wins and a line of width 0 never does.
QString FindWidestLine();
QString FindWidestLine(const LineMeasurer& measurer);

} // namespace canterel
