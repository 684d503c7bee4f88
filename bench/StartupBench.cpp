// Start-up speed: from starting the program (null audio device, offscreen) to its shown player
// window, and to a song playing in a 1920 x 1080 karaoke window when the program is started with
// it: an audio song with LRC lyrics, and a KAR song (goal: every kind under 150 ms). The window is
// shown and the song is opened and started just before the program's event loop starts, and the
// first thing that loop does is answer a hand-over waiting at the program's channel; so the time
// is taken at that answer, and with it the number of shared libraries the program has loaded
// ("libraries"; "synthesizer" is 1 when the MIDI synthesizer's library is among them). The
// settings folder is kept between runs, as on a user's machine after the first.
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "display/LyricWindowPosition.h"
#include "platform/shell/LocalChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace canterel;
using namespace std::chrono_literals;

namespace {

// A song of ten seconds (a quiet tone) with a real song's LRC lyrics beside it.
QString SongWithLyrics(const QTemporaryDir& dir) {
    constexpr int Rate = 44100, Seconds = 10;
    QByteArray pcm(Rate * Seconds * 4, '\0');
    auto* samples = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < Rate * Seconds; ++i)
        samples[2 * i] = samples[2 * i + 1] = qint16(1000 * std::sin(i * 0.0314));
    QByteArray wav("RIFF");
    const auto add32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto add16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    add32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    add32(16);
    add16(1);
    add16(2);
    add32(Rate);
    add32(Rate * 4);
    add16(4);
    add16(16);
    wav.append("data");
    add32(quint32(pcm.size()));
    wav.append(pcm);
    QFile song(dir.filePath(QStringLiteral("song.wav")));
    if (!song.open(QIODevice::WriteOnly) || song.write(wav) != wav.size()) return {};
    song.close();
    QFile::copy(QStringLiteral(CANTEREL_TESTDATA "/lrc/meet-me-in-november.lrc"),
                dir.filePath(QStringLiteral("song.lrc")));
    return song.fileName();
}

// A real KAR song (its own lyric events).
QString KarSong(const QTemporaryDir& dir) {
    const QString song = dir.filePath(QStringLiteral("song.kar"));
    return QFile::copy(QStringLiteral(CANTEREL_TESTDATA "/kar/Negra_Sombra.kar"), song) ? song
                                                                                        : QString();
}

enum class Song { None, AudioWithLrc, Kar };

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
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/canterel");
    QStringList arguments;
    if (kind != Song::None) {
        arguments << (kind == Song::Kar ? KarSong(media) : SongWithLyrics(media));
        // The karaoke window stands at 1920 x 1080 (in twips, 15 a pixel).
        qputenv("CANTEREL_CONFIG_DIR", QFile::encodeName(config.path()));
        SetRegValue(ProgramKey, KaraokePositionValue, QStringLiteral("0,0,28800,16200"));
    }
    // No song is opened: the path handed over names no file.
    const QByteArray probe = HandOverData(runtime.filePath(QStringLiteral("none.mp3")));
    // A first start also registers the file type; the runs measured are later starts.
    Libraries loaded;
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
        return seconds;
    };
    {
        QProcess first;
        startAndWait(first);
        first.kill();
        first.waitForFinished();
    }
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
}
void BM_StartToShownWindow(benchmark::State& state) {
    StartAndAnswer(state, Song::None);
}
BENCHMARK(BM_StartToShownWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_StartToPlayingSongFullHd(benchmark::State& state) {
    StartAndAnswer(state, Song::AudioWithLrc);
}
BENCHMARK(BM_StartToPlayingSongFullHd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_StartToPlayingKarSongFullHd(benchmark::State& state) {
    StartAndAnswer(state, Song::Kar);
}
BENCHMARK(BM_StartToPlayingKarSongFullHd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
