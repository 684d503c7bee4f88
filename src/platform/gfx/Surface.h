#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace canterel::platform::gfx {

// Rectangle of a blit: left, top, right, bottom in pixels, right and bottom exclusive. All four
// zero stands for the whole surface.
struct BlitRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool isWhole() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// An off-screen picture of 32-bit pixels with the blits the karaoke drawing relies on: plain and
// stretched copies, copies that leave out a source colour key, and colour fills. A blit whose
// rectangle is empty, reversed or reaches outside its surface draws nothing and says so.
class Surface {
public:
    enum class Blit { Plain, KeySource };

    Surface() = default;
    Surface(int width, int height); // filled with black
    explicit Surface(const QImage& image);

    // Back to a surface of this size filled with `colour` (black) and without a key, keeping the
    // memory when the size is unchanged.
    void reset(int width, int height, QRgb colour = 0xff000000);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }
    // Whether a copy of this surface still holds its pixels: the first write then copies them.
    bool shared() const { return !image_.isNull() && !image_.isDetached(); }

    // Colours are compared and filled as RGB; the alpha byte is ignored.
    void setColorKey(std::optional<QRgb> key) { key_ = key; }
    std::optional<QRgb> colorKey() const { return key_; }

    bool fill(QRgb colour, const BlitRect& rect = {});
    // A run of pixels along row y, right exclusive.
    struct Span {
        int y, left, right;
    };
    // Fills every span moved by (dx, dy), cut at the surface's edges and, when given, where x
    // reaches `right`.
    void fillSpans(QRgb colour, const std::vector<Span>& spans, int dx, int dy,
                   std::optional<int> right = std::nullopt);
    // Copies sourceRect of source onto destRect of this surface, stretched (nearest pixel) when
    // the sizes differ; with KeySource, source pixels equal to the source's key are left out.
    bool blt(const BlitRect& destRect, const Surface& source, const BlitRect& sourceRect,
             Blit mode = Blit::Plain);

    // As blt, but a destination reaching past this surface's edges is cut at them, with the
    // matching part of the source; an unstretched copy is cut at the source's edges too.
    bool bltClipped(const BlitRect& destRect, const Surface& source, const BlitRect& sourceRect,
                    Blit mode = Blit::Plain);
    // The destination and source rectangles bltClipped copies between; nothing when it would
    // copy no pixel.
    struct Cut {
        BlitRect dest, from;
    };
    std::optional<Cut> clipped(const BlitRect& destRect, const Surface& source,
                               const BlitRect& sourceRect) const;
    // Whether a blit may take this rectangle of the surface (all zero: the whole of it).
    bool holds(const BlitRect& rect) const { return resolve(rect).has_value(); }

    // Text with its character cell's top-left corner at (x, y) (the baseline lies at y plus the
    // font's ascent; x may fall between pixels, as a glyph inside a line does) on a transparent
    // ground. Smoothed edges only when asked for and never on a
    // surface with a colour key: a smoothed edge would blend into the key colour and leave a
    // dark fringe.
    void drawText(qreal x, int y, const QString& text, const QFont& font, QRgb colour,
                  bool smooth = false);
    // A circle round (cx, cy) of radius r filled with `inside`, its rim `penWidth` pixels wide in
    // `pen`; a solid box over (x1, y1)-(x2, y2), right and bottom exclusive. Both are clipped to
    // the surface.
    void drawCircle(int cx, int cy, int r, QRgb pen, int penWidth, QRgb inside);
    void drawBox(int x1, int y1, int x2, int y2, QRgb colour);

private:
    std::optional<QRect> resolve(const BlitRect& rect) const;

    QImage image_;
    std::optional<QRgb> key_;
};

} // namespace canterel::platform::gfx
