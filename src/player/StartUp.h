#pragma once

#include <QString>
#include <QStringList>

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

// What the command line asks for. Every argument is one file; "--" ends the options, so that a
// file named with a leading "-" can follow it.
struct CommandLine {
    QStringList files;
    bool help = false;     // "--help" or "-h"
    QString unknownOption; // the first option the program does not know; "" when none
};
CommandLine ParseCommandLine(const QStringList& arguments);

// The short usage that --help prints and an unknown option is refused with.
QString CommandLineUsage();

// Starts, on threads of their own, what the first of the files the program starts with will need
// and takes long to make, so that it is ready when the windows are: a MIDI song's synthesizer.
void PrepareFirstSong(const QStringList& files);

// The files named on the program's command line (after the toolkit has taken its own options),
// each made whole against the folder the program was started in; "%1" stays as it is.
QStringList ProgramFiles();

// Tells the user, in one box over `owner`, of the settings files that were there but were not
// read: the program runs on its defaults. Nothing when every one was read.
void TellUnreadSettings(QWidget* owner);

// Ends start-up of an instance that is not to run (another one runs): the player window goes and
// no setting is written back.
void AbandonStartUp();

} // namespace canterel
