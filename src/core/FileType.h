#pragma once

#include <QString>

namespace canterel {

// The MIME type the desktop knows lyrics files by.
inline const QString LyricsMimeType = QStringLiteral("text/x-canterel-lyrics");

// Makes a file type known as the program's, once: in the registry store's HKEY_CLASSES_ROOT
// (the extension's key and the program's open command) unless the extension already has a
// "Content Type", and to the desktop (a MIME type and a desktop entry in the user's data
// folder) unless they exist already. Failures are ignored: the association is then missing.
void RegisterFileType(const QString& extension, const QString& description);

// The command that opens a file with the program: its path and the file, each quoted.
QString OpenCommand(const QString& program);

} // namespace canterel
