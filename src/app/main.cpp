// Canterel's entry point.
#include "HoldBeforeWindows.h"
#include "core/ErrorReport.h"
#include "core/FileType.h"
#include "core/FontChoice.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "player/StartUp.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "player/OnTopWindows.h"
#include "player/Player.h"
#include "player/SessionEnd.h"
#include "platform/memory/HeapAhead.h"
#include "platform/shell/EndSignals.h"
#include "platform/text/FontConfigLoad.h"

#include <QApplication>
#include <QSessionManager>
#include <QStringList>
#include <csignal>
#include <cstddef>
#include <cstdio>

namespace canterel {

// The start of the program: the settings, the mixer, the language, the start-up globals, the
// file type, then the player window's load and show; an end signal before the player's load
// ends it there.
void Main() {
    // An end asked before the windows stops the start where it is: nothing was shown, and the
    // settings and the saved list are left as they were.
    if (EndAsked()) return;
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Save, FreshMixerTone());
    FollowOnTop(*Theme);
    HookWindows = true;
    AppName = QStringLiteral("Canterel");
    VolumeMixer = std::make_unique<clsVolume>();
    LoadLanguage();
    TempMidiPath = GetTempDir() + QStringLiteral("/ctr.mid");
    RegisterFileType(QStringLiteral(".lrs"), QStringLiteral("Canterel file"));
    UiCharset = PolishUI ? 238 : 0;
    // The first user of fonts, so it waits for the font configuration's load; the windows measure
    // their texts from their making on.
    UiFontName = ChooseUiFont();
    if (EndAsked() || !form<Player>().Load()) {
        AbandonStartUp();
        return;
    }
    // The X server may go while a box of the start waits (the settings not read, the song named),
    // as well as later: the session is kept from here on.
    KeepSessionAtForeignExit();
    form<Player>().FormShow();
}

} // namespace canterel

namespace {

// The arguments as given, before the toolkit takes its own options out.
QStringList givenArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // A write to a peer that has gone (the X server at the end of a session, a closed pipe) fails
    // with EPIPE instead of killing the program: the library's own error path then runs, and the
    // toolkit's exit on a lost display keeps the session (KeepSessionAtForeignExit). A program
    // started from here gets the default back (QProcess resets it).
    std::signal(SIGPIPE, SIG_IGN);
    // An end signal that comes while the program starts waits until the program can take it.
    canterel::platform::HoldEndSignals();
    // Help needs no display, so it is answered before the toolkit starts.
    const canterel::CommandLine given = canterel::ParseCommandLine(givenArguments(argc, argv));
    if (given.help) {
        std::fputs(qPrintable(canterel::CommandLineUsage()), stdout);
        return 0;
    }
    // Begun before the toolkit starts, which takes as long as the font configuration's load.
    canterel::platform::BeginFontConfigLoad();
    // The start's own allocations on this thread, some 3 MB, would each first touch a fresh page
    // (a fault each: 600-700 of them); its heap made ahead in huge pages spares it most. What is
    // kept around that memory is never touched and goes at the end.
    canterel::platform::memory::HeapAhead startHeap(std::size_t(4) << 20);
    startHeap.Release();
    QApplication app(argc, argv);
    // A MIDI song's synthesizer takes longer to make than the windows do, so it is begun at once:
    // after the toolkit's start, whose plugin loads would otherwise wait at the loader's lock for
    // the synthesizer's forty libraries.
    if (given.unknownOption.isEmpty()) canterel::PrepareFirstSong(given.files);
    QApplication::setApplicationName(QStringLiteral("Canterel"));
    // The user sees Qt's own dialogs until an end signal comes.
    canterel::SessionDialogs dialogs;
    const canterel::ScopedDialogs shown(dialogs);
    const canterel::CommandLine line = canterel::ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (!line.unknownOption.isEmpty()) {
        std::fputs(qPrintable(QStringLiteral("canterel: unknown option '%1'\n").arg(line.unknownOption) +
                              canterel::CommandLineUsage()),
                   stderr);
        return 2;
    }
    const canterel::FontListAhead fonts;
    // A log-out, a shutdown or kill ends the program as its close button does; a session
    // manager's save request saves what the end would.
    const canterel::platform::EndSignals endSignals;
    QObject::connect(&endSignals, &canterel::platform::EndSignals::endRequested, &app,
                     [] { canterel::EndOnSignal(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { canterel::SaveSession(); });
    canterel::HoldBeforeWindowsForTests();
    canterel::Main();
    if (canterel::isLoaded<canterel::Player>() && !canterel::EndAsked()) {
        // The process ends when its last window, the player, is unloaded.
        QObject::connect(&canterel::form<canterel::Player>(), &QObject::destroyed, &app,
                         &QCoreApplication::quit);
        canterel::RunProgramLoop();
    }
    canterel::EndOnceUnwound();
    return 0;
}
