/*
 * Paints the frame pieces of the karaoke and CD+G windows, two indicators and the CD+G plate, and
 * hands them to a SkinWriter in paintKaraokeFrames. The frame pieces take their shading from bar
 * and are 20 pixels high along the top and 17 along the bottom, so that neighbours join without a
 * step. The indicators and plates go out with a number, and a region of the same size is written
 * under that number at the end.
 */
#include "Paint.h"
#include "Painters.h"
#include "Shapes.h"

namespace canterel::skin {

namespace {

// Title-bar-like steel bar, light above with a darker lower edge.
void bar(QPainter& p, const QRectF& r, bool top) {
    p.fillRect(r, vertical(r, top ? QColor(104, 122, 184) : QColor(72, 88, 146),
                           top ? QColor(54, 66, 118) : QColor(40, 50, 94)));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(255, 255, 255, top ? 80 : 50));
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), QColor(12, 16, 36));
}

// The shading changes only from top to bottom, so a piece looks the same at any width. This is
// what lets the 10 and 2 pixel wide bars be stretched sideways.
QImage piece(int width, int height, bool top) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    prepare(p);
    bar(p, QRectF(0, 0, width, height), top);
    return image;
}

// Corner pieces are cut like the window's stepped outline (transparent outside it).
QImage corner(int width, int height, bool top, bool left) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    prepare(p);
    const qreal r = top ? 5 : 12;
    QPainterPath shape;
    // The rectangle is 20 larger each way and reaches past the sides that join the frame, so just
    // one of its rounded corners lands in the picture. For the 15 by 17 bottom-left piece it spans
    // x 0 to 35 and y -20 to 17, and only its bottom-left corner shows.
    const QRectF whole(left ? 0 : -20, top ? 0 : -20, width + 20, height + 20);
    shape.addRoundedRect(whole, r, r);
    p.setClipPath(shape, Qt::IntersectClip);
    bar(p, QRectF(0, 0, width, height), top);
    if (top && left) drawGlyph(p, Glyph::Microphone, QRectF(8, 4.5, 10, 11), theme::Cyan);
    return image;
}

QImage logo(const QString& text, Glyph glyph) {
    QImage image = piece(67, 20, true);
    QPainter p(&image);
    prepare(p);
    drawRecess(p, QRectF(2, 3, 63, 14), 7);
    drawGlyph(p, glyph, QRectF(7, 5.5, 9, 9), theme::Cyan);
    drawText(p, QRectF(17, 3, 48, 14), text, 9, QColor(236, 242, 255));
    return image;
}

QImage sizer() {
    QImage image = piece(15, 17, false);
    QPainter p(&image);
    prepare(p);
    QPainterPath cut;
    cut.addRoundedRect(QRectF(-20, -20, 35, 37), 12, 12);
    // The bar that piece painted fills the whole picture; unless it is wiped first, it would still
    // show outside the rounded cut.
    image.fill(Qt::transparent);
    p.setClipPath(cut);
    bar(p, QRectF(0, 0, 15, 17), false);
    // The grip lines run out into the rounded-off corner, where the clip would hide their ends.
    p.setClipping(false);
    for (int k = 0; k < 3; ++k) {
        // Gives 4, 7.5 and 11, so the lines grow longer towards the inside. The first light one
        // goes from (9, 14.5) to (13.5, 10.5), and its dark partner lies one pixel right and down,
        // which makes the pair look engraved.
        const qreal o = 4 + 3.5 * k;
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawLine(QPointF(13 - o, 14.5), QPointF(13.5, 14.5 - o));
        p.setPen(QPen(QColor(10, 14, 32, 200), 1));
        p.drawLine(QPointF(14 - o, 15.5), QPointF(14.5, 15.5 - o));
    }
    return image;
}

// Only the width and height of size are used. The corner radius is half the height, 9.5 for the 19
// pixel indicators, the same value that capsuleRegion gets for them below.
QImage indicator(const QRect& size, const QColor& colour, Glyph glyph, const QString& text) {
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, size.width(), size.height());
    drawRimmed(p, r, r.height() / 2, colour.darker(220),
               vertical(r, colour.lighter(125), colour.darker(130)));
    drawGlyph(p, glyph, QRectF(6, 4.5, 10, 10), Qt::white);
    drawText(p, r.adjusted(17, 0, -5, 0), text, 10, Qt::white);
    return image;
}

QImage plate(bool lit) {
    QImage image = canvas(246, 64);
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, 246, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? theme::Cyan : QColor(8, 12, 30));
    p.drawRoundedRect(r, 12, 12);
    p.setBrush(vertical(r, lit ? QColor(70, 90, 160) : QColor(40, 50, 96),
                        lit ? QColor(30, 40, 84) : QColor(16, 22, 50)));
    // The fill is inset by 2 with a radius of 12 - 2 = 10, which leaves an even rim of the first
    // colour.
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 10, 10);
    drawGlyph(p, Glyph::Disc, QRectF(18, 12, 40, 40), lit ? theme::Cyan : QColor(150, 170, 220));
    drawText(p, QRectF(66, 8, 170, 30), QStringLiteral("CD+G"), 24,
             lit ? Qt::white : QColor(214, 224, 246));
    drawText(p, QRectF(66, 38, 170, 18), QStringLiteral("karaoke graphics"), 11,
             lit ? theme::Cyan : QColor(140, 156, 200), Qt::AlignCenter, false);
    return image;
}

} // namespace

void paintKaraokeFrames(SkinWriter& out) {
    out.picture(QStringLiteral("parts/karaoke-top-left.png"), corner(25, 20, true, true),
                QStringLiteral("top-left corner"));
    out.picture(QStringLiteral("parts/karaoke-top-bar.png"), piece(10, 20, true),
                QStringLiteral("top bar (stretched)"));
    out.picture(QStringLiteral("parts/karaoke-top-logo.png"),
                logo(QStringLiteral("Canterel"), Glyph::Note), QStringLiteral("top centre piece"));
    out.picture(QStringLiteral("parts/cdg-top-logo.png"), logo(QStringLiteral("CD+G"), Glyph::Disc),
                QStringLiteral("CD+G top centre piece"));
    out.picture(QStringLiteral("parts/karaoke-top-right.png"), corner(20, 20, true, false),
                QStringLiteral("top-right corner"));
    out.picture(QStringLiteral("parts/karaoke-bottom-left.png"), corner(15, 17, false, true),
                QStringLiteral("bottom-left corner"));
    out.picture(QStringLiteral("parts/karaoke-bottom-bar.png"), piece(2, 17, false),
                QStringLiteral("bottom bar (stretched)"));
    out.picture(QStringLiteral("parts/karaoke-sizer.png"), sizer(), QStringLiteral("size grip"));
    out.picture(QStringLiteral("parts/indicator-record.png"),
                indicator(QRect(0, 0, 49, 19), theme::Red, Glyph::Record, QStringLiteral("REC")),
                QStringLiteral("recording indicator"), {140});
    out.picture(
        QStringLiteral("parts/indicator-voice.png"),
        indicator(QRect(0, 0, 83, 19), QColor(200, 70, 170), Glyph::Voice, QStringLiteral("VOICE")),
        QStringLiteral("voice indicator"), {141});
    out.picture(QStringLiteral("parts/cdg-plate.png"), plate(false), QStringLiteral("CD+G plate"),
                {144});
    out.picture(QStringLiteral("parts/cdg-plate-lit.png"), plate(true),
                QStringLiteral("CD+G plate, lit"), {144});
    // Sizes and radii here repeat those the pictures were painted with. When a picture changes,
    // its region has to follow, or it would no longer fit the painted edge.
    out.region(140, capsuleRegion(QRect(0, 0, 49, 19), 9.5),
               QStringLiteral("RGN 140 recording indicator"));
    out.region(141, capsuleRegion(QRect(0, 0, 83, 19), 9.5),
               QStringLiteral("RGN 141 voice indicator"));
    out.region(144, capsuleRegion(QRect(0, 0, 246, 64), 12), QStringLiteral("RGN 144 CD+G plate"));
}

} // namespace canterel::skin
