#include "display/LineCover.h"

#include <QFontMetrics>
#include <climits>
#include <cstdint>
#include <utility>

namespace canterel {

namespace {

using platform::gfx::Surface;

// The glyphs' pixels: a line rendered on a keyed stamp exactly as the text or a stamp of the
// outline is drawn (same size, same place: glyph edges depend on where the text lies), so that
// the cover matches them pixel for pixel.
std::vector<std::uint8_t> GlyphMask(const QString& text, const QFont& font, int width, int height,
                                    QPoint at) {
    constexpr QRgb Key = 0x000001;
    Surface stamp(width, height);
    stamp.setColorKey(Key);
    stamp.fill(Key);
    stamp.drawText(at.x(), at.y(), text, font, 0xffffff);
    std::vector<std::uint8_t> mask(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(stamp.image().constScanLine(y));
        for (int x = 0; x < width; ++x)
            mask[size_t(y) * size_t(width) + size_t(x)] = (line[x] & 0xffffff) != Key;
    }
    return mask;
}

} // namespace

// The union of the stamps is the glyph mask widened by the grid's span along x, then along y:
// a pixel is covered when a glyph pixel lies at most `span` before it on that axis.
LineCover::LineCover(Key key) : key_(std::move(key)) {
    const QFontMetrics metrics(key_.font);
    const OutlineRange columns = key_.columns, rows = key_.rows;
    if (key_.glyphs) origin_ = key_.at;
    const int tw = key_.glyphs ? key_.area.width() : metrics.horizontalAdvance(key_.text);
    const int th = key_.glyphs ? key_.area.height() : metrics.height();
    if (tw <= 0 || th <= 0 || key_.text.isEmpty() || columns.stamps() == 0 || rows.stamps() == 0)
        return;
    const std::vector<std::uint8_t> mask = GlyphMask(key_.text, key_.font, tw, th, origin_);
    const int sx = columns.last - columns.first, sy = rows.last - rows.first;
    const int w = tw + sx, h = th + sy;
    std::vector<std::uint8_t> wide(size_t(w) * size_t(th));
    for (int y = 0; y < th; ++y) {
        int last = INT_MIN / 2;
        for (int x = 0; x < w; ++x) {
            if (x < tw && mask[size_t(y) * size_t(tw) + size_t(x)]) last = x;
            wide[size_t(y) * size_t(w) + size_t(x)] = x - last <= sx;
        }
    }
    std::vector<int> lastRow(size_t(w), INT_MIN / 2);
    for (int y = 0; y < h; ++y) {
        int start = -1;
        for (int x = 0; x <= w; ++x) {
            bool covered = false;
            if (x < w) {
                if (y < th && wide[size_t(y) * size_t(w) + size_t(x)]) lastRow[size_t(x)] = y;
                covered = y - lastRow[size_t(x)] <= sy;
            }
            if (covered && start < 0) start = x;
            if (!covered && start >= 0) {
                runs_.push_back({y, start, x});
                start = -1;
            }
        }
    }
}

void LineCover::paint(Surface& target, int x, int y, QRgb colour) const {
    target.fillSpans(colour, runs_, x + key_.columns.first - origin_.x(),
                     y + key_.rows.first - origin_.y());
}

} // namespace canterel
