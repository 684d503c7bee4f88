/*
 * Paints the control panels of the skin and the small pictures that go with them, and hands each
 * one to a SkinWriter under a name and a description. paintPanels is the way in; every other
 * function builds a QImage or adds a detail to one. The three panels start from panelCanvas and
 * hold only what stands still: frames, captions, empty tracks and sockets. Lamps, meters, switches
 * and thumbs are separate pictures, one for each state. All positions are fixed pixels, so the
 * size of a picture and the space drawn for it on a panel have to be changed together.
 */
#include "Paint.h"
#include "Painters.h"

namespace canterel::skin {

namespace {

constexpr qreal Small = 8; // pixel size of the engraved captions

// The gradient is opaque and covers the transparent canvas completely. The painter here ends with
// the function, which matters because an image takes only one active painter at a time and the
// callers open their own.
QImage panelCanvas(int width, int height) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    const QRectF r(0, 0, width, height);
    p.fillRect(r, vertical(r, QColor(20, 27, 60), QColor(30, 40, 82)));
    return image;
}

// x and y are the top left of the lamp, not of the socket. The well is 13 wide and starts 2 pixels
// earlier, so a 9 by 9 picture from led sits in its middle.
void ledSocket(QPainter& p, qreal x, qreal y) {
    drawRecess(p, QRectF(x - 2, y - 2, 13, 13), 6.5);
}

void label(QPainter& p, const QRectF& r, const QString& text,
           Qt::Alignment alignment = Qt::AlignCenter) {
    // Callers may pass just AlignLeft or AlignRight; adding the vertical flag keeps their text
    // from sticking to the top of the rectangle.
    drawText(p, r, text, Small, theme::Label, alignment | Qt::AlignVCenter);
}

// Vertical track for a 13 x 8 thumb whose top runs from top to top + 58, at thumb left x.
void verticalTrack(QPainter& p, qreal thumbLeft, qreal top, const QString& caption) {
    // Half the thumb's width turns its left edge into the centre line that the groove and the
    // caption share.
    const qreal cx = thumbLeft + 6.5;
    label(p, QRectF(cx - 25, top - 15, 50, 10), caption);
    // drawGroove wants the path of the thumb's centre, 4 pixels below its top. With top = 33 that
    // is 37 to 95, and ten intervals put a mark every 5.8 pixels.
    drawGroove(p, QPointF(cx, top + 4), QPointF(cx, top + 62), 10);
}

QImage voicePanel() {
    QImage image = panelCanvas(325, 143);
    QPainter p(&image);
    prepare(p);
    // An empty caption gives a plain frame without a plate.
    drawGroupFrame(p, QRectF(3, 7, 140, 131), QString());
    drawGroupFrame(p, QRectF(147, 7, 175, 131), QString());
    label(p, QRectF(5, 20, 40, 10), QStringLiteral("LEVEL"));
    // The well is 6 pixels wider and higher than the 8 by 63 picture from meter, leaving a margin
    // of 3 all round when that is placed at (21, 36).
    drawRecess(p, QRectF(18, 33, 14, 69), 3);
    verticalTrack(p, 58, 33, QStringLiteral("IN"));
    verticalTrack(p, 98, 33, QStringLiteral("OUT"));
    ledSocket(p, 21, 113);
    drawGlyph(p, Glyph::Microphone, QRectF(37, 112, 10, 11), theme::Cyan);
    label(p, QRectF(50, 112, 88, 11), QStringLiteral("MICROPHONE"), Qt::AlignLeft);
    const char* effects[] = {"REVERB", "ECHO", "CHORUS", "FLANGER"};
    for (int i = 0; i < 4; ++i) {
        // Rows are 20 pixels apart. The 11 pixel label starts one pixel above the 9 pixel lamp, so
        // both share a centre: 33.5 in the first row.
        ledSocket(p, 155, 29 + 20 * i);
        label(p, QRectF(169, 28 + 20 * i, 62, 11), QString::fromLatin1(effects[i]), Qt::AlignLeft);
    }
    verticalTrack(p, 248, 33, QStringLiteral("VOL"));
    verticalTrack(p, 288, 33, QStringLiteral("SYNC"));
    ledSocket(p, 281, 114);
    label(p, QRectF(160, 113, 116, 11), QStringLiteral("VOCAL REMOVER"), Qt::AlignRight);
    return image;
}

QImage tonePanel() {
    QImage image = panelCanvas(325, 143);
    QPainter p(&image);
    prepare(p);
    drawGroupFrame(p, QRectF(2, 12, 212, 126), QStringLiteral("EFFECT PARAMETERS"));
    drawGroupFrame(p, QRectF(219, 7, 104, 131), QString());
    const char* effects[] = {"REVERB", "ECHO", "CHORUS", "FLANGER"};
    // Lamps and thumbs have their own row positions because they are not identical: the second row
    // has 66 for the lamp and 65 for the thumb.
    const int ledTops[] = {44, 66, 88, 110}, thumbTops[] = {44, 65, 88, 110};
    for (int i = 0; i < 4; ++i) {
        ledSocket(p, 9, ledTops[i]);
        label(p, QRectF(22, ledTops[i] - 1, 58, 11), QString::fromLatin1(effects[i]),
              Qt::AlignLeft);
        const qreal y = thumbTops[i] + 4.5;
        // Adding 8.5 to both ends moves the groove from left edges to centres. The travel is 100
        // pixels, so the ten intervals are 10 pixels each.
        drawGroove(p, QPointF(83 + 8.5, y), QPointF(183 + 8.5, y), 10);
    }
    verticalTrack(p, 246, 30, QStringLiteral("BASS"));
    verticalTrack(p, 290, 30, QStringLiteral("TREBLE"));
    label(p, QRectF(226, 103, 64, 11), QStringLiteral("BALANCE"), Qt::AlignLeft);
    // Two intervals give three marks, at the ends and at the centre position 275.5, and all three
    // are long ones.
    drawGroove(p, QPointF(235 + 8.5, 124.5), QPointF(299 + 8.5, 124.5), 2);
    return image;
}

QImage midiPanel() {
    QImage image = panelCanvas(323, 143);
    QPainter p(&image);
    prepare(p);
    // Sixteen columns of 20 pixels take 320 of the 323. The wells of the last column end at 300 +
    // 22 = 322, so wider wells would run off the picture.
    for (int n = 0; n < 16; ++n) {
        const qreal x = 20 * n;
        if (n > 0) p.fillRect(QRectF(x + 0.5, 8, 1, 127), QColor(255, 255, 255, 16));
        // Zero ticks because the columns are too narrow for the usual marks; the centre mark and
        // the short scale beside the lower groove are filled by hand instead.
        drawGroove(p, QPointF(x + 5.5, 20), QPointF(x + 17.5, 20), 0);
        p.fillRect(QRectF(x + 11, 13, 1, 2), QColor(150, 168, 214, 170));
        drawGroove(p, QPointF(x + 11.5, 35), QPointF(x + 11.5, 91), 0);
        // Marks every 14 pixels run from 35 to 91, exactly the ends of the groove, with the odd
        // ones a pixel shorter.
        for (int t = 0; t <= 4; ++t)
            p.fillRect(QRectF(x + 5, 35 + t * 14, t % 2 ? 2 : 3, 1), QColor(150, 168, 214, 150));
        // Both wells are 18 by 12, one pixel larger on each side than the 16 by 10 pictures from
        // channelSwitch and instrumentButton.
        drawRecess(p, QRectF(x + 4, 108, 18, 12), 4);
        drawRecess(p, QRectF(x + 4, 121, 18, 12), 4);
    }
    return image;
}

// Builds 21 segments of 3 rows, which fill the 63 rows exactly. Both versions have the same
// layout, so any part of the lit picture lines up over the dark one. Only whole pixels are filled,
// so no smoothing is set up.
QImage meter(bool lit) {
    QImage image = canvas(8, 63, QColor(6, 9, 22));
    QPainter p(&image);
    for (int i = 0; i < 21; ++i) {
        const qreal level = i / 20.0; // 0 at the bottom
        // Segments 0 to 11 are green, 12 to 16 amber and 17 to 20 red, since a level equal to a
        // limit already takes the next colour.
        QColor c = level < 0.6 ? theme::Green : (level < 0.85 ? theme::Amber : theme::Red);
        // The dark version mixes one quarter of the colour with three quarters of a dark blue: red
        // (255, 77, 94) becomes (86, 47, 79).
        if (!lit)
            c = QColor((c.red() + 3 * 30) / 4, (c.green() + 3 * 38) / 4, (c.blue() + 3 * 74) / 4);
        // Counts up from the bottom: segment 0 starts at row 60 and fills 61 and 62, leaving row
        // 60 as the dark gap.
        const int y = 63 - 3 * (i + 1);
        p.fillRect(QRect(1, y + 1, 6, 2), c);
        if (lit) p.fillRect(QRect(1, y + 1, 6, 1), c.lighter(130));
    }
    return image;
}

QImage led(bool lit) {
    QImage image = canvas(9, 9);
    QPainter p(&image);
    prepare(p);
    drawLed(p, QRectF(0, 0, 9, 9), theme::Green, lit);
    return image;
}

// The channel switch: a small toggle, knob right and green when on.
QImage channelSwitch(int state) {
    QImage image = canvas(16, 10);
    QPainter p(&image);
    prepare(p);
    // The half-pixel inset keeps the one-pixel outline wholly inside the 16 by 10 picture.
    const QRectF r(0.5, 0.5, 15, 9);
    p.setPen(QPen(QColor(6, 9, 22), 1));
    p.setBrush(state == 1 ? vertical(r, QColor(60, 200, 130), QColor(30, 130, 90))
                          : vertical(r, QColor(30, 38, 72), QColor(46, 56, 100)));
    p.drawRoundedRect(r, 4.5, 4.5);
    // State 1 is on and puts the knob right. Off (0) and unused (2) share the left position and
    // the dark track, and differ only in the knob, which is flat grey for unused.
    const QRectF knob = state == 1 ? QRectF(7.5, 1.5, 7, 7) : QRectF(1.5, 1.5, 7, 7);
    p.setPen(Qt::NoPen);
    if (state == 2)
        p.setBrush(QColor(80, 88, 112));
    else
        p.setBrush(vertical(knob, QColor(250, 252, 255), QColor(170, 186, 220)));
    p.drawEllipse(knob);
    return image;
}

QImage instrumentButton(bool available) {
    QImage image = canvas(16, 10);
    QPainter p(&image);
    prepare(p);
    const QRectF r(0, 0, 16, 10);
    // Both versions share size and glyph position. The unavailable one is a flat plate without rim
    // or highlight, so it does not look like something to press.
    if (available) {
        drawLightPill(p, r, false, 3);
        drawGlyph(p, Glyph::Piano, QRectF(4, 1.5, 8, 7), QColor(30, 40, 80));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(44, 52, 84));
        p.drawRoundedRect(r, 3, 3);
        drawGlyph(p, Glyph::Piano, QRectF(4, 1.5, 8, 7), QColor(90, 100, 130));
    }
    return image;
}

QImage channelThumb(bool enabled) {
    QImage image = canvas(9, 12);
    QPainter p(&image);
    prepare(p);
    drawThumb(p, QRectF(0, 0, 9, 12), true, enabled);
    return image;
}

QImage balanceTick() {
    QImage image = canvas(3, 10);
    QPainter p(&image);
    // The dark fill leaves a one-pixel border round the cyan line, so the tick stands out on a
    // light or a dark ground.
    p.fillRect(QRect(0, 0, 3, 10), QColor(6, 9, 22));
    p.fillRect(QRect(1, 1, 1, 8), theme::Cyan);
    return image;
}

} // namespace

// Each picture is drawn from scratch within its own call and uses nothing from the ones before.
// Pictures for different states of one control must keep the same size to be interchangeable.
void paintPanels(SkinWriter& out) {
    out.picture(QStringLiteral("SKIN/106"), voicePanel(), QStringLiteral("SKIN 106 voice panel"));
    out.picture(QStringLiteral("SKIN/107"), midiPanel(), QStringLiteral("SKIN 107 MIDI channels"));
    out.picture(QStringLiteral("SKIN/108"), tonePanel(),
                QStringLiteral("SKIN 108 tone and effects"));
    out.picture(QStringLiteral("parts/voice-meter-off.png"), meter(false),
                QStringLiteral("level meter, dark"));
    out.picture(QStringLiteral("parts/voice-meter-on.png"), meter(true),
                QStringLiteral("level meter, lit"));
    out.picture(QStringLiteral("parts/led-off.png"), led(false), QStringLiteral("LED off"));
    out.picture(QStringLiteral("parts/led-on.png"), led(true), QStringLiteral("LED on"));
    out.picture(QStringLiteral("parts/midi-switch-on.png"), channelSwitch(1),
                QStringLiteral("channel on"));
    out.picture(QStringLiteral("parts/midi-switch-off.png"), channelSwitch(0),
                QStringLiteral("channel off"));
    out.picture(QStringLiteral("parts/midi-switch-out.png"), channelSwitch(2),
                QStringLiteral("channel unused"));
    out.picture(QStringLiteral("parts/midi-instrument-on.png"), instrumentButton(true),
                QStringLiteral("instrument"));
    out.picture(QStringLiteral("parts/midi-instrument-off.png"), instrumentButton(false),
                QStringLiteral("instrument, unused"));
    out.picture(QStringLiteral("parts/midi-thumb.png"), channelThumb(true),
                QStringLiteral("channel volume thumb"));
    out.picture(QStringLiteral("parts/midi-thumb-disabled.png"), channelThumb(false),
                QStringLiteral("channel volume thumb, unused"));
    out.picture(QStringLiteral("parts/midi-balance-tick.png"), balanceTick(),
                QStringLiteral("balance tick"));
}

} // namespace canterel::skin
