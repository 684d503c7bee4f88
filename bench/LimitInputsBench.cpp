// canterel-tool over inputs just under the README's limits: a KAR of one 60 MB lyric text, a
// KAR of 499,000 events just under 64 MiB, an LRC of one line of 16 MiB, an LRC of 999,990
// lines and playlists of one path of 64 MiB and of 249,999 rows (499,999 lines). For each
// command: the wall time from the spawn to the exit, the processor time (cpu_s, user and system,
// the command's children's included) and the command's peak memory (peak_MB, the process's
// largest resident size). Goals: within 600 MB, and within 5 s on a quiet machine. Output goes to
// /dev/null, so the printing costs no terminal. The inputs are made in a temporary folder first.
//
// end_signal/INPUT/MS: the program itself (offscreen, no sound card) opening the input at its
// start (a song named on its command line, a playlist as its saved list), sent SIGTERM MS
// milliseconds after its spawn, while it opens: the time from the signal to its exit. Goal:
// within 1 s at any moment of an opening.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "ToolRun.h"
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string Tool = CANTEREL_BINARY_DIR "/bin/canterel-tool";
const std::string Program = CANTEREL_BINARY_DIR "/bin/canterel";
constexpr qsizetype MiB = 1 << 20;

QByteArray varLen(quint32 value) {
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char((value & 0x7F) | 0x80));
    return out;
}

QByteArray meta(quint32 delta, int type, const QByteArray& data) {
    return varLen(delta) + '\xFF' + char(type) + varLen(quint32(data.size())) + data;
}

QByteArray track(const QByteArray& events) {
    const QByteArray data = events + QByteArray("\x00\xFF\x2F\x00", 4);
    QByteArray chunk("MTrk");
    for (int i = 3; i >= 0; --i)
        chunk.append(char((data.size() >> (8 * i)) & 0xFF));
    return chunk + data;
}

// Format 1: a conductor track, a "Words" track and 200 notes.
QByteArray karaoke(const QByteArray& words) {
    const QByteArray notes = QByteArray("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9).repeated(200);
    return QByteArray("MThd\0\0\0\6\0\1\0\3\1\xE0", 14) + track(QByteArray()) +
           track(meta(0, 0x03, "Words") + words) + track(notes);
}

QByteArray oneLongText() {
    QByteArray text = QByteArray("la ").repeated(20'000'000);
    text.chop(1);
    return karaoke(meta(0, 0x01, "@TLong") + meta(960, 0x01, "\\Hello ") + meta(960, 0x01, text) +
                   meta(960, 0x01, "/End"));
}

// 499,000 texts of 129 bytes, a line every eight: with the notes, just under both limits.
QByteArray manyTexts() {
    QByteArray words;
    words.reserve(499'000 * 134);
    for (int i = 0; i < 499'000; ++i)
        words += meta(10, 0x01, (i % 8 == 0 ? "/" : "x") + QByteArray(127, 'x') + ' ');
    return karaoke(words);
}

QByteArray lrcLines() {
    QByteArray text;
    text.reserve(999'990 * 14);
    for (int i = 0; i < 999'990; ++i)
        text += QStringLiteral("[%1:%2.%3]la\r\n")
                    .arg(i / 6000 % 100, 2, 10, QLatin1Char('0'))
                    .arg(i / 100 % 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    return text;
}

QByteArray playlistRows() {
    // Counted as the list is written, with CR LF and the "#EXTM3U" line: 249,999 rows of an
    // "#EXTINF" line and a path, 268 bytes each, and that line come to just under 64 MiB and
    // 500,000 lines.
    const QByteArray row = "#EXTINF:1,a\r\n/tmp/" + QByteArray(248, 'b') + "\r\n";
    return "#EXTM3U\r\n" + row.repeated(249'999);
}

// Made in a child process of their own: a spawned command's peak memory counts from the
// spawner's own peak, which must stay small.
void MakeInputs(const QTemporaryDir& dir) {
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
    };
    const auto copySong = [&dir](const char* name) {
        QFile::copy(QStringLiteral(CANTEREL_TESTDATA "/mp3/empty_10sec.mp3"),
                    dir.filePath(QString::fromLatin1(name)));
    };
    write("long.kar", oneLongText());
    write("texts.kar", manyTexts());
    copySong("host.mp3");
    copySong("line.mp3");
    write("line.lrc", "[00:01.00]" + QByteArray(16 * MiB - 13, 'a') + "\r\n");
    copySong("lines.mp3");
    write("lines.lrc", lrcLines());
    // As written: the "#EXTM3U" line, the row's "#EXTINF" line, its path and their CR LF make
    // 64 MiB.
    write("line.m3u", "#EXTM3U\r\n#EXTINF:1,a\r\n/" + QByteArray(64 * MiB - 25, 'a') + "\r\n");
    write("rows.m3u", playlistRows());
}

const QTemporaryDir& inputs() {
    static const QTemporaryDir dir;
    return dir;
}


void RunCommand(benchmark::State& state, const std::vector<std::string>& arguments) {
    double peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const ToolRun run = RunTool(Tool, arguments);
        if (run.seconds < 0) {
            state.SkipWithError("canterel-tool did not run");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
        cpu = std::max(cpu, run.cpuSeconds);
    }
    state.counters["cpu_s"] = cpu;
    state.counters["peak_MB"] = peak;
}

// The program's run ended by SIGTERM `afterMs` after its spawn: the seconds from the signal to its
// exit; negative when it could not run or had ended before the signal.
double EndSignalWait(const std::vector<std::string>& arguments, int afterMs) {
    const pid_t pid = SpawnQuiet(Program, arguments);
    if (pid == 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0) return -1; // it ended before the signal
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    if (waitpid(pid, &status, 0) != pid) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
}

// The saved playlist the program reads at its start.
QString SavedList() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/canterel/Canterel.ini");
}

void RegisterEndSignal(const std::string& input, std::function<std::vector<std::string>()> arguments,
                       const QString& savedList = QString()) {
    for (const int afterMs : {500, 1500, 3000}) {
        const std::string name = "end_signal/" + input + "/" + std::to_string(afterMs);
        benchmark::RegisterBenchmark(name.c_str(), [arguments, savedList, afterMs](benchmark::State& state) {
            for (auto _ : state) {
                QFile::remove(SavedList());
                if (!savedList.isEmpty() && !QFile::copy(savedList, SavedList())) {
                    state.SkipWithError("the saved list could not be put in place");
                    return;
                }
                const double wait = EndSignalWait(arguments(), afterMs);
                if (wait < 0) {
                    state.SkipWithError("canterel did not run until the signal");
                    return;
                }
                state.SetIterationTime(wait);
            }
            QFile::remove(SavedList());
        })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

std::string in(const char* name) {
    return inputs().filePath(QString::fromLatin1(name)).toStdString();
}

void Register(const std::string& name, std::function<std::vector<std::string>()> arguments) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [arguments](benchmark::State& state) { RunCommand(state, arguments()); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    setenv("CANTEREL_CONFIG_DIR", config.filePath(QStringLiteral("config")).toLocal8Bit(), 1);
    setenv("XDG_DATA_HOME", config.filePath(QStringLiteral("data")).toLocal8Bit(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("CANTEREL_AUDIO_DEVICE", "null", 1);
    const QString runtime = config.filePath(QStringLiteral("runtime"));
    if (!QDir().mkpath(runtime) || !QDir().mkpath(config.filePath(QStringLiteral("data/canterel"))))
        return 1;
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit(), 1);
    const QTemporaryDir& dir = inputs();
    const pid_t maker = fork();
    if (maker == 0) {
        MakeInputs(dir);
        _exit(0);
    }
    int made = 0;
    if (maker < 0 || waitpid(maker, &made, 0) != maker || !WIFEXITED(made) || WEXITSTATUS(made) != 0)
        return 1;
    for (const char* kar : {"long.kar", "texts.kar"}) {
        const std::string name = kar;
        Register("lyrics/" + name, [kar] { return std::vector<std::string>{"lyrics", in(kar)}; });
        Register("details/" + name, [kar] { return std::vector<std::string>{"details", in(kar)}; });
        Register("import/" + name,
                 [kar] { return std::vector<std::string>{"edit", in("host.mp3"), "--import", in(kar)}; });
        Register("mediainfo/" + name, [kar] { return std::vector<std::string>{"mediainfo", in(kar)}; });
        Register("midi_info/" + name, [kar] { return std::vector<std::string>{"midi", in(kar), "--info"}; });
    }
    for (const char* song : {"line.mp3", "lines.mp3"}) {
        const std::string name = song;
        Register("lyrics/" + name, [song] { return std::vector<std::string>{"lyrics", in(song)}; });
        Register("details/" + name,
                 [song] { return std::vector<std::string>{"details", in(song), "--tab", "3"}; });
        Register("edit/" + name, [song] { return std::vector<std::string>{"edit", in(song)}; });
    }
    for (const char* list : {"line.m3u", "rows.m3u"}) {
        const std::string name = list;
        Register("playlist/" + name, [list] { return std::vector<std::string>{"playlist", in(list)}; });
    }
    for (const char* song : {"long.kar", "texts.kar", "line.mp3", "lines.mp3"})
        RegisterEndSignal(song, [song] { return std::vector<std::string>{in(song)}; });
    for (const char* list : {"line.m3u", "rows.m3u"})
        RegisterEndSignal(list, [] { return std::vector<std::string>{}; },
                          inputs().filePath(QString::fromLatin1(list)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
