#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// Drawing helpers shared by every face of the skin: one deep-blue theme, one set of glyphs, one
// button look per state, so all windows read as the same device.
namespace canterel::skin {

enum class Look { Normal, Lit, Pressed, Disabled };

enum class Glyph {
    Previous,
    Play,
    Pause,
    Stop,
    Next,
    Speaker,
    Eject,
    Sliders,
    List,
    Microphone,
    Record,
    Voice,
    Editor,
    Fullscreen,
    Close,
    Minimize,
    OnTop,
    Note,
    ArrowUp,
    ArrowDown,
    Plus,
    Minus,
    Disc,
    Piano,
    Dots
};

namespace theme {
// The karaoke background's default colour is the heart of the theme.
inline const QColor Base{65, 78, 123};
inline const QColor BodyTop{78, 93, 148};
inline const QColor BodyBottom{38, 47, 88};
inline const QColor Edge{14, 18, 38};
inline const QColor CaptionTop{44, 54, 100};
inline const QColor CaptionBottom{28, 35, 70};
inline const QColor LcdTop{10, 16, 38};
inline const QColor LcdBottom{22, 32, 70};
inline const QColor Cyan{92, 214, 255};
inline const QColor Pink{255, 104, 170};
inline const QColor Amber{255, 200, 87};
inline const QColor Green{94, 242, 160};
inline const QColor Red{255, 77, 94};
inline const QColor Label{198, 210, 223};
inline const QColor LabelDim{134, 148, 164};
} // namespace theme

// The devices' silhouette: small round top corners, deeper bottom ones, inside the outline data.
QPainterPath devicePath(qreal width, qreal height);

QImage canvas(int width, int height, const QColor& fill = Qt::transparent);
void prepare(QPainter& painter);
QLinearGradient vertical(const QRectF& rect, const QColor& top, const QColor& bottom);
QLinearGradient horizontal(const QRectF& rect, const QColor& left, const QColor& right);
QFont uiFont(qreal pixelSize, bool bold = true);

// The caption strip across the top of a device body, `height` pixels, with its light top edge and
// the cyan-to-pink accent line beneath it.
void drawCaptionStrip(QPainter& painter, qreal width, qreal height);

// A glyph fitted into box (drawn filled and stroked in one colour).
void drawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour);
QColor glyphColour(Look look);

// A rounded key: a one-pixel rim of `rim` around a face filled with `face` (radius one less).
void drawRimmed(QPainter& painter, const QRectF& box, qreal radius, const QColor& rim,
                const QBrush& face);
// Dark, engraved well that a button or an LCD sits in.
void drawRecess(QPainter& painter, const QRectF& rect, qreal radius);
// The glass display panel of the player and the panels.
void drawLcd(QPainter& painter, const QRectF& rect, qreal radius);
// Round transport button, filling box; the glyph takes glyphScale of the box.
void drawRoundButton(QPainter& painter, const QRectF& box, Look look, Glyph glyph,
                     qreal glyphScale = 0.42, const QColor& accent = QColor());
// Capsule button filling box with a glyph in its middle.
void drawPillButton(QPainter& painter, const QRectF& box, Look look, Glyph glyph,
                    const QColor& accent = QColor());
// Frosted light capsule for buttons whose caption is written on them at run time.
void drawLightPill(QPainter& painter, const QRectF& box, bool lit, qreal radius = -1);
// Small round indicator lamp.
void drawLed(QPainter& painter, const QRectF& box, const QColor& colour, bool lit);
void drawText(QPainter& painter, const QRectF& rect, const QString& text, qreal pixelSize,
              const QColor& colour, Qt::Alignment alignment = Qt::AlignCenter, bool bold = true);
// Rounded frame with an engraved caption in its top edge (the panels' groups).
void drawGroupFrame(QPainter& painter, const QRectF& rect, const QString& caption);
// Metal thumb of the panel sliders.
void drawThumb(QPainter& painter, const QRectF& box, bool vertical, bool enabled = true);
// Groove with tick marks for a slider whose thumb centre runs from `from` to `to`.
void drawGroove(QPainter& painter, const QPointF& from, const QPointF& to, int ticks);

} // namespace canterel::skin
