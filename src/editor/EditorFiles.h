#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>
#include <optional>

class QWidget;

namespace canterel {

class cFileDialog;

// The lyrics editor's file commands. Each shows its file dialog through `dialog`, the editor's
// one file dialog (it keeps the last folder and name), owned by `owner`; a cancelled dialog
// changes nothing. Files are written to a temporary file renamed over the target; a failure is
// shown naming the file and the reason.

// Save lyrics as: the lyrics block of `syllables` as the whole of a ".lrs" file. The name
// proposed follows `statusPath`, the path in the editor's status bar. True when it was written.
bool SaveLyricsFile(const SyllableArray& syllables, const QString& statusPath, cFileDialog& dialog,
                    QWidget* owner);

// Open lyrics: a ".lrs" file into EditSyllables. Its path when it was read; empty otherwise,
// EditSyllables then unchanged.
QString OpenLyricsFile(cFileDialog& dialog, QWidget* owner);

// Open text: the text of a ".txt" file, for the free-text box; nothing when none was read.
std::optional<QString> OpenTextFile(cFileDialog& dialog, QWidget* owner);

// Save text: the free text and a CR LF as a ".txt" file. True when it was written.
bool SaveTextFile(const QString& text, const QString& statusPath, cFileDialog& dialog,
                  QWidget* owner);

// Export lyrics: an LRC file (the time tags chosen in the export dialog) or a KOK file, named
// after the open song by default.
void ExportLrc(const SyllableArray& syllables, cFileDialog& dialog, QWidget* owner);
void ExportKok(const SyllableArray& syllables, cFileDialog& dialog, QWidget* owner);

// Shows the open or save dialog in the current folder; the chosen path, empty when cancelled.
enum class FileChoice { Open, Save };
QString ChooseFile(cFileDialog& dialog, QWidget* owner, FileChoice choice, const QString& title,
                   const QString& filter);

// The text as a file: encoded as lyrics text, through a temporary file renamed over `path`.
// False, with the failure shown, when it could not be written.
bool WriteTextFile(const QString& path, const QString& text, QWidget* owner);

} // namespace canterel
