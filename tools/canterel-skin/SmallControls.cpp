/*
 * Draws the small controls as separate pictures: caption buttons, push button slices and spin-box
 * buttons. Each painter function returns one picture for one state, and paintSmallControls runs
 * through the kinds and states, building file names and captions from short names. The push button
 * look is a plain number shared between the name table and pushButtonSlices, so both must keep the
 * same order.
 */
#include "Paint.h"
#include "Painters.h"

namespace canterel::skin {

namespace {

QImage captionButton(Glyph glyph, bool hot) {
    QImage image = canvas(11, 10, QColor(22, 28, 58));
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, 11, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(hot ? vertical(r, QColor(120, 150, 230), QColor(60, 84, 160))
                   : vertical(r, QColor(58, 70, 122), QColor(36, 44, 86)));
    p.drawRoundedRect(r, 2.5, 2.5);
    QColor colour = hot ? Qt::white : QColor(200, 212, 236);
    // Close alone changes to a reddish glyph under the pointer; the others turn white.
    if (glyph == Glyph::Close && hot) colour = QColor(255, 150, 160);
    drawGlyph(p, glyph, QRectF(2, 1.5, 7, 7), colour);
    return image;
}

// Slices of the stretched push button: left cap, middle, right cap, 4 x 20 each, side by side.
QImage pushButtonSlices(int look) {
    // Drawn as one small button 12 wide. The corners end at x 3.5, inside the 4 pixel caps, so the
    // middle slice holds only straight edges and can be stretched without bending a corner.
    QImage image = canvas(12, 20);
    QPainter p(&image);
    prepare(p);
    // The half pixel offset centres the one pixel border on the outermost pixels, filling the 12 x
    // 20 picture exactly.
    const QRectF r(0.5, 0.5, 11, 19);
    const bool disabled = look == 4, pressed = look == 3;
    p.setPen(QPen(disabled ? QColor(150, 156, 170) : QColor(34, 50, 108), 1));
    p.setBrush(disabled  ? vertical(r, QColor(226, 228, 232), QColor(206, 208, 214))
               : pressed ? vertical(r, QColor(170, 184, 216), QColor(196, 208, 234))
                         : vertical(r, QColor(250, 252, 255), QColor(206, 216, 238)));
    p.drawRoundedRect(r, 3, 3);
    // Indexed by look: focused (0) gets a blue inner ring and hover (2) an orange one. An invalid
    // colour means no ring.
    const QColor inner[] = {QColor(130, 190, 255), QColor(), QColor(255, 160, 64), QColor(),
                            QColor()};
    if (inner[look].isValid()) {
        p.setPen(QPen(inner[look], 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2, 2);
    }
    return image;
}

// Spin-box buttons, 20 x 10: an arrow or a sign on a light bevelled face.
QImage spinButton(Glyph glyph, bool pressed) {
    QImage image = canvas(20, 10);
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, 20, 10);
    p.fillRect(r, pressed ? vertical(r, QColor(176, 190, 222), QColor(204, 214, 238))
                          : vertical(r, QColor(246, 249, 255), QColor(204, 214, 236)));
    // Pressing swaps the bevel: the top line goes from white to dark and the bottom line from dark
    // to white, so the face looks sunken.
    p.setPen(QPen(pressed ? QColor(110, 124, 160) : QColor(255, 255, 255), 1));
    p.drawLine(QPointF(0.5, 0.5), QPointF(19.5, 0.5));
    p.setPen(QPen(QColor(40, 56, 110), 1));
    // Separating line in the last column, the same in both states. The bottom line stops at x 19
    // to leave it whole.
    p.drawLine(QPointF(19.5, 0), QPointF(19.5, 10));
    p.setPen(QPen(pressed ? QColor(255, 255, 255) : QColor(130, 144, 180), 1));
    p.drawLine(QPointF(0, 9.5), QPointF(19, 9.5));
    // Centred at x 9.5, the middle of the 19 columns left of the separating line. When pressed,
    // the glyph follows the face by one pixel right and down.
    QRectF g(6, 1.5, 7, 7);
    if (pressed) g.translate(1, 1);
    drawGlyph(p, glyph, g, QColor(30, 46, 100));
    return image;
}

} // namespace

void paintSmallControls(SkinWriter& out) {
    const std::pair<const char*, Glyph> kinds[] = {
        {"close", Glyph::Close}, {"minimize", Glyph::Minimize}, {"ontop", Glyph::OnTop}};
    for (const auto& [name, glyph] : kinds) {
        // The name goes into the path, so "close" gives parts/caption-close.png and
        // parts/caption-close-hot.png.
        const QString base = QStringLiteral("parts/caption-%1").arg(QLatin1String(name));
        out.picture(base + QStringLiteral(".png"), captionButton(glyph, false),
                    QStringLiteral("caption %1").arg(QLatin1String(name)));
        out.picture(base + QStringLiteral("-hot.png"), captionButton(glyph, true),
                    QStringLiteral("caption %1, hover").arg(QLatin1String(name)));
    }
    // The position in this list is the look number that pushButtonSlices tests: 3 for pressed, 4
    // for disabled.
    const char* looks[] = {"focused", "normal", "hover", "pressed", "disabled"};
    for (int look = 0; look < 5; ++look)
        out.picture(QStringLiteral("parts/pushbutton-%1.png").arg(QLatin1String(looks[look])),
                    pushButtonSlices(look),
                    QStringLiteral("push button %1").arg(QLatin1String(looks[look])));
    const std::pair<const char*, Glyph> spins[] = {{"up", Glyph::ArrowUp},
                                                   {"down", Glyph::ArrowDown},
                                                   {"plus", Glyph::Plus},
                                                   {"minus", Glyph::Minus}};
    for (const auto& [name, glyph] : spins) {
        const QString base = QStringLiteral("parts/spin-%1").arg(QLatin1String(name));
        out.picture(base + QStringLiteral(".png"), spinButton(glyph, false),
                    QStringLiteral("spin %1").arg(QLatin1String(name)));
        out.picture(base + QStringLiteral("-pressed.png"), spinButton(glyph, true),
                    QStringLiteral("spin %1, pressed").arg(QLatin1String(name)));
    }
}

} // namespace canterel::skin
