/*
 * Paints the background of the controls window, its slider thumbs and its button faces, and hands
 * them to a SkinWriter in paintControls. The background has only the wells, grooves and captions;
 * thumbs and buttons are pictures of their own, so the offsets in paintRow depend on the size of
 * the horizontal thumb. The clip of the background and the region written last come from the same
 * playerOutline call, and have to change together.
 */
#include "Layout.h"
#include "Painters.h"

namespace canterel::skin {

namespace {

constexpr int ControlsWidth = 353, ControlsHeight = 206;

// Places one slider row from the top edge of its thumb. The thumb picture is 17 by 9, so adding
// 8.5 and 4.5 turns its top-left corner into its centre: the groove runs from x = 85.5 to 149.5,
// which stands for left edges from 77 to 141.
void paintRow(QPainter& p, int thumbTop, const QString& caption) {
    drawText(p, QRectF(16, thumbTop - 2, 56, 13), caption, 8, theme::Label,
             Qt::AlignRight | Qt::AlignVCenter);
    const qreal y = thumbTop + 4.5;
    drawGroove(p, QPointF(77 + 8.5, y), QPointF(141 + 8.5, y), 8);
    drawLcd(p, QRectF(159, thumbTop - 2, 21, 13), 3);
}

QImage controlsPicture() {
    QImage image = canvas(ControlsWidth, ControlsHeight);
    QPainter p(&image);
    prepare(p);
    const QPainterPath body = devicePath(ControlsWidth, ControlsHeight);
    // The shift is 206 - 150 = 56, the height this window has beyond the 150 rows of the player
    // outline.
    p.setClipRegion(layout::playerOutline(ControlsHeight - 150));
    p.fillRect(QRect(0, 0, ControlsWidth, ControlsHeight), theme::Edge);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QRectF(0, 0, ControlsWidth, ControlsHeight), theme::BodyTop, theme::BodyBottom));
    p.drawPath(body);
    p.setClipPath(body, Qt::IntersectClip);
    drawCaptionStrip(p, ControlsWidth, 17);
    drawGlyph(p, Glyph::Sliders, QRectF(12, 4, 9, 9), theme::Cyan);
    drawText(p, QRectF(26, 1, 120, 15), QStringLiteral("Controls"), 10, QColor(226, 234, 250),
             Qt::AlignLeft | Qt::AlignVCenter);
    drawRecess(p, QRectF(329, 3, 18, 14), 5);
    // The pages sit in a well; the tone and tempo thumbs and the page buttons below it.
    drawRecess(p, QRectF(10, 18, 331, 148), 8);
    drawRecess(p, QRectF(8, 166, 178, 34), 10);
    paintRow(p, 171, QStringLiteral("KEY"));
    paintRow(p, 186, QStringLiteral("TEMPO"));
    drawRecess(p, QRectF(211, 173, 138, 27), 10);
    // The outline pen is centred on the body path, so a clip along that same path would cut away
    // the outer half of the line.
    p.setClipping(false);
    p.setPen(QPen(QColor(8, 11, 26), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    return image;
}

QImage thumbPicture(int width, int height, bool vertical) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    prepare(p);
    drawThumb(p, QRectF(0, 0, width, height), vertical);
    return image;
}

QImage pageButton(int width, bool hot) {
    QImage image = canvas(width, 19);
    QPainter p(&image);
    prepare(p);
    drawLightPill(p, QRectF(0, 0, width, 19), hot, 9.5);
    return image;
}

} // namespace

void paintControls(SkinWriter& out) {
    out.picture(QStringLiteral("SKIN/105"), controlsPicture(), QStringLiteral("SKIN 105 controls"),
                {111});
    out.picture(QStringLiteral("SKIN/110"), thumbPicture(17, 9, false),
                QStringLiteral("SKIN 110 horizontal thumb"));
    out.picture(QStringLiteral("SKIN/111"), thumbPicture(13, 8, true),
                QStringLiteral("SKIN 111 vertical thumb"));
    out.picture(QStringLiteral("parts/controls-page-button.png"), pageButton(62, false),
                QStringLiteral("page button"));
    out.picture(QStringLiteral("parts/controls-page-button-hot.png"), pageButton(62, true),
                QStringLiteral("page button, hover"));
    out.picture(QStringLiteral("parts/controls-menu-button.png"), pageButton(35, false),
                QStringLiteral("MIDI menu button"));
    out.picture(QStringLiteral("parts/controls-menu-button-hot.png"), pageButton(35, true),
                QStringLiteral("MIDI menu button, hover"));
    out.region(111, layout::playerOutline(ControlsHeight - 150),
               QStringLiteral("RGN 111 controls outline"));
}

} // namespace canterel::skin
