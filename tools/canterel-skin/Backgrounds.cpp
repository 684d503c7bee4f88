/*
 * Paints the default karaoke background and two small letter samples, and hands them to a
 * SkinWriter in paintBackgrounds. The background is laid down from back to front: a glow over the
 * whole canvas, slanted beams, blurred discs and a darkening of the lower part. The discs take
 * their numbers from a generator that starts from the same seed on each call, so adding or
 * dropping one draw changes the discs after it.
 */
#include "Paint.h"
#include "Painters.h"

namespace canterel::skin {

namespace {

// Fixed-seed generator, so the background is the same on every build.
class Lcg {
public:
    // Steps the state modulo 2^64 by unsigned wrap-around, then scales its upper 53 bits, as many
    // as a double holds exactly, to a value from 0 up to but not including 1.
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) / double(1ULL << 53);
    }

private:
    quint64 state_ = 0x6b61726fULL;
};

// The default karaoke background: a stage in the theme's blue, soft light from above, a few
// out-of-focus lights. Quiet enough for lyrics to stay readable over it.
QImage stage() {
    const int w = 800, h = 600;
    QImage image = canvas(w, h, theme::Base);
    QPainter p(&image);
    prepare(p);
    QRadialGradient glow(QPointF(w / 2.0, -h * 0.15), h * 1.1);
    glow.setColorAt(0, QColor(128, 146, 210));
    glow.setColorAt(0.45, theme::Base);
    glow.setColorAt(1, QColor(20, 25, 52));
    p.fillRect(image.rect(), glow);
    // Beams.
    for (int i = 0; i < 5; ++i) {
        const qreal x = w * (0.1 + 0.2 * i);
        QLinearGradient beam(QPointF(x, 0), QPointF(x, h));
        beam.setColorAt(0, QColor(255, 255, 255, 26));
        beam.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(beam);
        // A beam is 28 pixels wide at the top and 160 at the bottom, and each leans further left
        // than the one before: the first spreads from around x = 80 to 40..200, the last from
        // around 720 to 440..600.
        p.drawPolygon(QPolygonF{QPointF(x - 14, 0), QPointF(x + 14, 0),
                                QPointF(x + 120 - 60 * i, h), QPointF(x - 40 - 60 * i, h)});
    }
    Lcg random;
    const QColor tints[] = {theme::Cyan, theme::Pink, theme::Amber, QColor(170, 190, 255)};
    for (int i = 0; i < 46; ++i) {
        const QPointF c(random.next() * w, random.next() * h);
        const qreal r = 8 + random.next() * 38;
        QColor tint = tints[int(random.next() * 4) % 4];
        QRadialGradient bokeh(c, r);
        tint.setAlpha(int(14 + random.next() * 24));
        bokeh.setColorAt(0, tint);
        // The tint stays even out to 0.8 of the radius and then fades to the same colour at alpha
        // 0, which gives the disc a soft rim without a change of hue.
        bokeh.setColorAt(0.8, tint);
        tint.setAlpha(0);
        bokeh.setColorAt(1, tint);
        p.setBrush(bokeh);
        p.drawEllipse(c, r, r);
    }
    // A dark floor so the lower lines have contrast.
    p.fillRect(
        QRectF(0, h * 0.6, w, h * 0.4),
        vertical(QRectF(0, h * 0.6, w, h * 0.4), QColor(10, 14, 32, 0), QColor(10, 14, 32, 150)));
    return image;
}

QImage sample(const QString& letter, const QColor& ink, const QColor& top, const QColor& bottom) {
    QImage image = canvas(112, 80);
    QPainter p(&image);
    prepare(p);
    p.fillRect(image.rect(), vertical(QRectF(0, 0, 112, 80), top, bottom));
    drawText(p, QRectF(0, 0, 112, 80), letter, 60, ink);
    return image;
}

} // namespace

void paintBackgrounds(SkinWriter& out) {
    out.jpeg(QStringLiteral("BACK/105"), stage(), QStringLiteral("BACK 105 karaoke background"));
    out.picture(QStringLiteral("parts/preview-a.png"),
                sample(QStringLiteral("A"), QColor(236, 242, 255), QColor(84, 100, 158),
                       QColor(40, 50, 96)),
                QStringLiteral("preview sample A"));
    out.picture(QStringLiteral("parts/preview-b.png"),
                sample(QStringLiteral("B"), QColor(44, 76, 160), QColor(232, 234, 240),
                       QColor(200, 204, 214)),
                QStringLiteral("preview sample B"));
}

} // namespace canterel::skin
