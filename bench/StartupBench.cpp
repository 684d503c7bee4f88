// Start-up speed: from starting the program (null audio device, offscreen) to its shown player
// window, and to a song playing in a 1920 x 1080 karaoke window when the program is started with
// it: every kind of song, each with real media (an MP3 and an Ogg song with LRC lyrics beside
// them, a KAR song with its own lyric events, a CD+G song); the goal is every kind under 150 ms.
// The window is shown and the song opened and started (a MIDI song's synthesizer made and
// playing) before the program's event loop starts; that loop paints the karaoke window's first
// frame and answers a hand-over waiting at the program's channel, in that order; so the time is
// taken at that answer, and with it the number of shared libraries the program has loaded
// ("libraries"; "synthesizer" is 1 when the MIDI synthesizer's library is among them) and the
// processor time all its threads have used ("cpu_ms", which a loaded machine changes less than
// the time on the clock). The settings folder is kept between runs, as on a user's machine after
// the first. CANTEREL_BENCH_PROGRAM names another build of the program to time in its place.
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "display/LyricWindowPosition.h"
#include "platform/shell/LocalChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace canterel;
using namespace std::chrono_literals;

namespace {

// A copy of a real song beside `companion` copied under the song's own name with `extension`
// (its lyrics, or its CD+G graphics).
QString SongWithCompanion(const QTemporaryDir& dir, const QString& song, const QString& companion,
                          const QString& extension) {
    const QFileInfo source(song);
    const QString copy = dir.filePath(QStringLiteral("song.") + source.suffix());
    const QString beside = dir.filePath(QStringLiteral("song.") + extension);
    if (!QFile::copy(song, copy)) return {};
    if (!companion.isEmpty() && !QFile::copy(companion, beside)) return {};
    return copy;
}

const QString Media = QStringLiteral(CANTEREL_TESTDATA);
const QString Lrc = Media + QStringLiteral("/lrc/meet-me-in-november.lrc");

enum class Song { None, Mp3WithLrc, OggWithLrc, Kar, Cdg };

QString SongFile(const QTemporaryDir& dir, Song kind) {
    switch (kind) {
    case Song::None:
        return {};
    case Song::Mp3WithLrc:
        return SongWithCompanion(dir, Media + QStringLiteral("/cdg/Weatherly - Danny Boy.mp3"), Lrc,
                                 QStringLiteral("lrc"));
    case Song::OggWithLrc:
        return SongWithCompanion(dir, Media + QStringLiteral("/ogg/multipage-setup.ogg"), Lrc,
                                 QStringLiteral("lrc"));
    case Song::Kar:
        return SongWithCompanion(dir, Media + QStringLiteral("/kar/Negra_Sombra.kar"), {}, {});
    case Song::Cdg:
        return SongWithCompanion(dir, Media + QStringLiteral("/cdg/Weatherly - Danny Boy.mp3"),
                                 Media + QStringLiteral("/cdg/Weatherly - Danny Boy.cdg"),
                                 QStringLiteral("cdg"));
    }
    return {};
}

// The shared libraries mapped into the process now, and whether the synthesizer's is one.
struct Libraries {
    int count = -1;
    bool synthesizer = false;
};

Libraries LoadedLibraries(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QSet<QByteArray> paths;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.indexOf(".so", slash) >= 0) paths.insert(line.mid(slash));
    }
    Libraries loaded{int(paths.size()), false};
    for (const QByteArray& path : paths)
        loaded.synthesizer = loaded.synthesizer || path.contains("libfluidsynth");
    return loaded;
}

// Milliseconds on a processor of every thread of the process so far.
double ProcessorMs(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly)) ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

void StartAndAnswer(benchmark::State& state, Song kind) {
    // The programs are killed, so their temporary folders are left: in `temporary`.
    QTemporaryDir config, data, runtime, temporary, media;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CANTEREL_CONFIG_DIR"), config.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Offscreen unless the platform is named (xcb under Xvfb: the window system's cost too).
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CANTEREL_AUDIO_DEVICE"), QStringLiteral("null"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString program = qEnvironmentVariableIsSet("CANTEREL_BENCH_PROGRAM")
                                ? qEnvironmentVariable("CANTEREL_BENCH_PROGRAM")
                                : QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/../bin/canterel");
    QStringList arguments;
    if (kind != Song::None) {
        const QString song = SongFile(media, kind);
        if (song.isEmpty()) {
            state.SkipWithError("the song could not be copied");
            return;
        }
        arguments << song;
        // The karaoke window stands at 1920 x 1080 (in twips, 15 a pixel).
        qputenv("CANTEREL_CONFIG_DIR", QFile::encodeName(config.path()));
        SetRegValue(ProgramKey, KaraokePositionValue, QStringLiteral("0,0,28800,16200"));
    }
    // No song is opened: the path handed over names no file.
    const QByteArray probe = HandOverData(runtime.filePath(QStringLiteral("none.mp3")));
    // A first start also registers the file type; the runs measured are later starts.
    Libraries loaded;
    double processorMs = 0;
    const auto startAndWait = [&](QProcess& process) {
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        if (!process.waitForStarted()) return -1.0;
        const QString channel = InstanceChannelName(process.processId());
        while (!platform::SendAndWait(channel, probe, 4, 2s))
            if (clock.elapsed() > 10000) return -1.0;
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        loaded = LoadedLibraries(process.processId());
        processorMs += ProcessorMs(process.processId());
        return seconds;
    };
    {
        QProcess first;
        startAndWait(first);
        first.kill();
        first.waitForFinished();
    }
    processorMs = 0;
    for (auto _ : state) {
        QProcess process;
        const double seconds = startAndWait(process);
        process.kill();
        process.waitForFinished();
        if (seconds < 0) {
            state.SkipWithError("the program did not start or did not answer");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["libraries"] = loaded.count;
    state.counters["synthesizer"] = loaded.synthesizer ? 1 : 0;
    state.counters["cpu_ms"] = benchmark::Counter(processorMs, benchmark::Counter::kAvgIterations);
}
void BM_StartToShownWindow(benchmark::State& state) {
    StartAndAnswer(state, Song::None);
}
void BM_StartToPlayingMp3WithLrcFullHd(benchmark::State& state) {
    StartAndAnswer(state, Song::Mp3WithLrc);
}
void BM_StartToPlayingOggWithLrcFullHd(benchmark::State& state) {
    StartAndAnswer(state, Song::OggWithLrc);
}
void BM_StartToPlayingKarSongFullHd(benchmark::State& state) {
    StartAndAnswer(state, Song::Kar);
}
void BM_StartToPlayingCdgSongFullHd(benchmark::State& state) {
    StartAndAnswer(state, Song::Cdg);
}
#define CANTEREL_START_BENCHMARK(name)                                                             \
    BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
CANTEREL_START_BENCHMARK(BM_StartToShownWindow);
CANTEREL_START_BENCHMARK(BM_StartToPlayingMp3WithLrcFullHd);
CANTEREL_START_BENCHMARK(BM_StartToPlayingOggWithLrcFullHd);
CANTEREL_START_BENCHMARK(BM_StartToPlayingKarSongFullHd);
CANTEREL_START_BENCHMARK(BM_StartToPlayingCdgSongFullHd);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
