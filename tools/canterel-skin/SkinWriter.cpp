/*
 * Encodes pictures and regions, stores them below the output folder and keeps two lists: the paths
 * for the resource collection and the lines of the manifest. All files but skin.qrc pass through
 * store(), which notes any failure in ok_. finish() writes out both lists, so it has to be called
 * once, after the last picture or region.
 */
#include "SkinWriter.h"

#include "platform/gfx/RegionData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace canterel::skin {

namespace {

QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QString sizeText(const QImage& image) {
    return QStringLiteral("%1 x %2").arg(image.width()).arg(image.height());
}

} // namespace

SkinWriter::SkinWriter(QString folder) : folder_(std::move(folder)) {}

void SkinWriter::store(const QString& path, const QByteArray& bytes) {
    const QString full = folder_ + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(full).absolutePath());
    // Listed before the comparison, so an unchanged file still gets into the collection.
    files_ << path;
    QFile existing(full);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return;
    existing.close();
    QFile out(full);
    // A short write counts as a failure too. ok_ is never set back to true, so finish() reports a
    // failure from any earlier file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) ok_ = false;
}

void SkinWriter::picture(const QString& path, const QImage& image, const QString& caption,
                         const QList<int>& overlays) {
    store(path, encode(image, "PNG", -1));
    QStringList ids;
    for (int id : overlays)
        ids << QString::number(id);
    // Four fields separated by tabs, one entry per line; a path or caption must contain neither
    // tabs nor line breaks. Without overlays the last field is empty.
    manifest_ << QStringList{QStringLiteral("picture"), path,
                             caption + QStringLiteral(", ") + sizeText(image),
                             ids.join(QLatin1Char(','))}
                     .join(QLatin1Char('\t'));
}

void SkinWriter::jpeg(const QString& path, const QImage& image, const QString& caption) {
    // JPEG has no alpha channel, so the picture is converted to an opaque format first.
    store(path, encode(image.convertToFormat(QImage::Format_RGB32), "JPEG", 92));
    manifest_ << QStringList{QStringLiteral("picture"), path,
                             caption + QStringLiteral(", ") + sizeText(image), QString()}
                     .join(QLatin1Char('\t'));
}

void SkinWriter::region(int id, const QRegion& region, const QString& caption) {
    const QString path = QStringLiteral("RGN/%1").arg(id);
    store(path, platform::gfx::WriteRegionData(region));
    const QRect b = region.boundingRect();
    manifest_ << QStringList{QStringLiteral("region"), path,
                             caption + QStringLiteral(", (%1, %2)-(%3, %4)")
                                           .arg(b.left())
                                           .arg(b.top())
                                           .arg(b.right() + 1)
                                           .arg(b.bottom() + 1),
                             QString()}
                     .join(QLatin1Char('\t'));
}

bool SkinWriter::finish() {
    // Stored before the collection is put together, so that manifest.txt is listed in it as well.
    store(QStringLiteral("manifest.txt"), manifest_.join(QLatin1Char('\n')).toUtf8() + '\n');
    QString qrc;
    QTextStream s(&qrc);
    s << "<RCC>\n  <qresource prefix=\"/skin\">\n";
    for (const QString& f : std::as_const(files_))
        s << "    <file>" << f << "</file>\n";
    s << "  </qresource>\n</RCC>\n";
    s.flush();
    // Always rewritten: the build compiles the collection whenever the painter has run.
    QFile out(folder_ + QStringLiteral("/skin.qrc"));
    if (!out.open(QIODevice::WriteOnly) || out.write(qrc.toUtf8()) != qrc.toUtf8().size())
        ok_ = false;
    return ok_;
}

} // namespace canterel::skin
