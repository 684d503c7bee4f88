// The real program ended by a signal while it opens a song: the end does not wait for the
// opening. A MIDI song whose lyrics only the outside converter can give is opened at the start,
// and the converter is held stopped, so that the opening cannot end before the converter's time
// limit; the signal then ends the program as its close button does, and the converter with it.
// The end takes about as long as the end of the program with a song that opens at once, measured
// in the same run.
#include "ProcessorTime.h"
#include "ProgramEnvironment.h"
#include "engine/SilentWav.h"
#include "midi/MidiFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using namespace test::midi;

// What the converter may take before the program gives up on it (SingleTrackConverter).
constexpr auto ConverterTimeLimit = 10s;

QByteArray procFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The processes `pid`'s threads started.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& child : procFile(tasks + '/' + task + QStringLiteral("/children")).split(' '))
            if (child.trimmed().toLongLong() > 0) children.append(child.trimmed().toLongLong());
    return children;
}

QByteArray commandOf(qint64 pid) {
    return procFile(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed();
}

// The state letter of /proc/PID/stat ('T' for stopped); 0 when the process is gone.
char stateOf(qint64 pid) {
    const QByteArray stat = procFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype after = stat.lastIndexOf(')');
    return after < 0 || after + 2 >= stat.size() ? 0 : stat[after + 2];
}

// A format 0 song of many lyric events: the player's own reader takes lyrics only from a
// format 1 song's tracks, so its lyrics wait for the converter's copy, which takes a while.
QByteArray songForTheConverter() {
    QByteArray track = meta(0, 0x03, "Words");
    track.reserve(300'000 * 7);
    for (int i = 0; i < 300'000; ++i)
        track += lyric(i % 8 == 0 ? 480 : 10, i % 8 == 0 ? "/la" : "la");
    return file(0, 480, {track + endOfTrack()});
}

void startProgram(QProcess& program, const QString& song, const QString& temporary) {
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("TMPDIR"), temporary);
    program.setProcessEnvironment(variables);
    program.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), {song});
    ASSERT_TRUE(program.waitForStarted());
}

// The milliseconds from an end signal to the end of the program; nothing when it did not end.
std::optional<qint64> endBySignal(QProcess& program) {
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    if (::kill(pid_t(program.processId()), SIGTERM) != 0 || !program.waitForFinished(120'000))
        return std::nullopt;
    return sinceSignal.elapsed();
}

TEST(OpeningEnd, AnEndSignalWhileTheConverterRunsEndsTheProgramAndTheConverter) {
    const test::ProgramEnvironment environment;
    QTemporaryDir songs, temporary;
    ASSERT_TRUE(songs.isValid() && temporary.isValid());
    const QString song = save(songs.filePath(QStringLiteral("converted.kar")), songForTheConverter());

    // The same end with a song that opens at once, its start over: what the end is measured
    // against.
    qint64 plainMs = 0;
    {
        const QString plain = songs.filePath(QStringLiteral("plain.wav"));
        ASSERT_TRUE(test::WriteSilentWav(plain, 30));
        QProcess program;
        ASSERT_NO_FATAL_FAILURE(startProgram(program, plain, temporary.path()));
        const qint64 pid = program.processId();
        QElapsedTimer started;
        started.start();
        while (!test::Rests(pid, 1s) && started.elapsed() < 300'000) {
        }
        const std::optional<qint64> ended = endBySignal(program);
        ASSERT_TRUE(ended) << "the program with a plain song did not end";
        EXPECT_EQ(program.exitCode(), 0);
        plainMs = *ended;
    }

    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgram(program, song, temporary.path()));
    const qint64 pid = program.processId();

    // The converter is stopped as soon as it runs (looked for often: it may take well under a
    // second); the opening then waits for it.
    qint64 converter = 0;
    QElapsedTimer looking;
    looking.start();
    while (converter == 0 && program.state() != QProcess::NotRunning && looking.elapsed() < 120'000) {
        for (const qint64 child : childrenOf(pid))
            if (commandOf(child) == "canterel-m2k" && ::kill(pid_t(child), SIGSTOP) == 0) converter = child;
        if (converter == 0) QThread::usleep(500);
    }
    ASSERT_NE(converter, 0) << "the program never ran its converter";
    QElapsedTimer sinceFound; // the converter's time began a little before
    sinceFound.start();
    while (stateOf(converter) != 'T' && stateOf(converter) != 'Z' && stateOf(converter) != 0)
        QThread::usleep(500);
    ASSERT_EQ(stateOf(converter), 'T') << "the converter ended before it was held";

    // At most what is left of the converter's time when the signal comes: an end that waited for
    // the opening would take about that much longer than the plain end.
    const qint64 leftMs = std::chrono::milliseconds(ConverterTimeLimit).count() - sinceFound.elapsed();
    const std::optional<qint64> ended = endBySignal(program);
    ASSERT_TRUE(ended) << "the program did not end";
    std::printf("ended %lld ms after the signal, %lld ms of the converter's time left; the end "
                "with a plain song %lld ms\n",
                *ended, leftMs, plainMs);

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The opening could not have ended before the converter's time limit: the end did not wait
    // for it.
    EXPECT_LT(*ended - plainMs, leftMs / 2) << "the end waited for the opening";
    // Killed by the program, not left stopped behind it.
    const bool gone = ::kill(pid_t(converter), 0) != 0 || stateOf(converter) == 'Z';
    EXPECT_TRUE(gone) << "the converter was left behind";
    if (!gone) ::kill(pid_t(converter), SIGKILL);
    EXPECT_EQ(QDir(temporary.path()).entryList({QStringLiteral("canterel-tmp-*")}, QDir::Dirs | QDir::Hidden),
              QStringList());
}

} // namespace
} // namespace canterel
