#pragma once

#include <QString>

// Making a file type and the program that opens it known to the desktop, through the
// freedesktop.org shared MIME database and a desktop entry in the user's data folder.
namespace canterel::platform {

struct MimeTypeEntry {
    QString fileName; // of the package file under mime/packages, e.g. "canterel.xml"
    QString type;     // e.g. "text/x-canterel-lyrics"
    QString comment;
    QString glob; // e.g. "*.lrs"
};

struct DesktopEntry {
    QString fileName; // under applications, e.g. "canterel.desktop"
    QString name;
    QString program; // the executable's full path
    QString mimeType;
};

// Writes the MIME package into the user's data folder unless a package of that file name exists
// in any data folder, then updates the user's MIME database. True when it was written.
bool InstallMimeType(const MimeTypeEntry& entry);

// Writes the desktop entry into the user's data folder unless an entry of that file name exists
// in any data folder. Its command opens one file: the program and "%f", the program quoted.
// True when it was written.
bool InstallDesktopEntry(const DesktopEntry& entry);

// One argument of a desktop entry's command line, quoted as the desktop entry rules ask.
QString DesktopExecArgument(const QString& argument);

} // namespace canterel::platform
