/*
 * Holds one 32-bit picture with an optional key colour and does the filling, copying and drawing
 * on it. The strict path, fill and blt, passes its rectangles through resolve and refuses any that
 * do not fit, while bltClipped trims them first and then calls blt. Text and circles go through
 * QPainter. The picture is a QImage, whose pixels may be shared between copies until one of them
 * is written, and the key colour also decides whether drawing may smooth its edges.
 */
#include "platform/gfx/Surface.h"

#include "platform/gfx/FrameMemory.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace canterel::platform::gfx {

namespace {

constexpr QRgb RgbMask = 0x00ffffff;

} // namespace

// New frame memory holds no defined pixels, so it has to be filled before use.
Surface::Surface(int width, int height) : image_(NewFrameImage(width, height)) {
    image_.fill(Qt::black);
}

// Drops the key colour as well as the pixels. Memory is reused when the size is unchanged, and the
// top byte is forced to 0xff, as Format_RGB32 expects.
void Surface::reset(int width, int height, QRgb colour) {
    key_.reset();
    if (image_.width() != width || image_.height() != height || image_.isNull())
        image_ = NewFrameImage(width, height);
    image_.fill(0xff000000 | (colour & RgbMask));
}

Surface::Surface(const QImage& image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

// Turns an all-zero rectangle into the whole picture and accepts others only if they are non-empty
// and lie fully inside; nothing is clipped here.
std::optional<QRect> Surface::resolve(const BlitRect& r) const {
    if (image_.isNull()) return std::nullopt;
    if (r.isWhole()) return image_.rect();
    if (r.left < 0 || r.top < 0 || r.right > width() || r.bottom > height() || r.right <= r.left ||
        r.bottom <= r.top)
        return std::nullopt;
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool Surface::fill(QRgb colour, const BlitRect& rect) {
    const auto area = resolve(rect);
    if (!area) return false;
    const QRgb value = 0xff000000 | (colour & RgbMask);
    for (int y = area->top(); y <= area->bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line + area->left(), line + area->left() + area->width(), value);
    }
    return true;
}

// Unlike fill, this clips each span, after shifting it by dx and dy. `right` is an exclusive limit
// in surface columns, not shifted with the spans.
void Surface::fillSpans(QRgb colour, const std::vector<Span>& spans, int dx, int dy,
                        std::optional<int> right) {
    if (image_.isNull() || spans.empty()) return;
    const int end = right ? std::min(width(), *right) : width();
    const QRgb value = 0xff000000 | (colour & RgbMask);
    // Fetched once before the loop: bits() gives this surface its own pixels if they were shared,
    // so the pointer stays good for all the spans.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const Span& span : spans) {
        const int y = span.y + dy;
        if (y < 0 || y >= height()) continue;
        const int from = std::max(0, span.left + dx), to = std::min(end, span.right + dx);
        if (from >= to) continue;
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + from, line + to, value);
    }
}

bool Surface::blt(const BlitRect& destRect, const Surface& source, const BlitRect& sourceRect,
                  Blit mode) {
    const auto dest = resolve(destRect);
    const auto from = source.resolve(sourceRect);
    if (!dest || !from) return false;
    // A blit within one surface reads the picture as it was before the blit.
    const QImage pixels = &source == this ? image_.copy() : source.image_;
    // Without a key colour on the source, KeySource behaves as a plain copy.
    const bool keyed = mode == Blit::KeySource && source.key_.has_value();
    const QRgb key = keyed ? (*source.key_ & RgbMask) : 0;
    const bool sameSize = dest->size() == from->size();
    // Source column of each destination column, worked out once per blit.
    std::vector<int> columns(sameSize ? 0 : size_t(dest->width()));
    // Nearest source column, rounded down: stretching 2 columns to 3 gives 0, 0, 1. The product is
    // 64-bit so that large widths cannot overflow it.
    for (int x = 0; x < int(columns.size()); ++x)
        columns[size_t(x)] =
            from->left() + (sameSize ? x : int(qint64(x) * from->width() / dest->width()));
    for (int y = 0; y < dest->height(); ++y) {
        const int sy =
            from->top() + (sameSize ? y : int(qint64(y) * from->height() / dest->height()));
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(sy));
        auto* out = reinterpret_cast<QRgb*>(image_.scanLine(dest->top() + y)) + dest->left();
        if (sameSize && !keyed) {
            // The ranges cannot overlap, because `pixels` holds its own reference and scanLine has
            // already parted image_ from any shared memory.
            std::memcpy(out, in + from->left(), size_t(dest->width()) * sizeof(QRgb));
            continue;
        }
        if (sameSize) {
            const QRgb* row = in + from->left();
            for (int x = 0; x < dest->width(); ++x) {
                const QRgb pixel = row[x];
                // A pixel of the key colour writes back what the destination already holds. The
                // comparison ignores the top byte.
                out[x] = (pixel & RgbMask) != key ? pixel | 0xff000000 : out[x];
            }
            continue;
        }
        for (int x = 0; x < dest->width(); ++x) {
            const QRgb pixel = in[columns[size_t(x)]];
            if (!keyed || (pixel & RgbMask) != key) out[x] = pixel | 0xff000000;
        }
    }
    return true;
}

bool Surface::bltClipped(const BlitRect& destRect, const Surface& source,
                         const BlitRect& sourceRect, Blit mode) {
    const auto cut = clipped(destRect, source, sourceRect);
    return cut && blt(cut->dest, source, cut->from, mode);
}

// Works in two steps: an unstretched copy is first trimmed to the source, then any copy is trimmed
// to this surface with the source cut in proportion. A stretched source rectangle is not trimmed
// to its own picture, so blt may still refuse the result.
std::optional<Surface::Cut> Surface::clipped(const BlitRect& destRect, const Surface& source,
                                             const BlitRect& sourceRect) const {
    if (image_.isNull() || source.isNull()) return std::nullopt;
    BlitRect d = destRect.isWhole() ? BlitRect{0, 0, width(), height()} : destRect;
    BlitRect s =
        sourceRect.isWhole() ? BlitRect{0, 0, source.width(), source.height()} : sourceRect;
    // An unstretched copy is also cut where its source reaches past the source's edges.
    if (d.right - d.left == s.right - s.left && d.bottom - d.top == s.bottom - s.top) {
        // With source columns -10 to 54 going to 100 to 164, l is 10: the source becomes 0 to 54
        // and the destination 110 to 164, still the same size.
        const int l = std::max(0, -s.left), t = std::max(0, -s.top);
        const int r = std::max(0, s.right - source.width()),
                  b = std::max(0, s.bottom - source.height());
        s = {s.left + l, s.top + t, s.right - r, s.bottom - b};
        d = {d.left + l, d.top + t, d.right - r, d.bottom - b};
    }
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    if (dw <= 0 || dh <= 0) return std::nullopt;
    // Source pixels per destination pixel, so a cut edge takes its share of a stretched source.
    const double fx = double(s.right - s.left) / dw, fy = double(s.bottom - s.top) / dh;
    const BlitRect cut{std::max(d.left, 0), std::max(d.top, 0), std::min(d.right, width()),
                       std::min(d.bottom, height())};
    if (cut.right <= cut.left || cut.bottom <= cut.top) return std::nullopt;
    // For 100 source columns stretched over -50 to 150 on a surface 100 wide, fx is 0.5 and both
    // sides lose int(50 * 0.5) = 25, leaving columns 25 to 75. Truncating each loss keeps a partly
    // covered source pixel rather than dropping it.
    const BlitRect from{s.left + int((cut.left - d.left) * fx), s.top + int((cut.top - d.top) * fy),
                        s.right - int((d.right - cut.right) * fx),
                        s.bottom - int((d.bottom - cut.bottom) * fy)};
    return Cut{cut, from};
}

void Surface::drawText(qreal x, int y, const QString& text, const QFont& font, QRgb colour,
                       bool smooth) {
    if (image_.isNull() || text.isEmpty()) return;
    QFont face = font;
    // Smoothed edges would mix the text with the key colour, and those mixed pixels would no
    // longer match the key in a later keyed blit.
    if (!smooth || key_) face.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&image_);
    painter.setFont(face);
    painter.setPen(QColor::fromRgb(colour & RgbMask));
    // QPainter places text by its baseline, so the ascent is added to make y the top of the line:
    // y 20 with ascent 12 draws at 32.
    painter.drawText(QPointF(x, y + QFontMetrics(face, &image_).ascent()), text);
}

void Surface::drawCircle(int cx, int cy, int r, QRgb pen, int penWidth, QRgb inside) {
    if (image_.isNull() || r < 0) return;
    QPainter painter(&image_);
    if (!key_) painter.setRenderHint(QPainter::Antialiasing);
    // A QPen of width 0 still draws a one-pixel line, so no outline needs NoPen. A wider pen
    // straddles the radius: r 10 with width 4 reaches about 12.
    painter.setPen(penWidth > 0 ? QPen(QColor::fromRgb(pen & RgbMask), penWidth) : QPen(Qt::NoPen));
    painter.setBrush(QColor::fromRgb(inside & RgbMask));
    painter.drawEllipse(QPoint(cx, cy), r, r);
}

void Surface::drawBox(int x1, int y1, int x2, int y2, QRgb colour) {
    const QRect box = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).intersected(image_.rect());
    // Needed for more than speed: a box that misses the picture intersects to an empty QRect,
    // whose edges would reach fill as four zeros and paint the whole surface.
    if (box.isEmpty()) return;
    fill(colour, {box.left(), box.top(), box.right() + 1, box.bottom() + 1});
}

} // namespace canterel::platform::gfx
