#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <memory>

class QTextLayout;

namespace canterel {

// How far into a line, as drawn in a font, a character position lies: the line is laid out once,
// and each position is then read off its layout instead of measuring the text before it again (a
// line can be many thousands of characters, its syllables sung one a tick). The layouts of the
// last two lines or fonts asked about are kept.
class LineAdvances {
public:
    LineAdvances();
    ~LineAdvances();
    LineAdvances(const LineAdvances&) = delete;
    LineAdvances& operator=(const LineAdvances&) = delete;

    // The x from the line's start at which character `position` of `line` stands when the line
    // is drawn in `font`.
    qreal at(const QString& line, const QFont& font, qsizetype position);
    // How many lines have been laid out.
    int layouts() const { return layouts_; }

private:
    struct Laid {
        QString line;
        QFont font;
        std::unique_ptr<QTextLayout> layout;
    };
    const QTextLayout& layoutOf(const QString& line, const QFont& font);

    std::array<Laid, 2> laid_; // the one used last first
    int layouts_ = 0;
};

} // namespace canterel
