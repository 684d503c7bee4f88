#pragma once

#include <QImage>
#include <optional>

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

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }

    // Colours are compared and filled as RGB; the alpha byte is ignored.
    void setColorKey(std::optional<QRgb> key) { key_ = key; }
    std::optional<QRgb> colorKey() const { return key_; }

    bool fill(QRgb colour, const BlitRect& rect = {});
    // Copies sourceRect of source onto destRect of this surface, stretched (nearest pixel) when
    // the sizes differ; with KeySource, source pixels equal to the source's key are left out.
    bool blt(const BlitRect& destRect, const Surface& source, const BlitRect& sourceRect,
             Blit mode = Blit::Plain);

private:
    std::optional<QRect> resolve(const BlitRect& rect) const;

    QImage image_;
    std::optional<QRgb> key_;
};

} // namespace canterel::platform::gfx
