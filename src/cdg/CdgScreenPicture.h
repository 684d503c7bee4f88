#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>

namespace canterel {

// The persistent image the CD+G screen is drawn into, at the window's scale, with its place in
// the window. Colours are RGB values (red + 256 * green + 65536 * blue).
class CdgScreenPicture {
public:
    CdgScreenPicture();

    // The window sizes the picture: scale factors and its size in pixels, home top 20 in a
    // window (below the skin's title bar) and 0 in full screen.
    void SetGeometry(float scaleX, float scaleY, int width, int height, int homeTop);

    float ScreenScaleX() const { return scaleX_; }
    float ScreenScaleY() const { return scaleY_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    int HomeTop() const { return homeTop_; }
    QPoint Position() const { return position_; }
    void MoveLeft(int left);
    void MoveTop(int top);
    // Where CD+G column `x` (line `y`, 0 to 300 or 216) begins in the picture: x times the
    // scale, halves to even. Each CD+G pixel fills the picture from its start to the next one's,
    // so the pixels tile the picture and every way of drawing puts a pixel on the same place.
    int ColumnStart(int x) const;
    int LineStart(int y) const;

    // Fills every pixel from (x1, y1) to (x2, y2), both corners included; corners are rounded
    // to whole pixels, halves to even.
    void FillRect(double x1, double y1, double x2, double y2, std::uint32_t rgb);
    void SetBackground(std::uint32_t rgb);
    // Copies a 300 x 216 picture in; when `stretch`, every pixel onto the rectangle from its
    // column and line start to the next ones, as the pixel drawing fills it.
    void Blit(const QImage& screen, bool stretch);
    // Shows the image now: the window repaints through the handler it sets.
    void Refresh();
    void SetRefreshHandler(std::function<void()> handler) { refresh_ = std::move(handler); }

    const QImage& Image() const { return image_; }
    // What changed since the last call, in window pixels (the picture's place included): the
    // window repaints only that.
    QRect TakeChanged();

private:
    QImage image_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    int homeTop_ = 20;
    QPoint position_;
    QRect changed_; // in picture pixels
    bool moved_ = false;
    std::function<void()> refresh_;
};

QRgb CdgColorToQRgb(std::uint32_t rgb);

} // namespace canterel
