/*
 * Draws the shapes a set of device-like windows is built from: outlines, gradients, glyphs, button
 * faces, wells, lamps, text and slider parts. The larger drawings are layered from smaller ones:
 * the two glyph buttons call drawFace for the body and drawGlyph for the symbol, and drawFace,
 * drawLcd, drawLightPill and drawThumb all start from drawRimmed. Nothing is kept between calls;
 * the target and its state live in the QPainter passed in. Most drawing functions bracket their
 * work with save and restore, so the caller's pen, brush, font and clip survive. The smoothing
 * hints are not set by them, so a caller that wants soft edges runs prepare on each new painter
 * first.
 */
#include "Paint.h"

#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace canterel::skin {

// Walks clockwise from the top left. Qt counts arc angles counter-clockwise from three o'clock, so
// each corner sweeps -90. The top corners have a radius of 5.25; the bottom ones are quarter
// ellipses, 13.25 wide and 9.25 high. Every edge lies half a pixel inside w by h, so a one-pixel
// stroke centred on it covers whole pixels.
QPainterPath devicePath(qreal w, qreal h) {
    QPainterPath p;
    p.moveTo(5, 0.5);
    p.lineTo(w - 5.5, 0.5);
    p.arcTo(QRectF(w - 11, 0.5, 10.5, 10.5), 90, -90);
    p.lineTo(w - 0.5, h - 9.5);
    p.arcTo(QRectF(w - 27, h - 19, 26.5, 18.5), 0, -90);
    p.lineTo(13.5, h - 0.5);
    p.arcTo(QRectF(0.5, h - 19, 26.5, 18.5), 270, -90);
    p.lineTo(0.5, 5.75);
    p.arcTo(QRectF(0.5, 0.5, 10.5, 10.5), 180, -90);
    p.closeSubpath();
    return p;
}

QImage canvas(int width, int height, const QColor& fill) {
    // QImage leaves its pixels uninitialised, so the fill below is needed even for a fully
    // transparent canvas.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Render hints belong to one QPainter and not to the image, so a second painter on the same image
// has to be prepared again.
void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// The gradient is fixed in the painter's coordinates and does not adapt to the shape being filled,
// so rect has to match that shape vertically. Its width plays no part, and beyond its ends the end
// colours simply continue.
QLinearGradient vertical(const QRectF& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

void drawCaptionStrip(QPainter& painter, qreal width, qreal height) {
    painter.fillRect(QRectF(0, 0, width, height),
                     vertical(QRectF(0, 0, 1, height), theme::CaptionTop, theme::CaptionBottom));
    // Translucent white over the gradient just filled, so this has to come second.
    painter.fillRect(QRectF(0, 0, width, 1), QColor(255, 255, 255, 60));
    QLinearGradient accent(QPointF(0, 0), QPointF(width, 0));
    // The outer stops repeat the colour of their neighbours with alpha 0, so the line fades out at
    // both ends without shifting hue.
    accent.setColorAt(0, QColor(92, 214, 255, 0));
    accent.setColorAt(0.3, QColor(92, 214, 255, 200));
    accent.setColorAt(0.7, QColor(255, 104, 170, 200));
    accent.setColorAt(1, QColor(255, 104, 170, 0));
    // The accent fills the row starting at y = height, just below the strip, so the whole drawing
    // takes height + 1 rows.
    painter.fillRect(QRectF(0, height, width, 1), accent);
}

// The sideways counterpart of vertical: here only the left and right edges of rect matter.
QLinearGradient horizontal(const QRectF& rect, const QColor& left, const QColor& right) {
    QLinearGradient g(rect.topLeft(), rect.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

QFont uiFont(qreal pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Qt rejects pixel sizes of zero or less, hence the floor of 1. Fractions are rounded, so 7.5
    // gives 8.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

namespace {

// Maps unit coordinates to the box: (0, 0) is its top left and (1, 1) its bottom right. In a box
// at (10, 20) of size 8 by 8, (0.5, 0.25) lands on (14, 22).
QPointF at(const QRectF& box, qreal x, qreal y) {
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

// Takes corners in unit coordinates, so one list of points serves every glyph size.
QPolygonF polygon(const QRectF& box, std::initializer_list<QPointF> unit) {
    QPolygonF p;
    for (const QPointF& u : unit)
        p << at(box, u.x(), u.y());
    return p;
}

// x and y are a position within the box, while w and h are fractions of its size and not a second
// corner.
QRectF part(const QRectF& box, qreal x, qreal y, qreal w, qreal h) {
    return {at(box, x, y), QSizeF(w * box.width(), h * box.height())};
}

// The glyph's box is made square (centred) so shapes keep their proportions in wide buttons.
QRectF square(const QRectF& box) {
    // The shorter side wins: a 30 by 10 area at the origin gives a 10 by 10 square starting at x =
    // 10.
    const qreal side = qMin(box.width(), box.height());
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

// Draws with whatever pen is current, so the caller must set one first; under Qt::NoPen nothing
// appears.
void strokeLines(QPainter& p, const QRectF& b,
                 std::initializer_list<std::pair<QPointF, QPointF>> lines) {
    for (const auto& [a, c] : lines)
        p.drawLine(at(b, a.x(), a.y()), at(b, c.x(), c.y()));
}

} // namespace

// Each case works in unit coordinates of the squared box b. The painter starts with a solid brush
// and no pen, which suits filled shapes; cases that stroke lines set their own pen. Every case
// leaves through break, because a return inside the switch would skip the restore at the end.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& area, const QColor& c) {
    p.save();
    const QRectF b = square(area);
    // Strokes are 15 percent of the square's side but at least one pixel, so small glyphs do not
    // fade: a side of 20 gives 3, a side of 5 gives 1 and not 0.75.
    const qreal w = qMax<qreal>(1.0, b.height() * 0.15);
    // Only prepared here. It has no effect until a case passes it to setPen, so changes to its
    // width, cap or join must come before that call.
    QPen pen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    switch (glyph) {
    case Glyph::Play:
        p.drawPolygon(polygon(b, {{0.22, 0.08}, {0.92, 0.5}, {0.22, 0.92}}));
        break;
    case Glyph::Pause:
        p.drawRoundedRect(part(b, 0.16, 0.1, 0.25, 0.8), w * 0.3, w * 0.3);
        p.drawRoundedRect(part(b, 0.59, 0.1, 0.25, 0.8), w * 0.3, w * 0.3);
        break;
    case Glyph::Stop:
        p.drawRoundedRect(part(b, 0.13, 0.13, 0.74, 0.74), w * 0.5, w * 0.5);
        break;
    case Glyph::Previous:
        p.drawRect(part(b, 0.04, 0.14, 0.13, 0.72));
        // Previous is Next mirrored: each x here is 1 minus the x there, as 0.18 and 0.82. Change
        // both together to keep them a pair.
        p.drawPolygon(polygon(b, {{0.56, 0.14}, {0.18, 0.5}, {0.56, 0.86}}));
        p.drawPolygon(polygon(b, {{0.96, 0.14}, {0.58, 0.5}, {0.96, 0.86}}));
        break;
    case Glyph::Next:
        p.drawRect(part(b, 0.83, 0.14, 0.13, 0.72));
        p.drawPolygon(polygon(b, {{0.44, 0.14}, {0.82, 0.5}, {0.44, 0.86}}));
        p.drawPolygon(polygon(b, {{0.04, 0.14}, {0.42, 0.5}, {0.04, 0.86}}));
        break;
    case Glyph::Speaker: {
        p.drawPolygon(polygon(
            b,
            {{0.02, 0.34}, {0.24, 0.34}, {0.52, 0.08}, {0.52, 0.92}, {0.24, 0.66}, {0.02, 0.66}}));
        p.setBrush(Qt::NoBrush);
        pen.setWidthF(w * 0.8);
        p.setPen(pen);
        // drawArc counts in sixteenths of a degree. Starting at -50 and spanning 100 gives a wave
        // that opens around three o'clock, away from the cone.
        p.drawArc(part(b, 0.36, 0.28, 0.36, 0.44), -50 * 16, 100 * 16);
        p.drawArc(part(b, 0.3, 0.1, 0.66, 0.8), -50 * 16, 100 * 16);
        break;
    }
    case Glyph::Eject:
        p.drawPolygon(polygon(b, {{0.08, 0.58}, {0.5, 0.1}, {0.92, 0.58}}));
        p.drawRect(part(b, 0.08, 0.72, 0.84, 0.18));
        break;
    case Glyph::Sliders:
        // The three tracks are stroked first so that the knobs filled afterwards cover them. The
        // knobs sit at different heights, and their corner radius of 1 is in pixels and does not
        // scale with the glyph.
        p.setPen(QPen(c, qMax<qreal>(1.0, w * 0.7), Qt::SolidLine, Qt::RoundCap));
        strokeLines(
            p, b,
            {{{0.2, 0.05}, {0.2, 0.95}}, {{0.5, 0.05}, {0.5, 0.95}}, {{0.8, 0.05}, {0.8, 0.95}}});
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(part(b, 0.06, 0.55, 0.28, 0.2), 1, 1);
        p.drawRoundedRect(part(b, 0.36, 0.2, 0.28, 0.2), 1, 1);
        p.drawRoundedRect(part(b, 0.66, 0.45, 0.28, 0.2), 1, 1);
        break;
    case Glyph::List:
        // y is the middle of each row: the bullet is centred on it, and the 0.16 high bar starts
        // 0.08 above it.
        for (qreal y : {0.14, 0.5, 0.86}) {
            p.drawEllipse(at(b, 0.1, y), b.width() * 0.09, b.width() * 0.09);
            p.drawRoundedRect(part(b, 0.3, y - 0.08, 0.68, 0.16), 1, 1);
        }
        break;
    case Glyph::Microphone:
        p.drawRoundedRect(part(b, 0.34, 0.0, 0.32, 0.6), b.width() * 0.16, b.width() * 0.16);
        p.setBrush(Qt::NoBrush);
        pen.setWidthF(w * 0.8);
        p.setPen(pen);
        // Half a turn from nine o'clock through six to three makes the cradle under the capsule.
        // Its lowest point is at 0.72, just above the stem, which starts at 0.74.
        p.drawArc(part(b, 0.2, 0.2, 0.6, 0.52), 180 * 16, 180 * 16);
        strokeLines(p, b, {{{0.5, 0.74}, {0.5, 0.92}}, {{0.3, 0.94}, {0.7, 0.94}}});
        break;
    case Glyph::Record:
        p.drawEllipse(part(b, 0.14, 0.14, 0.72, 0.72));
        break;
    case Glyph::Voice: {
        const qreal heights[] = {0.3, 0.62, 0.95, 0.7, 0.4};
        for (int i = 0; i < 5; ++i) {
            const qreal h = heights[i];
            // Bars are centred on the middle line, so a height of 0.95 runs from 0.025 to 0.975.
            // With a step of 0.2 the last bar starts at 0.84 and ends at 0.97, still inside the
            // box.
            p.drawRoundedRect(part(b, 0.04 + i * 0.2, 0.5 - h / 2, 0.13, h), 1, 1);
        }
        break;
    }
    case Glyph::Editor:
        p.drawPolygon(
            polygon(b, {{0.62, 0.06}, {0.94, 0.38}, {0.38, 0.94}, {0.06, 0.94}, {0.06, 0.62}}));
        break;
    case Glyph::Fullscreen:
        p.setBrush(Qt::NoBrush);
        // Square caps and mitred joins keep the four corner brackets sharp; the pen prepared above
        // is round.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.drawPolyline(polygon(b, {{0.08, 0.38}, {0.08, 0.08}, {0.38, 0.08}}));
        p.drawPolyline(polygon(b, {{0.62, 0.08}, {0.92, 0.08}, {0.92, 0.38}}));
        p.drawPolyline(polygon(b, {{0.92, 0.62}, {0.92, 0.92}, {0.62, 0.92}}));
        p.drawPolyline(polygon(b, {{0.38, 0.92}, {0.08, 0.92}, {0.08, 0.62}}));
        break;
    case Glyph::Close:
        pen.setWidthF(qMax<qreal>(1.2, w));
        p.setPen(pen);
        strokeLines(p, b, {{{0.15, 0.15}, {0.85, 0.85}}, {{0.85, 0.15}, {0.15, 0.85}}});
        break;
    case Glyph::Minimize:
        p.setBrush(Qt::NoBrush);
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.drawRect(part(b, 0.1, 0.1, 0.8, 0.55));
        // The frame was stroked without a brush, so pen and brush are swapped back before the
        // solid bar is filled.
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(part(b, 0.1, 0.74, 0.8, 0.18));
        break;
    case Glyph::OnTop:
        p.drawRect(part(b, 0.38, 0.06, 0.24, 0.88));
        break;
    case Glyph::Note:
        p.drawEllipse(part(b, 0.12, 0.62, 0.42, 0.32));
        p.drawRect(part(b, 0.44, 0.08, 0.1, 0.7));
        p.drawPolygon(polygon(b, {{0.54, 0.08}, {0.9, 0.24}, {0.9, 0.42}, {0.54, 0.28}}));
        break;
    case Glyph::ArrowUp:
        p.drawPolygon(polygon(b, {{0.1, 0.72}, {0.5, 0.24}, {0.9, 0.72}}));
        break;
    case Glyph::ArrowDown:
        p.drawPolygon(polygon(b, {{0.1, 0.28}, {0.5, 0.76}, {0.9, 0.28}}));
        break;
    case Glyph::Plus:
        p.drawRect(part(b, 0.1, 0.4, 0.8, 0.2));
        p.drawRect(part(b, 0.4, 0.1, 0.2, 0.8));
        break;
    case Glyph::Minus:
        p.drawRect(part(b, 0.1, 0.4, 0.8, 0.2));
        break;
    case Glyph::Disc: {
        QPainterPath path;
        path.addEllipse(
            b.adjusted(b.width() * 0.04, b.height() * 0.04, -b.width() * 0.04, -b.height() * 0.04));
        path.addEllipse(b.center(), b.width() * 0.12, b.width() * 0.12);
        // A point in the small circle lies inside both ellipses, and odd-even filling leaves it
        // empty. That makes a real hole through which the background shows.
        path.setFillRule(Qt::OddEvenFill);
        p.drawPath(path);
        break;
    }
    case Glyph::Dots: {
        // Three dots across the whole area (not squared): the usual mark for "settings".
        const qreal r = qMax<qreal>(1.2, area.height() * 0.3);
        // Centres are 3r apart, which leaves a gap of r between dots and a total width of 8r. An
        // area 10 high gives r = 3 and a row 24 wide, so the area has to be much wider than it is
        // high.
        for (int k = -1; k <= 1; ++k)
            p.drawEllipse(QPointF(area.center().x() + k * r * 3, area.center().y()), r, r);
        break;
    }
    case Glyph::Piano:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.0));
        p.drawRect(part(b, 0.04, 0.12, 0.92, 0.76));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The keys hang from the top edge of the outline, which starts at the same 0.12.
        for (qreal x : {0.22, 0.46, 0.7})
            p.drawRect(part(b, x, 0.12, 0.14, 0.44));
        break;
    }
    p.restore();
}

QColor glyphColour(Look look) {
    switch (look) {
    case Look::Normal:
        return {226, 233, 247};
    case Look::Lit:
        return {255, 255, 255};
    case Look::Pressed:
        return {143, 227, 255};
    case Look::Disabled:
        return {108, 117, 150};
    }
    // Reached only by a value outside the four states; the result is then an invalid QColor.
    return {};
}

// The rim is not stroked: the whole box is filled with the rim colour and the face is laid over it
// one pixel further in. A translucent face would therefore let the rim colour show through.
void drawRimmed(QPainter& p, const QRectF& box, qreal radius, const QColor& rim,
                const QBrush& face) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawRoundedRect(box, radius, radius);
    // One less than the outer radius keeps both curves concentric, so the rim is equally thick
    // round the corners. The floor keeps a radius below 1 from turning negative.
    const qreal inner = qMax<qreal>(0, radius - 1);
    p.setBrush(face);
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), inner, inner);
    p.restore();
}

void drawRecess(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 34));
    // The pale copy lies one pixel lower and is drawn first. The dark well then covers all but its
    // bottom edge, which reads as light catching the lower lip. The drawing thus reaches one pixel
    // below r.
    p.drawRoundedRect(r.adjusted(0, 1, 0, 1), radius, radius);
    p.setBrush(vertical(r, QColor(12, 16, 36, 200), QColor(30, 38, 74, 160)));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void drawLcd(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // Peeks out half a pixel at the sides and 1.5 pixels below, so the panel needs that much room
    // around r.
    p.drawRoundedRect(r.adjusted(-0.5, 0.5, 0.5, 1.5), radius + 0.5, radius + 0.5);
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    drawRimmed(p, r, radius, QColor(6, 9, 22), vertical(inner, theme::LcdTop, theme::LcdBottom));
    // A soft reflection across the upper half of the glass.
    QLinearGradient gloss(inner.topLeft(), QPointF(inner.left(), inner.center().y()));
    gloss.setColorAt(0, QColor(120, 160, 255, 38));
    gloss.setColorAt(1, QColor(120, 160, 255, 0));
    p.setBrush(gloss);
    // The gloss has already faded to alpha 0 at the middle, so the lower edge of this half-height
    // shape leaves no visible line. The pen is still off here because drawRimmed restores what it
    // changes.
    p.drawRoundedRect(QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 2),
                      radius - 1, radius - 1);
    p.restore();
}

namespace {

// The colours of a button body in one state: top and bottom form the face gradient, rim is the
// border, and shine is a translucent white whose alpha sets how strong the reflection is.
struct Face {
    QColor top, bottom, rim, shine;
};

// The accent counts only for Lit, where it colours the rim. A default-constructed QColor is
// invalid and selects the theme's cyan, which is how callers leave it out.
Face faceFor(Look look, const QColor& accent) {
    switch (look) {
    case Look::Normal:
        return {{110, 128, 190}, {54, 68, 122}, {16, 21, 46}, QColor(255, 255, 255, 90)};
    case Look::Lit:
        return {{140, 170, 240},
                {70, 98, 178},
                accent.isValid() ? accent : theme::Cyan,
                QColor(255, 255, 255, 140)};
    case Look::Pressed:
        // The face is darker at the top than at the bottom, the reverse of the other states, so
        // the button looks pushed in.
        return {{30, 38, 76}, {62, 78, 136}, {8, 12, 30}, QColor(255, 255, 255, 20)};
    case Look::Disabled:
        return {{70, 78, 108}, {52, 58, 84}, {16, 21, 46}, QColor(255, 255, 255, 30)};
    }
    return {};
}

void drawFace(QPainter& p, const QRectF& box, qreal radius, Look look, const QColor& accent) {
    const Face f = faceFor(look, accent);
    p.save();
    const QRectF inner = box.adjusted(1, 1, -1, -1);
    const qreal r = qMax<qreal>(0, radius - 1);
    drawRimmed(p, box, radius, f.rim, vertical(inner, f.top, f.bottom));
    p.setPen(Qt::NoPen);
    QLinearGradient shine(inner.topLeft(), QPointF(inner.left(), inner.center().y()));
    shine.setColorAt(0, f.shine);
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    // The shape covers 55 percent of the height while its gradient ends at 50, so its lower edge
    // is already fully transparent. It is also drawn one pixel in from each side of the face.
    p.drawRoundedRect(
        QRectF(inner.left() + 1, inner.top(), inner.width() - 2, inner.height() * 0.55), r, r);
    p.restore();
}

} // namespace

void drawRoundButton(QPainter& p, const QRectF& box, Look look, Glyph glyph, qreal scale,
                     const QColor& accent) {
    p.save();
    // Intersecting keeps a clip the caller may have set; the default operation would replace it.
    // The restore below removes this one.
    p.setClipRect(box, Qt::IntersectClip);
    // Half the width as radius gives a circle only when the box is square.
    drawFace(p, box, box.width() / 2, look, accent);
    QRectF g(0, 0, box.width() * scale, box.height() * scale);
    g.moveCenter(box.center());
    // The triangle's weight lies left of the middle of its square, so it is moved right by 3
    // percent of the width, 1.2 pixels in a 40 pixel button.
    if (glyph == Glyph::Play) g.translate(box.width() * 0.03, 0);
    if (look == Look::Pressed) g.translate(0.5, 0.5);
    QColor colour = glyphColour(look);
    // Record stays red in every state but Disabled, where it takes the same grey-blue as the other
    // glyphs.
    if (glyph == Glyph::Record && look != Look::Disabled)
        colour = look == Look::Lit ? QColor(255, 110, 124) : theme::Red;
    drawGlyph(p, glyph, g, colour);
    p.restore();
}

void drawPillButton(QPainter& p, const QRectF& box, Look look, Glyph glyph, const QColor& accent) {
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    drawFace(p, box, qMin(box.height(), box.width()) / 2, look, accent);
    const qreal side = box.height() * 0.6;
    // Dots are laid out across the area without squaring, so they get a wide one. In a 60 by 20
    // pill the area is 36 by 12, the dot radius 3.6 and the row 28.8 wide, which fits.
    QRectF g(0, 0, glyph == Glyph::Dots ? box.width() * 0.6 : side, side);
    g.moveCenter(box.center());
    if (look == Look::Pressed) g.translate(0.5, 0.5);
    QColor colour = glyphColour(look);
    if (glyph == Glyph::Record && look != Look::Disabled)
        colour = look == Look::Lit ? QColor(255, 120, 132) : theme::Red;
    drawGlyph(p, glyph, g, colour);
    p.restore();
}

void drawLightPill(QPainter& p, const QRectF& box, bool lit, qreal radius) {
    p.save();
    // A negative radius asks for fully round ends; 0 is a real value and gives square corners.
    const qreal r = radius < 0 ? box.height() / 2 : radius;
    const QRectF inner = box.adjusted(1, 1, -1, -1);
    drawRimmed(p, box, r, lit ? theme::Cyan : QColor(20, 26, 56),
               vertical(inner, lit ? QColor(246, 250, 255) : QColor(228, 234, 246),
                        lit ? QColor(196, 212, 242) : QColor(168, 182, 214)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(inner.left() + 2, inner.top() + 0.5, inner.width() - 4, 1.5), 1, 1);
    p.restore();
}

void drawLed(QPainter& p, const QRectF& box, const QColor& colour, bool lit) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(6, 9, 22));
    p.drawEllipse(box);
    const QRectF inner = box.adjusted(1, 1, -1, -1);
    // The bright spot sits above and left of the centre. For a 9 by 9 box the inner circle is 7
    // wide, and the spot moves from (4.5, 4.5) to (3.45, 3.1) with a radius of 4.9.
    QRadialGradient g(inner.center() - QPointF(inner.width() * 0.15, inner.height() * 0.2),
                      inner.width() * 0.7);
    // Only a lit lamp uses colour: white in the middle, a brighter tone at 35 percent and a darker
    // one at the edge. An unlit lamp has the same dull blue whatever colour is passed.
    if (lit) {
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(0.35, colour.lighter(120));
        g.setColorAt(1, colour.darker(140));
    } else {
        g.setColorAt(0, QColor(86, 98, 136));
        g.setColorAt(1, QColor(28, 34, 62));
    }
    p.setBrush(g);
    p.drawEllipse(inner);
    p.restore();
}

void drawText(QPainter& p, const QRectF& rect, const QString& text, qreal px, const QColor& colour,
              Qt::Alignment alignment, bool bold) {
    p.save();
    p.setFont(uiFont(px, bold));
    p.setPen(colour);
    // The overload for QRectF takes its flags as a plain int, hence the cast.
    p.drawText(rect, int(alignment), text);
    p.restore();
}

void drawGroupFrame(QPainter& p, const QRectF& r, const QString& caption) {
    p.save();
    p.setBrush(QColor(255, 255, 255, 10));
    p.setPen(QPen(QColor(104, 122, 182, 200), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // A dark line directly inside the light one makes the frame look engraved. Both are inset by
    // half pixels so that each covers one row or column.
    p.setPen(QPen(QColor(8, 12, 30, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    if (!caption.isEmpty()) {
        // The font has to be set before the width is measured, and its size and weight must match
        // what drawText uses below, or the plate would not fit the caption. The extra 8 leaves 4
        // pixels on each side.
        p.setFont(uiFont(8));
        const qreal w = p.fontMetrics().horizontalAdvance(caption) + 8;
        // The plate straddles the top edge and hides the frame lines behind the caption. It rises
        // 5 pixels above r, so a captioned frame needs that space over it.
        const QRectF plate(r.left() + 10, r.top() - 5, w, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::Base.darker(150));
        p.drawRoundedRect(plate, 4, 4);
        drawText(p, plate, caption, 8, theme::Cyan);
    }
    p.restore();
}

void drawThumb(QPainter& p, const QRectF& box, bool vertical, bool enabled) {
    p.save();
    const QRectF inner = box.adjusted(1, 1, -1, -1);
    // The parameter named vertical hides the function of that name, so the gradient call has to
    // spell out its namespace.
    drawRimmed(p, box, 2.5, QColor(8, 12, 30),
               canterel::skin::vertical(inner,
                                        enabled ? QColor(240, 245, 255) : QColor(130, 138, 160),
                                        enabled ? QColor(150, 168, 210) : QColor(88, 96, 120)));
    p.setPen(Qt::NoPen);
    p.setBrush(enabled ? theme::Cyan.darker(110) : QColor(70, 78, 100));
    // The grip mark runs across the direction of travel: a vertical slider gets a horizontal line,
    // a horizontal one an upright line.
    if (vertical)
        p.drawRect(QRectF(inner.left() + 1, inner.center().y() - 0.5, inner.width() - 2, 1));
    else
        p.drawRect(QRectF(inner.center().x() - 0.5, inner.top() + 1, 1, inner.height() - 2));
    p.restore();
}

void drawGroove(QPainter& p, const QPointF& from, const QPointF& to, int ticks) {
    p.save();
    // Equal x values mean a vertical groove; anything else is drawn as horizontal at from.y. The
    // length is to minus from, so from has to be the upper or left end.
    const bool isVertical = qFuzzyCompare(from.x(), to.x());
    // The groove is 3 pixels wide and runs 2 pixels past both end points.
    const QRectF groove = isVertical
                              ? QRectF(from.x() - 1.5, from.y() - 2, 3, to.y() - from.y() + 4)
                              : QRectF(from.x() - 2, from.y() - 1.5, to.x() - from.x() + 4, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(groove.translated(0, 1), 1.5, 1.5);
    p.setBrush(QColor(6, 9, 22));
    p.drawRoundedRect(groove, 1.5, 1.5);
    p.setPen(QPen(QColor(150, 168, 214, 150), 1));
    // ticks counts intervals, so 10 draws 11 marks. Zero draws a bare groove, and the check on
    // ticks ends the loop before the division by it.
    for (int i = 0; i <= ticks && ticks > 0; ++i) {
        const QPointF pt = from + (to - from) * (qreal(i) / ticks);
        // Marks at both ends and in the middle are longer. An odd number of intervals has no
        // middle mark.
        const qreal len = (i == 0 || i == ticks || i * 2 == ticks) ? 4 : 2.5;
        if (isVertical) {
            // Moving to the centre of a pixel keeps one-pixel marks sharp when the spacing is
            // fractional: 42.8 becomes 43.5. Gaps between marks may then differ by a pixel.
            const qreal y = qRound(pt.y()) + 0.5;
            p.drawLine(QPointF(pt.x() - 5 - len, y), QPointF(pt.x() - 5, y));
            p.drawLine(QPointF(pt.x() + 5, y), QPointF(pt.x() + 5 + len, y));
        } else {
            const qreal x = qRound(pt.x()) + 0.5;
            // A horizontal groove has marks only below it, while a vertical one has them on both
            // sides.
            p.drawLine(QPointF(x, pt.y() + 5), QPointF(x, pt.y() + 5 + len));
        }
    }
    p.restore();
}

} // namespace canterel::skin
