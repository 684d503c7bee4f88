// skin --sheet OUT.png: a contact sheet of every skin picture with its name and size, and the
// region outlines drawn over the pictures they shape.
#include "ui/SkinPictures.h"
#include "ui/WindowShapes.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <vector>

namespace canterel::tool {

namespace {

// One cell of the sheet. The overlays are region resource ids in the picture's own pixel
// coordinates, the first of them drawn in a different colour from the rest.
struct Entry {
    QString path, caption;
    QList<int> overlays;
    QImage image;
};

// Each manifest line has tab-separated fields: the word "picture", a path below :/skin/, a caption
// and a comma-separated list of region ids. A fourth field of "140,141" gives two overlays, an
// empty one gives none. An unreadable manifest gives an empty list, which cmdSkin reports as an
// error.
std::vector<Entry> readManifest() {
    std::vector<Entry> entries;
    QFile file(QStringLiteral(":/skin/manifest.txt"));
    if (!file.open(QIODevice::ReadOnly)) return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // The size test comes first because fields[0] to fields[3] are read below; it also drops
        // the empty line after a final line break.
        if (fields.size() < 4 || fields[0] != QLatin1String("picture")) continue;
        Entry e{fields[1], fields[2], {}, {}};
        for (const QString& id : fields[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
            e.overlays << id.toInt();
        QFile picture(QStringLiteral(":/skin/") + e.path);
        if (picture.open(QIODevice::ReadOnly)) e.image = QImage::fromData(picture.readAll());
        // A picture that is absent or does not decode is left out, so the later steps can count on
        // a real size.
        if (!e.image.isNull()) entries.push_back(std::move(e));
    }
    return entries;
}

// Small pictures are enlarged so their pixels can be judged; big ones are shown smaller.
qreal scaleFor(const QImage& image) {
    // The longer side decides, smallest limit first: 24 pixels become 96, 90 become 270, 91 become
    // 182 and 421 shrink to about 210.
    const int side = qMax(image.width(), image.height());
    if (side <= 24) return 4;
    if (side <= 90) return 3;
    // This must stand before the next test, which would double a square of 256 pixels.
    if (image.width() == image.height() && side >= 200) return 1; // the large icon
    if (side <= 420) return 2;
    return 0.5;
}

// Lays a pattern of 8-pixel squares under a picture so that its transparent parts show. Odd rows
// start 8 pixels further right: row 0 has light squares at 0, 16, 32, row 1 at 8, 24, 40. Squares
// that reach over the edge are cut to the rectangle.
void checker(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(58, 60, 66));
    for (int y = 0; y < r.height(); y += 8)
        for (int x = (y / 8) % 2 * 8; x < r.width(); x += 16)
            p.fillRect(QRectF(r.left() + x, r.top() + y, 8, 8).intersected(r), QColor(72, 74, 80));
}

void drawOverlays(QPainter& p, const Entry& e, const QRectF& at, qreal scale) {
    p.save();
    // Moving before scaling lets region coordinates stay in picture pixels: at scale 3 with the
    // picture at (18, 48), the point (10, 5) lands on (48, 63).
    p.translate(at.topLeft());
    p.scale(scale, scale);
    for (int id : e.overlays) {
        QPainterPath path;
        path.addRegion(LoadRegionFromResource(id));
        QPen pen(id == e.overlays.first() ? QColor(255, 220, 0) : QColor(255, 60, 200), 0);
        // A cosmetic pen keeps its width on the sheet, so the outline does not grow with a picture
        // enlarged four times.
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A region is a set of rectangles; simplified() joins them, otherwise their inner edges
        // would be drawn as well.
        p.drawPath(path.simplified());
    }
    p.restore();
}

QImage part(const QString& name) {
    return LoadSkinPart(name);
}

// The player as it looks while a song plays: the faces cut and laid together as the windows do.
QImage playerInUse() {
    QImage player = LoadSkinPicture(Skin::PlayerNormal);
    // The null image is passed on, and windowsInUse takes it as the sign to leave out the whole
    // row.
    if (player.isNull()) return player;
    // QPainter cannot draw on every image format, indexed ones among them, so the picture is
    // converted before the painter is opened.
    player = player.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&player);
    p.setRenderHint(QPainter::Antialiasing);
    const QImage lights = LoadSkinPicture(Skin::StatusLightsOn);
    p.drawImage(QPointF(19, 72), lights, QRectF(0, 0, 5, 10));        // playing
    p.drawImage(QPointF(19 + 33, 72), lights, QRectF(33, 0, 10, 10)); // microphone
    const QImage balls = LoadSkinPicture(Skin::VolumeBalls);
    // The strip holds two rows of balls. The left 56 pixels come from the lower row and the
    // remaining 25 from the upper one, so the change falls at x = 240, close to the volume thumb
    // drawn at 235.
    p.drawImage(QPointF(184, 122), balls, QRectF(0, 10, 56, 10));
    p.drawImage(QPointF(184 + 56, 122), balls, QRectF(56, 0, 25, 10));
    p.drawImage(QPointF(7, 98), part(QStringLiteral("player-progress-track")));
    p.drawImage(QPointF(7 + 80, 98), part(QStringLiteral("player-progress-thumb")));
    p.drawImage(QPointF(183, 132), part(QStringLiteral("player-volume-track")));
    p.drawImage(QPointF(183 + 52, 132), part(QStringLiteral("player-volume-thumb")));
    p.drawImage(QPointF(304, 6), part(QStringLiteral("caption-ontop")));
    p.drawImage(QPointF(319, 6), part(QStringLiteral("caption-minimize")));
    p.drawImage(QPointF(333, 6), part(QStringLiteral("caption-close")));
    const QImage lit = LoadSkinPicture(Skin::PlayerLit);
    // Source and target have the same coordinates because the lit picture shares the player's
    // layout; only this 21 x 21 piece is replaced.
    p.drawImage(QPointF(37, 118), lit, QRectF(37, 118, 21, 21)); // the pointer rests on Play
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(204, 217, 232));
    p.drawText(QRectF(19, 32, 180, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Moonlight Serenade"));
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(QRectF(25, 50, 174, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("The Evening Band"));
    font.setPixelSize(19);
    p.setFont(font);
    p.drawText(QRectF(222, 37, 71, 25), Qt::AlignCenter, QStringLiteral("01:23"));
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QColor(135, 150, 166));
    p.drawText(QRectF(216, 72, 57, 11), Qt::AlignLeft, QStringLiteral("192 kbps"));
    p.drawText(QRectF(264, 72, 57, 11), Qt::AlignLeft, QStringLiteral("44 kHz"));
    return player;
}

// The controls window on its voice page, microphone on, a voice singing into the meter.
QImage controlsInUse() {
    QImage window = LoadSkinPicture(Skin::Controls);
    if (window.isNull()) return window;
    window = window.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&window);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The voice page's origin in the window. Positions written as page + QPoint are relative to
    // it, the plain ones below are window coordinates.
    const QPoint page(13, 20);
    p.drawImage(page, LoadSkinPicture(Skin::VoicePanel));
    const QImage meterOff = part(QStringLiteral("voice-meter-off"));
    const QImage meterOn = part(QStringLiteral("voice-meter-on"));
    p.drawImage(page + QPoint(21, 36), meterOff);
    // The lit meter covers the unlit one from row 24 down, 39 rows to row 63. The same 24 in
    // source and target keeps the segments in line.
    p.drawImage(page + QPoint(21, 36 + 24), meterOn, QRect(0, 24, 8, 39));
    const QImage on = part(QStringLiteral("led-on")), off = part(QStringLiteral("led-off"));
    p.drawImage(page + QPoint(21, 113), on);
    for (int i = 0; i < 4; ++i)
        p.drawImage(page + QPoint(155, 29 + 20 * i), i == 0 ? on : off);
    p.drawImage(page + QPoint(281, 114), off);
    const QImage thumb = LoadSkinPicture(Skin::VerticalThumb);
    const int thumbs[][2] = {{58, 50}, {98, 40}, {248, 33}, {288, 62}};
    for (const auto& t : thumbs)
        p.drawImage(page + QPoint(t[0], t[1]), thumb);
    const QImage knob = LoadSkinPicture(Skin::HorizontalThumb);
    p.drawImage(QPoint(109, 171), knob);
    p.drawImage(QPoint(109, 186), knob);
    p.drawImage(QPoint(333, 6), part(QStringLiteral("caption-close")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QColor(167, 180, 194));
    p.drawText(QRect(159, 169, 21, 13), Qt::AlignCenter, QStringLiteral("0"));
    p.drawText(QRect(159, 184, 21, 13), Qt::AlignCenter, QStringLiteral("0"));
    p.drawImage(QPoint(215, 177), part(QStringLiteral("controls-page-button")));
    p.drawImage(QPoint(284, 177), part(QStringLiteral("controls-page-button-hot")));
    p.setPen(QColor(64, 64, 64));
    p.drawText(QRect(215, 177, 62, 19), Qt::AlignCenter, QStringLiteral("Effects"));
    p.setPen(QColor(105, 138, 205));
    p.drawText(QRect(284, 177, 62, 19), Qt::AlignCenter, QStringLiteral("MIDI"));
    return window;
}

// The karaoke window at 400 x 300 in its skin, over the default background, with a lyric line.
QImage karaokeInUse() {
    const int w = 400, h = 300;
    QImage window(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the rounded clip are never
    // painted, so they must be cleared first.
    window.fill(Qt::transparent);
    QPainter p(&window);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRegion(RoundedRegion(w, h));
    // The background fills the space between the bars: 20 pixels above and 17 below leave 300 - 37
    // = 263.
    p.drawImage(QRectF(0, 20, w, h - 37), LoadSkinPicture(Skin::KaraokeBackground));
    // The bars are stretched and drawn before the corner pieces, which then lie over any shared
    // pixels. Here the top bar runs from x = 25 to 380, where the right piece begins.
    p.drawImage(QRectF(25, 0, w - 45, 20), part(QStringLiteral("karaoke-top-bar")));
    p.drawImage(QPointF(0, 0), part(QStringLiteral("karaoke-top-left")));
    p.drawImage(QPointF(w / 2 - 33, 0), part(QStringLiteral("karaoke-top-logo")));
    p.drawImage(QPointF(w - 20, 0), part(QStringLiteral("karaoke-top-right")));
    p.drawImage(QRectF(15, h - 17, w - 30, 17), part(QStringLiteral("karaoke-bottom-bar")));
    p.drawImage(QPointF(0, h - 17), part(QStringLiteral("karaoke-bottom-left")));
    p.drawImage(QPointF(w - 15, h - 17), part(QStringLiteral("karaoke-sizer")));
    const QImage rec = part(QStringLiteral("indicator-record"));
    // The region's coordinates start at the indicator's own corner, so it is moved to where the
    // indicator is drawn. This clip replaces the rounded one.
    p.setClipRegion(LoadRegionFromResource(140).translated(w - rec.width() - 10, 30));
    p.drawImage(QPointF(w - rec.width() - 10, 30), rec);
    p.setClipping(false);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    QPainterPath line;
    line.addText(QPointF(38, 190), font, QStringLiteral("Sing along with me"));
    // The outline is stroked first and the white fill laid over it, which hides the inner half of
    // the 4-pixel pen and leaves about 2 pixels around the letters.
    p.setPen(QPen(QColor(10, 14, 40), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.fillPath(line, Qt::white);
    // The sung part is the same path filled again in blue with a clip at x = 175, so the colour
    // may change in the middle of a letter.
    p.setClipRect(QRectF(0, 0, 175, h));
    p.fillPath(line, QColor(92, 214, 255));
    return window;
}

// The first row of the sheet: the windows as they look in use, the player at twice its size.
// Without the player's picture there is no row.
std::vector<Entry> windowsInUse() {
    const QImage player = playerInUse();
    if (player.isNull()) return {};
    // This goes in the path field; having no slash, it is printed whole before the caption, as "in
    // use: the player while a song plays".
    const QString caption = QStringLiteral("in use");
    return {
        {caption,
         QStringLiteral("the player while a song plays"),
         {},
         player.scaled(player.size() * 2)},
        {caption, QStringLiteral("the karaoke window, 400 x 300, recording"), {}, karaokeInUse()},
        {caption, QStringLiteral("the controls window, voice page"), {}, controlsInUse()}};
}

// Works in two passes, since the sheet's height is known only when every cell has its place: the
// first fills `placed`, the second draws. Placed keeps pointers into `entries` and `inUse`, so
// neither vector may change or go away before the drawing ends.
QImage contactSheet(const std::vector<Entry>& entries) {
    constexpr int SheetWidth = 1560, Gap = 18, LabelHeight = 30;
    struct Placed {
        const Entry* entry;
        QRectF rect;
        qreal scale;
    };
    std::vector<Placed> placed;
    qreal x = Gap, y = Gap + 30, rowHeight = 0;
    const std::vector<Entry> inUse = windowsInUse();
    if (!inUse.empty()) rowHeight = inUse.front().image.height(); // the player's height
    for (const Entry& e : inUse) {
        placed.push_back({&e, QRectF(QPointF(x, y), QSizeF(e.image.size())), 1});
        x += e.image.width() + Gap;
    }
    for (const Entry& e : entries) {
        const qreal s = scaleFor(e.image);
        const QSizeF size(e.image.width() * s, e.image.height() * s);
        // A cell is at least 150 wide to leave room for the caption: a 16-pixel picture is drawn
        // 64 wide but takes 150.
        const qreal cellWidth = qMax(size.width(), 150.0);
        // The right limit is 1560 - 18 = 1542, so a 150-wide cell at x = 1400 moves to the next
        // row. The test on x keeps a picture wider than the sheet from leaving an empty row
        // behind.
        if (x + cellWidth > SheetWidth - Gap && x > Gap) {
            x = Gap;
            y += rowHeight + LabelHeight + Gap;
            rowHeight = 0;
        }
        placed.push_back({&e, QRectF(QPointF(x, y), size), s});
        x += cellWidth + Gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    // The last row never passes through the wrap above, so its height, caption and margin are
    // added here.
    QImage sheet(SheetWidth, int(y + rowHeight + LabelHeight + Gap), QImage::Format_RGB32);
    sheet.fill(QColor(32, 34, 40));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    p.setPen(QColor(230, 234, 242));
    // The number counts the manifest's pictures, without the windows of the first row.
    p.drawText(QPointF(Gap, 28), QStringLiteral("Canterel skin: %1 pictures; outlines: yellow = "
                                                "window shape, pink = button areas")
                                     .arg(entries.size()));
    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPixelSize(11);
    for (const Placed& item : placed) {
        checker(p, item.rect);
        p.drawImage(item.rect, item.entry->image);
        drawOverlays(p, *item.entry, item.rect, item.scale);
        p.setFont(label);
        p.setPen(QColor(210, 216, 228));
        // The caption has the cell's minimum width and wraps within LabelHeight, the space each
        // row keeps free below its pictures.
        const QRectF text(item.rect.left(), item.rect.bottom() + 3, qMax(item.rect.width(), 150.0),
                          LabelHeight);
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   item.entry->path.section(QLatin1Char('/'), -1) + QStringLiteral(": ") +
                       item.entry->caption);
    }
    return sheet;
}

} // namespace

// Returns 2 for wrong arguments and 1 when there are no pictures or the sheet cannot be saved. The
// sheet contains text, and Qt needs a QGuiApplication for fonts, so one must exist before this is
// called.
int cmdSkin(const QStringList& args) {
    QTextStream out(stdout), err(stderr);
    if (args.size() != 2 || args[0] != QLatin1String("--sheet")) {
        err << "usage: canterel-tool skin --sheet OUT.png\n";
        return 2;
    }
    const std::vector<Entry> entries = readManifest();
    if (entries.empty()) {
        err << "skin: no skin pictures in this build\n";
        return 1;
    }
    // The format is named outright, so the file is a PNG whatever its extension.
    if (!contactSheet(entries).save(args[1], "PNG")) {
        err << "skin: cannot write " << args[1] << '\n';
        return 1;
    }
    out << "wrote " << args[1] << " (" << entries.size() << " pictures)\n";
    return 0;
}

} // namespace canterel::tool
