// skin --sheet OUT.png: a contact sheet of every skin picture with its name and size, and the
// region outlines drawn over the pictures they shape.
#include "core/WindowShapes.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <vector>

namespace canterel::tool {

namespace {

struct Entry {
    QString path, caption;
    QList<int> overlays;
    QImage image;
};

std::vector<Entry> readManifest() {
    std::vector<Entry> entries;
    QFile file(QStringLiteral(":/skin/manifest.txt"));
    if (!file.open(QIODevice::ReadOnly)) return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() < 4 || fields[0] != QLatin1String("picture")) continue;
        Entry e{fields[1], fields[2], {}, {}};
        for (const QString& id : fields[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
            e.overlays << id.toInt();
        QFile picture(QStringLiteral(":/skin/") + e.path);
        if (picture.open(QIODevice::ReadOnly)) e.image = QImage::fromData(picture.readAll());
        if (!e.image.isNull()) entries.push_back(std::move(e));
    }
    return entries;
}

// Small pictures are enlarged so their pixels can be judged; big ones are shown smaller.
qreal scaleFor(const QImage& image) {
    const int side = qMax(image.width(), image.height());
    if (side <= 24) return 4;
    if (side <= 90) return 3;
    if (image.width() == image.height() && side >= 200) return 1; // the large icon
    if (side <= 420) return 2;
    return 0.5;
}

void checker(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(58, 60, 66));
    for (int y = 0; y < r.height(); y += 8)
        for (int x = (y / 8) % 2 * 8; x < r.width(); x += 16)
            p.fillRect(QRectF(r.left() + x, r.top() + y, 8, 8).intersected(r), QColor(72, 74, 80));
}

void drawOverlays(QPainter& p, const Entry& e, const QRectF& at, qreal scale) {
    p.save();
    p.translate(at.topLeft());
    p.scale(scale, scale);
    for (int id : e.overlays) {
        QPainterPath path;
        path.addRegion(LoadRegionFromResource(id));
        QPen pen(id == e.overlays.first() ? QColor(255, 220, 0) : QColor(255, 60, 200), 0);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path.simplified());
    }
    p.restore();
}

QImage contactSheet(const std::vector<Entry>& entries) {
    constexpr int SheetWidth = 1500, Gap = 18, LabelHeight = 30;
    struct Placed {
        const Entry* entry;
        QRectF rect;
        qreal scale;
    };
    std::vector<Placed> placed;
    qreal x = Gap, y = Gap + 30, rowHeight = 0;
    for (const Entry& e : entries) {
        const qreal s = scaleFor(e.image);
        const QSizeF size(e.image.width() * s, e.image.height() * s);
        const qreal cellWidth = qMax(size.width(), 150.0);
        if (x + cellWidth > SheetWidth - Gap && x > Gap) {
            x = Gap;
            y += rowHeight + LabelHeight + Gap;
            rowHeight = 0;
        }
        placed.push_back({&e, QRectF(QPointF(x, y), size), s});
        x += cellWidth + Gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    QImage sheet(SheetWidth, int(y + rowHeight + LabelHeight + Gap), QImage::Format_RGB32);
    sheet.fill(QColor(32, 34, 40));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    p.setPen(QColor(230, 234, 242));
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
        const QRectF text(item.rect.left(), item.rect.bottom() + 3, qMax(item.rect.width(), 150.0),
                          LabelHeight);
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   item.entry->path.section(QLatin1Char('/'), -1) + QStringLiteral(": ") +
                       item.entry->caption);
    }
    return sheet;
}

} // namespace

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
    if (!contactSheet(entries).save(args[1], "PNG")) {
        err << "skin: cannot write " << args[1] << '\n';
        return 1;
    }
    out << "wrote " << args[1] << " (" << entries.size() << " pictures)\n";
    return 0;
}

} // namespace canterel::tool
