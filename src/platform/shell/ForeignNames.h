#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace canterel::platform {

// Files whose names on disk are not UTF-8, as old collections have them (a Latin-1 "café.mp3"
// holds the byte E9). The system's file names are read as UTF-8, each byte that is not becoming
// U+FFFD: such a name reaches the program from the command line, the open dialog or a drop with
// U+FFFD in it, or from a playlist written in a code page as its letters, and neither gives the
// name on disk back to the system. The file cannot be opened by that name.

// A path as the playlist keeps it: the bytes it was read with, UTF-8 as its letters and each byte
// that is not UTF-8 as the lone surrogate U+DC00 + the byte (U+DC80 to U+DCFF, which no UTF-8
// text holds). Such a path gives its bytes back whole (PathBytes), so a row names the very file
// it was read as, also beside a name that reads alike (caf\xE8, caf\xE9), and is looked up by one
// stat. A path of valid UTF-8 is its plain text.
QString PathOfBytes(QByteArrayView bytes);

// The bytes of a path kept by PathOfBytes (any other text as UTF-8).
QByteArray PathBytes(QStringView path);

// Whether the path keeps bytes that are not UTF-8.
bool KeepsForeignBytes(QStringView path);

// The path as the system's names read and as the user sees it: each kept byte that is not UTF-8
// as U+FFFD. A path without such bytes as it is.
QString ShownPath(const QString& path);

// Why `path` opens no file, when the cause is that a name on disk is not UTF-8: the name on disk
// and what to do. Empty otherwise, and for a path that names a file. A path that keeps its bytes
// is looked up by them (one stat), and so is `nameOnDisk` (the name's bytes as a list file held
// them); a name that holds U+FFFD, the mark of bytes the system's names lost, is looked for in
// its folder among the names that read as it.
QString ForeignNameRefusal(const QString& path, const QByteArray& nameOnDisk = QByteArray());

// The bytes of the file on disk that `path` stands for when a name there is not UTF-8 (looked for
// as ForeignNameRefusal does): its folder as the system names it, "/" and the name on disk.
// Empty otherwise, and for a path that names a file.
QByteArray ForeignNameOnDisk(const QString& path, const QByteArray& nameOnDisk = QByteArray());

// Whether the path whose bytes are `path` (as the system names it, UTF-8 or not) names an entry.
bool IsEntryOnDisk(const QByteArray& path);

// Whether the path whose bytes are `path` names a regular file (a link followed).
bool IsRegularFileOnDisk(const QByteArray& path);

} // namespace canterel::platform
