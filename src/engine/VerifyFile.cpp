/*
 * Maps a chosen lyrics or CD+G file to the song file beside it by trying companion extensions in
 * order.
 */
#include "engine/VerifyFile.h"

#include <QFileInfo>
#include <QStringList>

namespace canterel {

QString VerifyFile(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return path;
    const QString extension = path.mid(dot + 1).toLower();
    // The stem keeps its dot: "song.lrc" gives "song.", to which "mp3" is added.
    const QString stem = path.left(dot + 1);
    QStringList companions;
    if (extension == QStringLiteral("lrc") || extension == QStringLiteral("kok") ||
        extension == QStringLiteral("lrs"))
        companions = {QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("mid")};
    else if (extension == QStringLiteral("cdg"))
        companions = {QStringLiteral("mp3")};
    // For any other extension the list is empty and the path comes back unchanged.
    for (const QString& companion : companions)
        if (QFileInfo::exists(stem + companion)) return stem + companion;
    return path;
}

} // namespace canterel
