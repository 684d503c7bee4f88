#pragma once

#include <QByteArray>
#include <QString>

namespace canterel::platform {

// Files whose names on disk are not UTF-8, as old collections have them (a Latin-1 "café.mp3"
// holds the byte E9). The system's file names are read as UTF-8, each byte that is not becoming
// U+FFFD: such a name reaches the program from the command line, the open dialog or a drop with
// U+FFFD in it, or from a playlist written in a code page as its letters, and neither gives the
// name on disk back to the system. The file cannot be opened by that name.

// Why `path` opens no file, when the cause is that its name on disk is not UTF-8: the name on
// disk and what to do. Empty otherwise, and for a path that names a file. The name on disk is
// looked for in the path's folder among the names that read as the path's name, and, when
// `nameOnDisk` is given (the name's bytes as a list file held them), by those bytes.
QString ForeignNameRefusal(const QString& path, const QByteArray& nameOnDisk = QByteArray());

// The bytes of the file on disk that `path` stands for when its name there is not UTF-8 (looked
// for as ForeignNameRefusal does): its folder as the system names it, "/" and the name on disk.
// Empty otherwise, and for a path that names a file.
QByteArray ForeignNameOnDisk(const QString& path, const QByteArray& nameOnDisk = QByteArray());

// Whether the path whose bytes are `path` (as the system names it, UTF-8 or not) names an entry.
bool IsEntryOnDisk(const QByteArray& path);

} // namespace canterel::platform
