#pragma once

#include <QString>

class QWidget;

namespace canterel {

// Whether the player, playlist and controls windows dock and snap (set by Main).
extern bool HookWindows;
// The user interface's font, chosen at start-up among the installed ones.
extern QString UiFontName;
// The user interface's character set: 238 (Central European) for Polish, else 0.
extern qint32 UiCharset;
// Where the MIDI player puts its temporary copy of a song; the private temporary folder.
extern QString TempMidiPath;

// The first of "Tahoma" and "Arial" that is installed, else "MS Sans Serif".
QString ChooseUiFont();

// Gives every control of `window` the user interface's font.
void ApplyFormFont(QWidget* window);

// The program's command line: the arguments after the program's name (and the toolkit's own
// options), joined by blanks, so a path split by an unquoted open command comes back whole.
QString ProgramCommandLine();

// Ends start-up of an instance that is not to run (another one runs): the player window goes and
// no setting is written back.
void AbandonStartUp();

} // namespace canterel
