/*
 * Paints the player window of the skin and the small strips that go with it, then hands each
 * picture and region to the SkinWriter. paintPlayerBase draws the whole device without buttons;
 * devicePicture adds every button in one look, so the three full pictures differ only there. The
 * disabled cells, status lights and volume balls repaint that same base, shifted and clipped,
 * before drawing on top, which gives them the background of the place they are cut from. Slider
 * tracks and thumbs are drawn on canvases of their own, without the base.
 */
#include "Layout.h"
#include "Painters.h"

#include <QPainterPath>

namespace canterel::skin {

namespace {

using namespace layout;

// The body, its fills and the caption strip follow these sizes, but the wells and the display use
// fixed coordinates: the well at x 313, 33 wide, ends at 346. A new size therefore needs those
// rectangles moved by hand.
constexpr int PlayerWidth = 353, PlayerHeight = 150;

void paintLogo(QPainter& p, const QPointF& at) {
    drawGlyph(p, Glyph::Microphone, QRectF(at.x(), at.y() + 1, 10, 11), theme::Cyan);
    p.setFont(uiFont(11));
    // The gradient lies in the painter's coordinates, so it has to start at the logo's own
    // position. Text further right than 70 keeps the end colour.
    QLinearGradient g(at, at + QPointF(70, 0));
    g.setColorAt(0, QColor(236, 242, 255));
    g.setColorAt(1, QColor(190, 206, 240));
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(QRectF(at.x() + 13, at.y() - 1, 90, 15), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Canterel"));
}

// Everything of the player but its buttons, so that the strips cut from it blend in exactly.
void paintPlayerBase(QPainter& p) {
    const QPainterPath body = devicePath(PlayerWidth, PlayerHeight);
    // The clips set below must not outlive the body painting, or the closing outline would be cut
    // by them.
    p.save();
    p.setPen(Qt::NoPen);
    // Intersecting keeps a clip the caller has set. With a replacing clip, the shifted base in
    // disabledCells would paint over the neighbouring cells, and in volumeBalls over the other
    // band.
    p.setClipRegion(playerOutline(), Qt::IntersectClip);
    // The edge colour goes under the body first, so it shows wherever the outline region reaches
    // past the body path or the path's smoothed edge covers a pixel only in part.
    p.fillRect(QRect(0, 0, PlayerWidth, PlayerHeight), theme::Edge);
    p.setBrush(vertical(QRectF(0, 0, PlayerWidth, PlayerHeight), theme::BodyTop, theme::BodyBottom));
    p.drawPath(body);
    p.setClipPath(body, Qt::IntersectClip);

    // Caption strip with the logo, an accent line and the well of the caption buttons.
    drawCaptionStrip(p, PlayerWidth, 21);
    p.fillRect(QRectF(0, 22, PlayerWidth, 1), QColor(255, 255, 255, 28));
    paintLogo(p, QPointF(10, 4));
    drawRecess(p, QRectF(300, 3, 47, 16), 6);

    // Display glass: title, artist, lights, time and stream details are written on it.
    drawLcd(p, QRectF(9, 26, 298, 64), 7);
    p.fillRect(QRectF(214, 33, 1, 50), QColor(120, 150, 230, 45));

    // Wells of the sliders and button groups.
    drawRecess(p, QRectF(4, 95, 213, 15), 7.5);
    drawRecess(p, QRectF(313, 24, 33, 65), 7);
    drawRecess(p, QRectF(226, 92, 121, 21), 8);
    drawRecess(p, QRectF(3, 113, 148, 30), 15);
    drawRecess(p, QRectF(158, 118, 112, 26), 8);
    drawRecess(p, QRectF(280, 121, 66, 28), 8);
    p.setPen(Qt::NoPen);
    p.restore();
    // Drawn after the restore because half of the line's width lies outside the body path and the
    // body clip would remove it. The pen and the empty brush stay set on return, so callers must
    // choose their own.
    p.setPen(QPen(QColor(8, 11, 26), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
}

QImage basePicture() {
    QImage image = canvas(PlayerWidth, PlayerHeight);
    QPainter p(&image);
    prepare(p);
    paintPlayerBase(p);
    return image;
}

// Only the record glyph gets a real accent; the default QColor() is invalid and stands for none.
// Round buttons up to 16 wide pass 0.56 with their glyph; wider ones pass 0.5 for Previous and
// Next and 0.42 for the others.
void paintButton(QPainter& p, const PlayerButton& b, Look look) {
    const QRectF box(b.box);
    const QColor accent = b.glyph == Glyph::Record ? theme::Red : QColor();
    const bool wide = b.glyph == Glyph::Previous || b.glyph == Glyph::Next;
    if (b.shape == Shape::Round)
        drawRoundButton(p, box, look, b.glyph, b.box.width() > 16 ? (wide ? 0.5 : 0.42) : 0.56,
                        accent);
    else
        drawPillButton(p, box, look, b.glyph, accent);
}

QImage devicePicture(Look look) {
    QImage image = basePicture();
    QPainter p(&image);
    prepare(p);
    for (const PlayerButton& b : PlayerButtons)
        paintButton(p, b, look);
    return image;
}

// The disabled looks of the microphone, record and voice buttons, each in a 23 x 15 cell.
QImage disabledCells() {
    QImage image = canvas(69, 15);
    QPainter p(&image);
    prepare(p);
    // These are entries 10, 11 and 12 of PlayerButtons. Reordering that table changes which
    // buttons land here.
    for (int k = 0; k < 3; ++k) {
        const PlayerButton& b = PlayerButtons[size_t(10 + k)];
        p.save();
        // The clip is set before the shift, so it is in strip coordinates: cell 1 covers x 23 to
        // 45. Set after the translation it would move along with the base.
        p.setClipRect(QRect(23 * k, 0, 23, 15));
        // Brings the button's top left corner to (23 * k, 0), so the base and the button can both
        // be painted in player coordinates.
        p.translate(23 * k - b.box.x(), -b.box.y());
        paintPlayerBase(p);
        paintButton(p, b, Look::Disabled);
        p.restore();
    }
    return image;
}

// The index is a position in StatusCells and must stay within 0 to 5. A new status cell needs a
// colour here at the same position.
QColor lightColour(int index) {
    const QColor colours[] = {theme::Green, theme::Amber, QColor(160, 196, 255),
                              theme::Cyan,  theme::Red,   theme::Pink};
    return colours[index];
}

QImage statusStrip(bool on) {
    QImage image = canvas(StatusStripSize.width(), StatusStripSize.height());
    QPainter p(&image);
    prepare(p);
    p.save();
    // Puts the player's pixel at StatusStripAt on the strip's origin. The restore below ends the
    // shift, since the cells are given in strip coordinates.
    p.translate(-StatusStripAt);
    paintPlayerBase(p);
    p.restore();
    for (int i = 0; i < int(StatusCells.size()); ++i) {
        const Cell& c = StatusCells[size_t(i)];
        const QRectF cell(c.x, 0, c.width, 10);
        p.save();
        // The halo's radius of 6 is larger than half the cell height of 10, and the clip also
        // keeps the glyph's edges out of the next cell.
        p.setClipRect(cell);
        if (on) {
            QRadialGradient halo(cell.center(), 6);
            QColor glow = lightColour(i);
            glow.setAlpha(90);
            halo.setColorAt(0, glow);
            halo.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(cell, halo);
        }
        // The glyph stays square and at most 8 wide: a cell 6 wide gives a 6 x 6 glyph, one 12
        // wide gives 8 x 8.
        const qreal side = qMin<qreal>(c.width, 8);
        QRectF g(0, 0, side, side);
        g.moveCenter(cell.center());
        drawGlyph(p, c.glyph, g, on ? lightColour(i) : QColor(72, 86, 134));
        p.restore();
    }
    return image;
}

// Nine balls growing left to right; the upper band unlit, the lower lit.
QImage volumeBalls() {
    QImage image = canvas(VolumeBalls.width(), 20);
    QPainter p(&image);
    prepare(p);
    for (int band = 0; band < 2; ++band) {
        p.save();
        p.setClipRect(QRect(0, band * 10, VolumeBalls.width(), 10));
        // Each band gets its own copy of the base from under VolumeBalls; for the second band the
        // copy starts at y 10.
        p.translate(-VolumeBalls.x(), band * 10 - VolumeBalls.y());
        paintPlayerBase(p);
        p.restore();
        for (int i = 0; i < 9; ++i) {
            // Diameters run from 3.5 for the first ball to 9.1 for the ninth.
            const qreal d = 3.5 + i * 0.7;
            // Balls are 9 apart and stand on a common line: the centre is half a diameter above
            // band * 10 + 9. In the upper band the first centre is at y 7.25 and the last at 4.45,
            // and both balls end at y 9.
            const QPointF centre(9 * i + 4.5, band * 10 + 9.5 - d / 2 - 0.5);
            const QRectF ball(centre.x() - d / 2, centre.y() - d / 2, d, d);
            p.setPen(Qt::NoPen);
            if (band == 0) {
                p.setBrush(QColor(20, 26, 54));
                p.drawEllipse(ball.adjusted(-0.5, -0.5, 0.5, 0.5));
                p.setBrush(QColor(52, 64, 104));
                p.drawEllipse(ball.adjusted(0.5, 0.5, -0.5, -0.5));
            } else {
                // Blends from cyan at ball 0 over an even mix at ball 4 to pink at ball 8.
                const qreal t = i / 8.0;
                const QColor c = QColor::fromRgbF(
                    theme::Cyan.redF() + t * (theme::Pink.redF() - theme::Cyan.redF()),
                    theme::Cyan.greenF() + t * (theme::Pink.greenF() - theme::Cyan.greenF()),
                    theme::Cyan.blueF() + t * (theme::Pink.blueF() - theme::Cyan.blueF()));
                // The bright spot sits left of and above the centre, so the ball looks lit from
                // the top left.
                QRadialGradient g(centre - QPointF(d * 0.15, d * 0.2), d * 0.6);
                g.setColorAt(0, Qt::white);
                g.setColorAt(0.4, c);
                g.setColorAt(1, c.darker(130));
                p.setBrush(QColor(10, 14, 32));
                p.drawEllipse(ball.adjusted(-0.5, -0.5, 0.5, 0.5));
                p.setBrush(g);
                p.drawEllipse(ball);
            }
        }
    }
    return image;
}

QImage sliderTrack(int width) {
    QImage image = canvas(width, 9);
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, width, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 38));
    p.drawRoundedRect(r, 4.5, 4.5);
    p.setBrush(QColor(5, 8, 20));
    // One pixel shorter than the shape beneath, which leaves that pale shape visible as a
    // highlight along the bottom.
    p.drawRoundedRect(r.adjusted(0, 0, 0, -1), 4, 4);
    p.setBrush(vertical(r, QColor(14, 20, 44), QColor(34, 44, 86)));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -2), 3, 3);
    QLinearGradient line(r.topLeft(), r.topRight());
    line.setColorAt(0, QColor(92, 214, 255, 110));
    line.setColorAt(1, QColor(255, 104, 170, 110));
    // The line keeps 4 pixels clear of both ends, so a track must be wider than 8 for it to
    // appear.
    p.fillRect(QRectF(4, 3.5, width - 8, 1), line);
    return image;
}

QImage sliderThumb(int width) {
    QImage image = canvas(width, 9);
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, width, 9);
    QRadialGradient g(r.center() - QPointF(0, 1.5), width * 0.6);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.5, QColor(170, 232, 255));
    g.setColorAt(1, QColor(60, 150, 220));
    drawRimmed(p, r, 4.5, QColor(6, 10, 26), g);
    return image;
}

} // namespace

void paintPlayer(SkinWriter& out) {
    // These are the ids of the regions written at the end: the outline 109 and the buttons 121 to
    // 135. Only the normal picture lists them, and both places have to change together.
    QList<int> overlays{109};
    for (int i = 1; i <= 15; ++i)
        overlays << 120 + i;
    out.picture(QStringLiteral("SKIN/101"), devicePicture(Look::Normal),
                QStringLiteral("SKIN 101 player, normal"), overlays);
    out.picture(QStringLiteral("SKIN/102"), devicePicture(Look::Lit),
                QStringLiteral("SKIN 102 player, lit"));
    out.picture(QStringLiteral("SKIN/103"), devicePicture(Look::Pressed),
                QStringLiteral("SKIN 103 player, pressed"));
    out.picture(QStringLiteral("SKIN/112"), volumeBalls(), QStringLiteral("SKIN 112 volume balls"));
    out.picture(QStringLiteral("SKIN/113"), disabledCells(),
                QStringLiteral("SKIN 113 disabled mic, record, voice"));
    out.picture(QStringLiteral("SKIN/114"), statusStrip(false),
                QStringLiteral("SKIN 114 status lights off"));
    out.picture(QStringLiteral("SKIN/115"), statusStrip(true),
                QStringLiteral("SKIN 115 status lights on"));
    out.picture(QStringLiteral("parts/player-progress-track.png"),
                sliderTrack(ProgressSlider.width()), QStringLiteral("position slider track"));
    out.picture(QStringLiteral("parts/player-progress-thumb.png"), sliderThumb(13),
                QStringLiteral("position slider thumb"));
    out.picture(QStringLiteral("parts/player-volume-track.png"), sliderTrack(VolumeSlider.width()),
                QStringLiteral("volume slider track"));
    out.picture(QStringLiteral("parts/player-volume-thumb.png"), sliderThumb(9),
                QStringLiteral("volume slider thumb"));

    out.region(109, playerOutline(), QStringLiteral("RGN 109 player outline"));
    // Button i gets region 121 + i and is captioned from 1, so the first is "RGN 121 player button
    // 1" and the last "RGN 135 player button 15". The table order therefore fixes the ids.
    for (int i = 0; i < 15; ++i)
        out.region(121 + i, buttonRegion(PlayerButtons[size_t(i)]),
                   QStringLiteral("RGN %1 player button %2").arg(121 + i).arg(i + 1));
}

} // namespace canterel::skin
