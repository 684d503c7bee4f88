// canterel-tool hands each command to a program from its own folder, with the same arguments,
// output and exit status: the commands that need no window to one that loads no window library
// nor the synthesizer, every other command to canterel-tool-gui.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using canterel::test::RunTool;
using canterel::test::testData;
using canterel::test::ToolRun;

const QString Front = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");

// Does for a chosen program and environment what RunTool does for the built front. A program that
// cannot start or runs past 120 seconds gives the default ToolRun, whose exitCode of -1 is no
// ordinary exit status.
ToolRun RunProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The shared libraries the loader opened for one run, from its own log.
QString LoadedLibraries(const QStringList& arguments) {
    // The folder and its logs are deleted on return, so their text has to be copied into a string
    // first.
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    // The loader takes this value as a prefix and adds a process id, giving names such as ld.1234.
    // That is why the whole folder is read below instead of one known file.
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), dir.filePath(QStringLiteral("ld")));
    // The result is dropped, so a failed command goes unnoticed here. Callers first look for a
    // library that must be in the log before they rely on another being absent.
    RunProgram(Front, arguments, environment);
    QString log;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) log += QString::fromUtf8(file.readAll());
    }
    return log;
}

TEST(ToolFront, WindowlessCommandsLoadNoWindowLibraryNorSynthesizer) {
    const QString mp3 = testData(QStringLiteral("mp3/xing.mp3"));
    const QString playlist = testData(QStringLiteral("playlists/BassDrive.pls"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    CANTEREL_REQUIRE_TESTDATA(playlist);
    const QList<QStringList> runs = {
        {QStringLiteral("mediainfo"), mp3},
        {QStringLiteral("decode"), mp3, QStringLiteral("--scan")},
        {QStringLiteral("time"), QStringLiteral("61")},
        {QStringLiteral("lang"), QStringLiteral("1")},
        {QStringLiteral("reg")},
        {QStringLiteral("playlist"), playlist},
    };
    for (const QStringList& arguments : runs) {
        const QString log = LoadedLibraries(arguments);
        // An empty log would pass every absence check below, so a library that has to be there
        // proves first that logging worked.
        ASSERT_TRUE(log.contains(QStringLiteral("libQt6Core")))
            << "no loader log for " << arguments.first().toStdString();
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libfluidsynth"})
            EXPECT_FALSE(log.contains(QLatin1String(library)))
                << arguments.first().toStdString() << " loads " << library;
    }
}

// The program links no synthesizer: its library (with its own forty) loads when a MIDI song is
// opened, not for an audio song.
TEST(ToolFront, TheSynthesizerLoadsOnlyForAMidiSong) {
    const QString wav = testData(QStringLiteral("wav/question.wav"));
    const QString kar = testData(QStringLiteral("kar/twinkle.kar"));
    CANTEREL_REQUIRE_TESTDATA(wav);
    CANTEREL_REQUIRE_TESTDATA(kar);
    QTemporaryDir dir;
    const QString frame = dir.filePath(QStringLiteral("frame.png"));
    const auto karaoke = [&](const QString& song) {
        return LoadedLibraries({QStringLiteral("karaoke"), song, QStringLiteral("--at"),
                                QStringLiteral("0.5"), frame});
    };
    const QString audio = karaoke(wav);
    // The widget library shows that the log covers the program with windows and not just the front
    // that started it.
    ASSERT_TRUE(audio.contains(QStringLiteral("libQt6Widgets"))) << "no loader log";
    EXPECT_FALSE(audio.contains(QStringLiteral("libfluidsynth")));
    // This also backs the check above: it shows that the synthesizer does appear in a log under
    // this name once it is loaded.
    EXPECT_TRUE(karaoke(kar).contains(QStringLiteral("libfluidsynth")));
}

TEST(ToolFront, NoOrAnUnknownCommandGetsTheUsageOfEveryCommand) {
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("nosuch")}}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("usage: canterel-tool COMMAND [ARGS]\ncommands: "
                                            "about cdg decode details edit")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral(" mediainfo midi ")));
    }
}

// A copy of the front in a folder of its own, with stand-ins for the programs it hands over to on
// PATH (and, in the second part, next to it) that say how they were started, one argument a line.
TEST(ToolFront, HandsOverOnlyToTheProgramsInItsOwnFolder) {
    QTemporaryDir folder;
    QTemporaryDir pathFolder;
    const QString copy = folder.filePath(QStringLiteral("canterel-tool"));
    ASSERT_TRUE(QFile::copy(Front, copy));
    const auto writeStandIn = [](const QString& path, const QByteArray& says) {
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Prints its label, then $0, the path it was started by, then the arguments; quoting "$@"
        // keeps an argument with a space on one line. Status 7 differs from the 127 expected when
        // nothing can be started.
        script.write("#!/bin/sh\necho \"" + says +
                     "\"\necho \"$0\"\nfor a in \"$@\"; do echo \"$a\"; done\nexit 7\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The argument with a space shows that arguments reach the program unsplit. The last case has
    // no command at all and still expects the program with windows.
    const struct {
        QStringList arguments;
        QString program;
    } cases[] = {
        {{QStringLiteral("karaoke"), QStringLiteral("a b"), QStringLiteral("--at")},
         QStringLiteral("canterel-tool-gui")},
        {{QStringLiteral("mediainfo"), QStringLiteral("x.mp3")},
         QStringLiteral("canterel-tool-windowless")},
        {{}, QStringLiteral("canterel-tool-gui")},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       pathFolder.path() + u':' + environment.value(QStringLiteral("PATH")));
    for (const auto& c : cases) {
        writeStandIn(pathFolder.filePath(c.program), "on PATH");
        const ToolRun alone = RunProgram(copy, c.arguments, environment);
        EXPECT_EQ(alone.exitCode, 127);
        EXPECT_TRUE(alone.out.isEmpty()) << alone.out.toStdString();
        EXPECT_TRUE(alone.err.startsWith(QStringLiteral("canterel-tool: cannot start ") +
                                         folder.filePath(c.program) + QStringLiteral(": ")))
            << alone.err.toStdString();
    }
    for (const auto& c : cases) {
        writeStandIn(folder.filePath(c.program), "next to it");
        const ToolRun handed = RunProgram(copy, c.arguments, environment);
        EXPECT_EQ(handed.exitCode, 7);
        // For the first case this makes five lines: the label, the full path of canterel-tool-gui,
        // karaoke, a b and --at. Without arguments just the first two remain.
        const QStringList said =
            QStringList{QStringLiteral("next to it"), folder.filePath(c.program)} + c.arguments;
        EXPECT_EQ(handed.out.toStdString(), (said.join(u'\n') + u'\n').toStdString());
    }
}

} // namespace
