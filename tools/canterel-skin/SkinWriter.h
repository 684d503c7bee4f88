#pragma once

#include <QImage>
#include <QList>
#include <QRegion>
#include <QString>
#include <QStringList>

namespace canterel::skin {

// Collects what the painters make, writes each file into the output folder (only when its bytes
// changed, so the build does not redo work) and lists them in a resource collection file and in a
// manifest that the contact sheet reads: "picture" or "region", path, caption, and for pictures
// the region ids drawn over them.
class SkinWriter {
public:
    explicit SkinWriter(QString folder);

    void picture(const QString& path, const QImage& image, const QString& caption,
                 const QList<int>& overlays = {});
    void jpeg(const QString& path, const QImage& image, const QString& caption);
    void region(int id, const QRegion& region, const QString& caption);
    // Writes the collection and the manifest; false when any file could not be written.
    bool finish();

private:
    void store(const QString& path, const QByteArray& bytes);

    QString folder_;
    QStringList files_;
    QStringList manifest_;
    bool ok_ = true;
};

} // namespace canterel::skin
