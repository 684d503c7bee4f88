#pragma once

#include <QFile>
#include <QString>

namespace canterel::platform {

// The one way a file the user names (a song, its tags and lyrics, a picture, a playlist, the
// settings, a text the editor imports) is opened for reading. Only a regular file is opened: a
// named pipe would block the open until a writer comes, and a device or a folder never gives a
// file's bytes, so they are refused at once, with the reason.

// Opens `file` (unopened) read-only on `path`. False when it is not a regular file or cannot be
// opened; `why` (when given) then says why ("is a named pipe, not a file", ...).
bool OpenUserFile(QFile& file, const QString& path, QString* why = nullptr);

// What the open `file` holds from where it stands, at most `limit` bytes; memory is taken in
// proportion to what it holds (a plain read of `limit` bytes takes all of `limit` first). The
// file's error() tells whether the read failed.
QByteArray ReadUpTo(QFile& file, qint64 limit);

// The whole open `file`, of the size it has, in one read from the start (a buffered read goes
// through a large file a piece at a time, copying each); false when it cannot all be read.
bool ReadWhole(QFile& file, QByteArray& out);

// `path` as the system reads a file's name: it ends at a NUL character, and what follows names
// no file. Qt refuses (with a warning) a name that holds one.
QString PathBeforeNul(const QString& path);

// Why `path` cannot be read as a user's file; empty when it can. For libraries that open the
// file by its name themselves.
QString UserFileRefusal(const QString& path);

} // namespace canterel::platform
