#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace canterel::platform {

// Every file the program writes for the user (songs, settings, playlists, desktop files) is
// replaced through here: the new bytes go to a temporary file in the same folder, each write and
// the flush to disk are checked, and only then is it renamed over the old file. A failure at any
// point leaves the old file whole and says why.

struct FileWriteResult {
    bool ok = false;
    QString error; // "<path>: <why>" when not ok
};

// Whether the permission bits that apply to this user allow writing `path` (true for a path that
// does not exist). The bits are read rather than asked of the system, so a file marked read-only
// stays untouched even for the administrator, whom the system would let through.
bool PermitsWriting(const QString& path);

// Replaces (or creates) the file by the pieces, in order. A read-only file, or one in a read-only
// folder, is refused. A replaced file keeps its permissions; a new one gets those the user's mask
// gives new files. A symbolic link stays a link: the file it names is replaced.
FileWriteResult ReplaceFile(const QString& path, const QList<QByteArrayView>& pieces);

} // namespace canterel::platform
