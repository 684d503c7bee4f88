// The program's own options: --help answers with the usage, an unknown option is refused.
#include "ProgramEnvironment.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Runs the built program once for each row of a table and checks its exit code, the stream that
// carries the usage and, for a refusal, that the message names the option. The exit code stays -1
// unless the program ends normally.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

ProgramRun runProgram(const QStringList& arguments) {
    test::ProgramEnvironment environment;
    QProcess program;
    program.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), arguments);
    ProgramRun run;
    // Also false when the program could not be started: the run then keeps -1 and empty texts,
    // which no row expects, so the case fails after a minute at most instead of hanging.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

TEST(CommandLineTest, HelpPrintsTheUsageAndAnUnknownOptionIsRefusedWithIt) {
    const struct {
        QStringList arguments;
        int exitCode;
        bool onStandardOutput;
    } cases[] = {
        {{"--help"}, 0, true},
        {{"-h", "song.mp3"}, 0, true},
        {{"--bogus"}, 2, false},
        {{"song.mp3", "-q"}, 2, false},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runProgram(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << label;
        const QString& usage = c.onStandardOutput ? run.out : run.err;
        EXPECT_TRUE(usage.contains(QStringLiteral("Usage: canterel"))) << label;
        if (!c.onStandardOutput) {
            // A refused option must stand last in its row: of "song.mp3 -q", "-q" is looked for.
            EXPECT_TRUE(run.err.contains(c.arguments.last())) << label;
        }
    }
}

} // namespace
} // namespace canterel
