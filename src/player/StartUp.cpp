#include "player/StartUp.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/SingleInstance.h"
#include "core/FontChoice.h"
#include "ui/Forms.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "settings/UnreadSettings.h"
#include "player/Player.h"
#include "engine/MidiPlayer.h"
#include "lyrics/IsMidiFile.h"
#include "platform/shell/WholePath.h"

#include <QApplication>
#include <QWidget>

namespace canterel {

bool HookWindows = false;
QString UiFontName;
qint32 UiCharset = 0;
QString TempMidiPath;

QString ChooseUiFont() {
    for (const char* name : {"Tahoma", "Arial"})
        if (FontExists(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QStringLiteral("MS Sans Serif");
}

// A name the machine lacks (as "MS Sans Serif" on most) gives way to the desktop's own font: the
// face matched for a missing name can be anything, a dingbat face as well.
void ApplyFormFont(QWidget* window) {
    const QString family = FontInFamily(window->font(), {UiFontName}).family();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QFont font = control->font();
        font.setFamily(family);
        control->setFont(font);
    }
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool options = true;
    for (const QString& argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            line.help = true;
        } else if (options && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            if (line.unknownOption.isEmpty()) line.unknownOption = argument;
        } else {
            line.files << argument;
        }
    }
    return line;
}

QString CommandLineUsage() {
    return QStringLiteral("Usage: canterel [OPTION]... [FILE]...\n"
                          "Opens and plays the first FILE (a song, lyrics or CD+G file) and adds\n"
                          "the others to the playlist.\n"
                          "\n"
                          "  -h, --help  print this help and exit\n");
}

void PrepareFirstSong(const QStringList& files) {
    if (IsMidiFile(files.value(0))) MidiPlayer::PrepareSynthesizer(files.value(0));
}

QStringList ProgramFiles() {
    QStringList files = ParseCommandLine(QCoreApplication::arguments().mid(1)).files;
    // Made whole now: the files after the first join the list only once the saved list is in,
    // and an add meanwhile changes the current folder.
    for (QString& file : files)
        if (NamesFile(file)) file = platform::WholePath(file);
    return files;
}

void TellUnreadSettings(QWidget* owner) {
    const QString report = UnreadSettingsReport();
    if (!report.isEmpty())
        CurrentDialogs().messageBox(owner, AppName, report, MessageIcon::Exclamation,
                                    MessageButtons::Ok);
}

void AbandonStartUp() {
    unload<Player>();
    if (Theme) Theme->DiscardChanges();
    Theme.reset();
}

} // namespace canterel
