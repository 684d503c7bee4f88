// Start-up speed: from starting the program (null audio device, offscreen) to its shown player
// window. The window is shown just before the program's event loop starts, and the first thing
// that loop does is answer a hand-over waiting at the program's channel; so the time is taken at
// that answer. The settings folder is kept between runs, as on a user's machine after the first.
#include "core/SingleInstance.h"
#include "platform/shell/LocalChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace canterel;
using namespace std::chrono_literals;

namespace {

void BM_StartToShownWindow(benchmark::State& state) {
    // The programs are killed, so their temporary folders are left: in `temporary`.
    QTemporaryDir config, data, runtime, temporary;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CANTEREL_CONFIG_DIR"), config.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CANTEREL_AUDIO_DEVICE"), QStringLiteral("null"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/canterel");
    // No song is opened: the path handed over names no file.
    const QByteArray probe = HandOverData(runtime.filePath(QStringLiteral("none.mp3")));
    // A first start also registers the file type; the runs measured are later starts.
    const auto startAndWait = [&](QProcess& process) {
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(program, {});
        if (!process.waitForStarted()) return -1.0;
        const QString channel = InstanceChannelName(process.processId());
        while (!platform::SendAndWait(channel, probe, 4, 2s))
            if (clock.elapsed() > 10000) return -1.0;
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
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
}
BENCHMARK(BM_StartToShownWindow)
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
