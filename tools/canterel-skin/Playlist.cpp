/*
 * Paints the playlist window and the separate parts of its list: the move arrows and the scroll
 * bar's arrows, thumb and track. playlistPicture lays the title, buttons, arrows and grip over
 * paintBase. The move arrows are also written alone, unlit and lit, by painting the same base and
 * arrow shifted into a cell, so they match the full picture. The scroll parts do not use the base;
 * they start from a solid canvas in a darkened window colour. paintPlaylist hands all results to
 * the SkinWriter.
 */
#include "Paint.h"
#include "Painters.h"

#include <QPainterPath>

namespace canterel::skin {

namespace {

// The frame, right column, title bar and deck follow these sizes, while the buttons, arrows, grip
// and deck wells have fixed positions.
constexpr int PlaylistWidth = 353, PlaylistHeight = 150;
// The side columns end at this row and the deck begins there, so both move together.
constexpr int DeckTop = 99;
// Strip buttons on the picture (the strip starts at y 96).
const QRect TextButtons[] = {
    {14, 121, 52, 15}, {68, 121, 52, 15}, {122, 121, 52, 15}, {176, 121, 52, 15}};
const QRect InfoButton{294, 125, 33, 15};
// Top left corners of cells 19 x 20 in size. They lie 21 apart, the same step that arrows() uses.
const QPoint ArrowUpAt{248, 122}, ArrowDownAt{269, 122};
const QRect Grip{337, 129, 13, 12};

QPainterPath outline() {
    QPainterPath p;
    p.addRoundedRect(QRectF(0, 0, PlaylistWidth, PlaylistHeight), 5, 5);
    return p;
}

// Mirroring replaces each gradient position by one minus itself, 0.07 becoming 0.93, so the edge
// colour faces outward on both sides of the window. The column is 15 wide, which the right one's x
// and the fade under the caption rely on.
void sideColumn(QPainter& p, qreal x, bool mirrored, qreal top, qreal bottom) {
    const QRectF r(x, top, 15, bottom - top);
    QLinearGradient g(r.topLeft(), r.topRight());
    const QColor outer = theme::Edge, mid = theme::BodyTop, inner = theme::BodyBottom.darker(110);
    g.setColorAt(mirrored ? 1.0 : 0.0, outer);
    g.setColorAt(mirrored ? 0.93 : 0.07, mid);
    g.setColorAt(mirrored ? 0.15 : 0.85, inner);
    g.setColorAt(mirrored ? 0.0 : 1.0, QColor(10, 14, 32));
    p.fillRect(r, g);
}

// Deck and frame of the playlist; the middle is left in the window's own colour, which is what
// shows around the list at run time.
void paintBase(QPainter& p) {
    p.save();
    // Intersecting keeps the cell clip that arrows() sets; replacing it would let the second
    // cell's base paint over the first arrow.
    p.setClipPath(outline(), Qt::IntersectClip);
    p.fillRect(QRect(0, 0, PlaylistWidth, PlaylistHeight), theme::Base);
    sideColumn(p, 0, false, 20, DeckTop);
    sideColumn(p, PlaylistWidth - 15, true, 20, DeckTop);
    // Caption bar, then the frame's top edge fading into the window's colour.
    p.fillRect(QRectF(0, 0, PlaylistWidth, 20),
               vertical(QRectF(0, 0, 1, 20), theme::CaptionTop, theme::CaptionBottom));
    p.fillRect(QRectF(0, 0, PlaylistWidth, 1), QColor(255, 255, 255, 60));
    p.fillRect(QRectF(15, 21, PlaylistWidth - 30, 13),
               vertical(QRectF(0, 21, 1, 13), theme::BodyTop, theme::Base));
    QLinearGradient accent(QPointF(0, 0), QPointF(PlaylistWidth, 0));
    accent.setColorAt(0, QColor(92, 214, 255, 170));
    accent.setColorAt(1, QColor(255, 104, 170, 170));
    p.fillRect(QRectF(0, 20, PlaylistWidth, 1), accent);
    // Deck along the bottom.
    const QRectF deck(0, DeckTop, PlaylistWidth, PlaylistHeight - DeckTop);
    p.fillRect(deck, vertical(deck, theme::BodyTop, theme::BodyBottom));
    // The seam is a light row at y 99 under a dark one at y 98. Both come after the columns and
    // the deck, which would otherwise cover them.
    p.fillRect(QRectF(0, DeckTop, PlaylistWidth, 1), QColor(255, 255, 255, 50));
    p.fillRect(QRectF(0, DeckTop - 1, PlaylistWidth, 1), QColor(10, 14, 32, 140));
    drawRecess(p, QRectF(9, 117, 224, 23), 11.5);
    drawRecess(p, QRectF(243, 119, 89, 26), 8);
    p.restore();
    p.setPen(QPen(QColor(8, 11, 26), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset puts the one pixel line on pixel centres, from 0.5 to 352.5 across, so
    // it is sharp and lies wholly inside the picture. It is drawn after the restore, free of the
    // rounded clip.
    p.drawRoundedRect(QRectF(0.5, 0.5, PlaylistWidth - 1, PlaylistHeight - 1), 5, 5);
}

void paintTitle(QPainter& p) {
    const QRectF plate(122, 3, 100, 15);
    drawRecess(p, plate, 7.5);
    // An 8 pixel glyph in a plate 15 high leaves 3.5 above and below.
    drawGlyph(p, Glyph::List, QRectF(plate.left() + 9, plate.top() + 3.5, 8, 8), theme::Cyan);
    drawText(p, plate.adjusted(14, 0, 0, 0), QStringLiteral("Playlist"), 10, QColor(226, 234, 250));
}

void paintArrow(QPainter& p, const QPoint& at, Glyph glyph, bool lit) {
    // Within the 19 x 20 cell the pill leaves 2 pixels left, right and above and 1 below, so the
    // cell clip in arrows() does not cut it.
    const QRectF pill(at.x() + 2, at.y() + 2, 15, 17);
    drawLightPill(p, pill, lit, 5);
    QRectF g(0, 0, 9, 9);
    g.moveCenter(pill.center());
    drawGlyph(p, glyph, g, lit ? QColor(41, 119, 201) : QColor(30, 40, 80));
}

void paintGrip(QPainter& p) {
    p.save();
    p.setPen(Qt::NoPen);
    // Draws 1, 2 and 3 dots on diagonals that move away from the bottom right corner, making a
    // triangle of six. QRect::right() is 349 and bottom() 140 here, so the first dot is at (347.5,
    // 138.5) and the last at (339.5, 138.5).
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col <= row; ++col) {
            const QPointF c(Grip.right() - 1.5 - col * 4, Grip.bottom() - 1.5 - (row - col) * 4);
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawRect(QRectF(c.x(), c.y(), 2, 2));
            // The dark square goes second, one pixel up and left, so the light one shows only
            // along its right and bottom sides.
            p.setBrush(QColor(8, 12, 30, 200));
            p.drawRect(QRectF(c.x() - 1, c.y() - 1, 2, 2));
        }
    }
    p.restore();
}

QImage playlistPicture() {
    QImage image = canvas(PlaylistWidth, PlaylistHeight);
    QPainter p(&image);
    prepare(p);
    paintBase(p);
    paintTitle(p);
    for (const QRect& r : TextButtons)
        drawLightPill(p, r, false);
    drawLightPill(p, InfoButton, false);
    paintArrow(p, ArrowUpAt, Glyph::ArrowUp, false);
    paintArrow(p, ArrowDownAt, Glyph::ArrowDown, false);
    paintGrip(p);
    return image;
}

// The move-up and move-down arrows side by side (up at x 0, down at x 21, 19 x 20 each).
QImage arrows(bool lit) {
    // Two cells of 19 with 2 pixels between them make 40.
    QImage image = canvas(40, 20);
    QPainter p(&image);
    prepare(p);
    const std::pair<QPoint, Glyph> cells[] = {{ArrowUpAt, Glyph::ArrowUp},
                                              {ArrowDownAt, Glyph::ArrowDown}};
    for (int k = 0; k < 2; ++k) {
        p.save();
        // Set before the shift, so the clip stays on the cell in picture coordinates while the
        // base moves beneath it.
        p.setClipRect(QRect(21 * k, 0, 19, 20));
        // For the second arrow this is 42 - 269 = -227 across when counted wrongly per cell, so
        // keep the factor k: k is 1, giving 21 - 269 = -248, and the arrow's x 269 lands on 21.
        p.translate(21 * k - cells[k].first.x(), -cells[k].first.y());
        paintBase(p);
        paintArrow(p, cells[k].first, cells[k].second, lit);
        p.restore();
    }
    return image;
}

QImage scrollArrow(Glyph glyph, bool pressed) {
    QImage image = canvas(10, 12, theme::Base.darker(130));
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, 10, 12);
    drawRimmed(p, r, 3, QColor(10, 14, 32),
               pressed ? vertical(r, QColor(28, 36, 72), QColor(52, 66, 120))
                       : vertical(r, QColor(110, 128, 190), QColor(58, 72, 128)));
    // Pixel rows rather than an anti-aliased triangle: at this size rows stay sharp.
    const QColor ink = pressed ? theme::Cyan : QColor(236, 242, 252);
    const int shift = pressed ? 1 : 0;
    // Rows are 2, 4, 6 and 8 pixels wide around x 5. The up arrow has its tip at y 4 and widens
    // downward; the down arrow counts from y 7 upward, which turns the tip to the bottom. Pressing
    // moves all rows one pixel right and down.
    for (int row = 0; row < 4; ++row) {
        const int width = 2 + 2 * row;
        const int y = glyph == Glyph::ArrowUp ? 4 + row : 7 - row;
        p.fillRect(QRect(5 - width / 2 + shift, y + shift, width, 1), ink);
    }
    return image;
}

QImage scrollThumb(bool pressed) {
    QImage image = canvas(10, 13, theme::Base.darker(130));
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, 10, 13);
    drawRimmed(p, r, 3, QColor(10, 14, 32),
               pressed ? vertical(r, QColor(150, 228, 255), QColor(60, 150, 220))
                       : vertical(r, QColor(168, 186, 236), QColor(96, 116, 184)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 28, 60, 170));
    // Three grip lines, 4 wide and centred across the 10 pixel thumb.
    for (qreal y : {4.0, 6.0, 8.0})
        p.drawRect(QRectF(3, y, 4, 1));
    return image;
}

QImage scrollTrack() {
    QImage image = canvas(10, 9, theme::Base.darker(130));
    QPainter p(&image);
    // Only full-height columns are painted, so all nine rows are alike and the track can be
    // repeated downward without a visible seam.
    p.fillRect(QRect(0, 0, 1, 9), QColor(14, 18, 40));
    p.fillRect(QRect(9, 0, 1, 9), QColor(96, 110, 160));
    p.fillRect(QRect(4, 0, 2, 9), QColor(22, 28, 58));
    return image;
}

} // namespace

void paintPlaylist(SkinWriter& out) {
    out.picture(QStringLiteral("SKIN/104"), playlistPicture(), QStringLiteral("SKIN 104 playlist"));
    out.picture(QStringLiteral("parts/list-arrows.png"), arrows(false),
                QStringLiteral("move up/down arrows"));
    out.picture(QStringLiteral("parts/list-arrows-lit.png"), arrows(true),
                QStringLiteral("move up/down arrows, lit"));
    out.picture(QStringLiteral("parts/list-scroll-up.png"), scrollArrow(Glyph::ArrowUp, false),
                QStringLiteral("scroll up"));
    out.picture(QStringLiteral("parts/list-scroll-up-pressed.png"),
                scrollArrow(Glyph::ArrowUp, true), QStringLiteral("scroll up, pressed"));
    out.picture(QStringLiteral("parts/list-scroll-down.png"), scrollArrow(Glyph::ArrowDown, false),
                QStringLiteral("scroll down"));
    out.picture(QStringLiteral("parts/list-scroll-down-pressed.png"),
                scrollArrow(Glyph::ArrowDown, true), QStringLiteral("scroll down, pressed"));
    out.picture(QStringLiteral("parts/list-scroll-thumb.png"), scrollThumb(false),
                QStringLiteral("scroll thumb"));
    out.picture(QStringLiteral("parts/list-scroll-thumb-pressed.png"), scrollThumb(true),
                QStringLiteral("scroll thumb, pressed"));
    out.picture(QStringLiteral("parts/list-scroll-track.png"), scrollTrack(),
                QStringLiteral("scroll track"));
}

} // namespace canterel::skin
