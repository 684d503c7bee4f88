/*
 * Works on the text alone, without touching the disk: folder "/s" and "..\a.jpg" give "/a.jpg".
 */
#include "lyrics/PicturePath.h"

#include <QDir>

namespace canterel {

QString ResolvePath(const QString& folder, const QString& path) {
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    if (path.indexOf(u':', 1) >= 1 || path.startsWith(u'/')) return slashed;
    return QDir::cleanPath(folder + u'/' + slashed);
}

} // namespace canterel
