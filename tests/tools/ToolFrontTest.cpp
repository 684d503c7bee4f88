// canterel-tool is a light front: the commands that need no window run in it without loading a
// window library or the synthesizer, and every other command is run by canterel-tool-gui from the
// front's own folder, with the same arguments, output and exit status.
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
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), dir.filePath(QStringLiteral("ld")));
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
        ASSERT_TRUE(log.contains(QStringLiteral("libQt6Core"))) << "no loader log for "
                                                                 << arguments.first().toStdString();
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libfluidsynth"})
            EXPECT_FALSE(log.contains(QLatin1String(library)))
                << arguments.first().toStdString() << " loads " << library;
    }
}

TEST(ToolFront, NoOrAnUnknownCommandGetsTheUsageOfEveryCommand) {
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("nosuch")}}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: canterel-tool COMMAND [ARGS]\ncommands: "
                                                    "about cdg decode details edit")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral(" mediainfo midi ")));
    }
}

// A copy of the front in a folder of its own, with a stand-in for the second program on PATH
// (and, in the second case, next to it) that says how it was started.
TEST(ToolFront, HandsOverOnlyToTheProgramInItsOwnFolder) {
    QTemporaryDir folder;
    QTemporaryDir pathFolder;
    const QString copy = folder.filePath(QStringLiteral("canterel-tool"));
    ASSERT_TRUE(QFile::copy(Front, copy));
    const auto writeStandIn = [](const QString& path, const QByteArray& says) {
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"" + says + " $0 $*\"\nexit 7\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    writeStandIn(pathFolder.filePath(QStringLiteral("canterel-tool-gui")), "on PATH");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       pathFolder.path() + u':' + environment.value(QStringLiteral("PATH")));
    const QStringList arguments = {QStringLiteral("karaoke"), QStringLiteral("a b"),
                                   QStringLiteral("--at")};

    const ToolRun alone = RunProgram(copy, arguments, environment);
    EXPECT_EQ(alone.exitCode, 127);
    EXPECT_TRUE(alone.out.isEmpty()) << alone.out.toStdString();
    EXPECT_TRUE(alone.err.startsWith(QStringLiteral("canterel-tool: cannot start ") + folder.path() +
                                     QStringLiteral("/canterel-tool-gui: ")))
        << alone.err.toStdString();

    writeStandIn(folder.filePath(QStringLiteral("canterel-tool-gui")), "next to it");
    const ToolRun handed = RunProgram(copy, arguments, environment);
    EXPECT_EQ(handed.exitCode, 7);
    EXPECT_EQ(handed.out, QStringLiteral("next to it ") + folder.filePath(QStringLiteral("canterel-tool-gui")) +
                              QStringLiteral(" karaoke a b --at\n"));
}

} // namespace
