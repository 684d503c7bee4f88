/*
 * Holds the scaled image of the CD+G screen and keeps track of what has to be repainted. Fills and
 * blits write into the image and widen the changed rectangle, moves only set a flag, and
 * TakeChanged hands both over and clears them. Single-pixel fills and whole-screen blits share
 * ColumnStart and LineStart, so they agree on which picture pixels belong to a CD+G pixel.
 */
#include "cdg/CdgScreenPicture.h"

#include "platform/gfx/FrameMemory.h"
#include "platform/text/LeadingNumber.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace canterel {

// CD+G values have red in the low byte, QRgb has it above green and blue: 255 becomes 0xFFFF0000.
QRgb CdgColorToQRgb(std::uint32_t rgb) {
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

CdgScreenPicture::CdgScreenPicture() {
    SetGeometry(1, 1, 300, 216, 20);
}

// The old content and scroll position are dropped, so the screen must be drawn and placed again
// afterwards. A size below 1 is raised to 1 to keep the image from being empty.
void CdgScreenPicture::SetGeometry(float scaleX, float scaleY, int width, int height, int homeTop) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    homeTop_ = homeTop;
    image_ = platform::gfx::NewFrameImage(std::max(width, 1), std::max(height, 1));
    image_.fill(Qt::black);
    position_ = QPoint(0, homeTop);
    changed_ = image_.rect();
}

void CdgScreenPicture::MoveLeft(int left) {
    // The flag stays set until TakeChanged, even if the picture moves back in between.
    moved_ |= left != position_.x();
    position_.setX(left);
}

void CdgScreenPicture::MoveTop(int top) {
    moved_ |= top != position_.y();
    position_.setY(top);
}

// At scale 1.5 the columns start at 0, 2, 3, 4 and 6, since 1.5 rounds to 2 and 4.5 to 4.
int CdgScreenPicture::ColumnStart(int x) const {
    return static_cast<int>(platform::RoundHalfEven(x * static_cast<double>(scaleX_)));
}

int CdgScreenPicture::LineStart(int y) const {
    return static_cast<int>(platform::RoundHalfEven(y * static_cast<double>(scaleY_)));
}

// A move shifts the whole picture, so what it uncovers and covers is all of it, both places.
QRect CdgScreenPicture::TakeChanged() {
    QRect changed = changed_.translated(position_);
    if (moved_) changed = QRect(QPoint(-1 << 20, -1 << 20), QPoint(1 << 20, 1 << 20));
    changed_ = QRect();
    moved_ = false;
    return changed;
}

void CdgScreenPicture::FillRect(double x1, double y1, double x2, double y2, std::uint32_t rgb) {
    using platform::RoundHalfEven;
    // The corners may come in either order. They are clipped to the image, and a rectangle wholly
    // outside it changes nothing.
    const int left = std::max(0, static_cast<int>(RoundHalfEven(std::min(x1, x2))));
    const int top = std::max(0, static_cast<int>(RoundHalfEven(std::min(y1, y2))));
    const int right =
        std::min(image_.width() - 1, static_cast<int>(RoundHalfEven(std::max(x1, x2))));
    const int bottom =
        std::min(image_.height() - 1, static_cast<int>(RoundHalfEven(std::max(y1, y2))));
    if (left > right || top > bottom) return;
    const QRgb colour = CdgColorToQRgb(rgb);
    // The union is one bounding rectangle, so it can also take in pixels between two separate
    // fills.
    changed_ |= QRect(QPoint(left, top), QPoint(right, bottom));
    for (int y = top; y <= bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line + left, line + right + 1, colour);
    }
}

void CdgScreenPicture::SetBackground(std::uint32_t rgb) {
    image_.fill(CdgColorToQRgb(rgb));
    changed_ = image_.rect();
}

namespace {

// For every picture column (or line) from 0 to `length`, the CD+G column (line) whose rectangle
// holds it; past the last rectangle, the last column.
std::vector<int> sourcesOf(int length, int count, const std::function<int(int)>& start) {
    std::vector<int> sources(static_cast<size_t>(std::max(length, 0)));
    int source = 0;
    for (int at = 0; at < length; ++at) {
        // Below scale 1 several columns can share a start, and the last of them wins: at 0.5,
        // columns 0 and 1 both start at 0 and column 1 is taken. That is also the one whose pixel
        // drawing has room.
        while (source + 1 < count && start(source + 1) <= at)
            ++source;
        sources[static_cast<size_t>(at)] = source;
    }
    return sources;
}

} // namespace

// Whole rows that come from the same source row are copied instead of computed again.
void CdgScreenPicture::Blit(const QImage& screen, bool stretch) {
    const QImage source = screen.convertToFormat(QImage::Format_RGB32);
    // Without stretching only the common part is copied; the rest of a larger image keeps its
    // pixels.
    const int width = stretch ? image_.width() : std::min(image_.width(), source.width());
    const int height = stretch ? image_.height() : std::min(image_.height(), source.height());
    const std::vector<int> columns =
        stretch ? sourcesOf(width, source.width(), [this](int x) { return ColumnStart(x); })
                : sourcesOf(width, source.width(), [](int x) { return x; });
    const std::vector<int> rows =
        stretch ? sourcesOf(height, source.height(), [this](int y) { return LineStart(y); })
                : sourcesOf(height, source.height(), [](int y) { return y; });
    changed_ |= QRect(0, 0, width, height);
    // No row is -1, so the first line is always computed and line y - 1 exists whenever a copy is
    // made.
    int previousRow = -1;
    for (int y = 0; y < height; ++y) {
        const int row = rows[static_cast<size_t>(y)];
        auto* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
        if (row == previousRow) {
            std::memcpy(out, image_.constScanLine(y - 1),
                        static_cast<size_t>(width) * sizeof(QRgb));
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        for (int x = 0; x < width; ++x)
            out[x] = in[columns[static_cast<size_t>(x)]];
        previousRow = row;
    }
}

void CdgScreenPicture::Refresh() {
    // Until a handler is set, this does nothing.
    if (refresh_) refresh_();
}

} // namespace canterel
