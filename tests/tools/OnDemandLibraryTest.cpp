// The libraries loaded only when a feature first needs it (WAV files, the tempo and key change):
// where one cannot be loaded, or lacks a function, the feature fails with the reason told, and
// nothing crashes.
#include "support/TestData.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString toolProgram = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");

// Each row points one environment variable at a library that fails. The two ways of failing are
// kept apart: a path under /nonexistent cannot be loaded at all, while libm.so.6 loads but lacks
// sf_open, so the reason told must name the missing function instead.
TEST(OnDemandLibrary, AMissingLibraryFailsItsFeatureWithTheReason) {
    const QString wav = canterel::test::testData("wav/question.wav");
    const QString mp3 = canterel::test::testData("mp3/xing.mp3");
    CANTEREL_REQUIRE_TESTDATA(wav);
    CANTEREL_REQUIRE_TESTDATA(mp3);
    QTemporaryDir folder;
    const QString out = folder.filePath("out.wav");
    const struct {
        const char* variable;
        const char* library;
        QStringList arguments;
        QString told;
    } cases[] = {
        {"CANTEREL_SNDFILE_LIBRARY", "/nonexistent/libsndfile.so.1", {"decode", wav},
         "canterel: WAV files cannot be played: the library /nonexistent/libsndfile.so.1 cannot "
         "be loaded"},
        {"CANTEREL_SNDFILE_LIBRARY", "libm.so.6", {"decode", wav},
         "canterel: WAV files cannot be played: the library libm.so.6 has no sf_open"},
        {"CANTEREL_RUBBERBAND_LIBRARY", "/nonexistent/librubberband.so.2",
         {"render", mp3, out, "--pitch", "2"},
         "canterel: the tempo and key cannot change: the library "
         "/nonexistent/librubberband.so.2 cannot be loaded"},
        {"CANTEREL_RUBBERBAND_LIBRARY", "/nonexistent/librubberband.so.2",
         {"render", mp3, out, "--tempo", "90"},
         "canterel: the tempo and key cannot change: the library "
         "/nonexistent/librubberband.so.2 cannot be loaded"},
    };
    for (const auto& c : cases) {
        // A fresh copy of the system environment for each row keeps one row's override from
        // reaching the next, and the test's own process is never changed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(c.variable, c.library);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(toolProgram, c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000)) << c.library;
        // The exit code means something only after a normal exit, so a crash has to be ruled out
        // before a nonzero code can count as a refusal.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.library;
        EXPECT_NE(process.exitCode(), 0) << c.arguments.join(' ').toStdString();
        // Only the reason has to be present, so other lines on stderr do not fail the row.
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(c.told))
            << c.told.toStdString();
    }
    // The song itself plays as it is without the tempo and key's library.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The same override as in the last two rows, but render now gets neither --pitch nor --tempo,
    // so it must succeed.
    environment.insert("CANTEREL_RUBBERBAND_LIBRARY", "/nonexistent/librubberband.so.2");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(toolProgram, {"render", mp3, out});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

} // namespace
