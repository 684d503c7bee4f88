#include "display/LineCover.h"

#include <QFontMetrics>
#include <climits>
#include <cstring>
#include <cstdint>
#include <utility>

namespace canterel {

namespace {

using platform::gfx::Surface;

constexpr QRgb Key = 0x000001;

// The line rendered on a keyed stamp exactly as the text or a stamp of the outline is drawn
// (same size, same place: glyph edges depend on where the text lies), so that the cover matches
// them pixel for pixel.
void Stamp(Surface& stamp, const QString& text, const QFont& font, int width, int height,
           QPoint at) {
    stamp.reset(width, height, Key);
    stamp.setColorKey(Key);
    stamp.drawText(at.x(), at.y(), text, font, 0xffffff);
}

bool Ink(QRgb pixel) {
    return (pixel & 0xffffff) != Key;
}

// The runs of the stamp's glyph pixels; rows all in the key colour are passed over at once.
std::vector<Surface::Span> GlyphRuns(const Surface& stamp) {
    const int width = stamp.width();
    const std::vector<QRgb> blank(size_t(width), 0xff000000 | Key);
    std::vector<Surface::Span> runs;
    for (int y = 0; y < stamp.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(stamp.image().constScanLine(y));
        if (std::memcmp(line, blank.data(), blank.size() * sizeof(QRgb)) == 0) continue;
        for (int x = 0; x < width;) {
            if (!Ink(line[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && Ink(line[x]))
                ++x;
            runs.push_back({y, start, x});
        }
    }
    return runs;
}

} // namespace

// The glyphs' cover is the stamp's own runs. The union of the outline's stamps is the glyph mask
// widened by the grid's span along x, then along y: a pixel is covered when a glyph pixel lies
// at most `span` before it on that axis.
LineCover::LineCover(Key key, Surface& scratch) : key_(std::move(key)) {
    const QFontMetrics metrics(key_.font);
    const OutlineRange columns = key_.columns, rows = key_.rows;
    if (key_.glyphs) origin_ = key_.at;
    const int tw = key_.glyphs ? key_.area.width() : metrics.horizontalAdvance(key_.text);
    const int th = key_.glyphs ? key_.area.height() : metrics.height();
    if (tw <= 0 || th <= 0 || key_.text.isEmpty() || columns.stamps() == 0 || rows.stamps() == 0)
        return;
    if (key_.glyphs) {
        Stamp(scratch, key_.text, key_.font, tw, th, origin_);
        runs_ = GlyphRuns(scratch);
        return;
    }
    Surface stamp;
    Stamp(stamp, key_.text, key_.font, tw, th, origin_);
    std::vector<std::uint8_t> mask(size_t(tw) * size_t(th));
    for (int y = 0; y < th; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(stamp.image().constScanLine(y));
        for (int x = 0; x < tw; ++x)
            mask[size_t(y) * size_t(tw) + size_t(x)] = Ink(line[x]);
    }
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

void LineCover::paint(Surface& target, int x, int y, QRgb colour, std::optional<int> right) const {
    target.fillSpans(colour, runs_, x + key_.columns.first - origin_.x(),
                     y + key_.rows.first - origin_.y(), right);
}

} // namespace canterel
