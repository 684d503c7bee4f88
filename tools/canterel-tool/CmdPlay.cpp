// play FILE [--seconds S] [--tempo PERCENT] [--pitch SEMITONES] [--null] [--trace]: plays a file
// through the audio engine as a song plays (a tempo stream over a decoding stream) and prints the
// position in seconds every half second and at the end; without --null it then prints the
// card's output latency in seconds ("latency 0.035") and the blocks that ran dry ("underruns 0").
// With --trace the song goes the program's own way instead (its open, play and stop) and every
// lamp, play state and message is printed as it happens, with the position handed to the karaoke
// window and the current syllable every 100 ms.
#include "CommandPlayer.h"
#include "ui/Forms.h"
#include "ui/RecordingDialogs.h"
#include "display/Lyric.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/Transport.h"
#include "lyrics/LyricsModel.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "player/Player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <optional>
#include <thread>

namespace canterel::tool {

namespace {

namespace audio = platform::audio;

struct PlayOptions {
    QString file;
    double seconds = -1; // until the end of the song
    double tempo = 100;
    double pitch = 0;
    bool nullDevice = false;
    bool trace = false;

    // The playing time in milliseconds; -1 until the end of the song.
    qint64 limitMs() const { return seconds < 0 ? -1 : qRound64(seconds * 1000); }
};

std::optional<double> numberAfter(const QStringList& args, int& i) {
    if (i + 1 >= args.size()) return std::nullopt;
    bool ok = false;
    const double value = args[++i].toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<PlayOptions> parse(const QStringList& args) {
    PlayOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        std::optional<double> value;
        if (arg == QLatin1String("--null")) {
            options.nullDevice = true;
            continue;
        }
        if (arg == QLatin1String("--trace")) {
            options.trace = true;
            continue;
        }
        if (arg == QLatin1String("--seconds") && (value = numberAfter(args, i)))
            options.seconds = *value;
        else if (arg == QLatin1String("--tempo") && (value = numberAfter(args, i)))
            options.tempo = *value;
        else if (arg == QLatin1String("--pitch") && (value = numberAfter(args, i)))
            options.pitch = *value;
        else if (!arg.startsWith(QLatin1String("--")) && options.file.isEmpty())
            options.file = arg;
        else
            return std::nullopt;
    }
    if (options.file.isEmpty()) return std::nullopt;
    return options;
}

// The song's stream: a tempo stream that frees its decoding source with it.
audio::Handle openSong(const PlayOptions& options) {
    const audio::Handle source = audio::CreateFileStream(options.file, audio::StreamDecode);
    if (source == 0) return 0;
    const audio::Handle stream = audio::CreateTempoStream(
        source, audio::TempoFreeSource | (audio::FloatSamplesAvailable() ? audio::SampleFloat : 0));
    if (stream == 0) {
        audio::FreeStream(source);
        return 0;
    }
    return stream;
}

QString position(audio::Handle stream) {
    return QString::number(audio::BytesToSeconds(stream, audio::ChannelPosition(stream)), 'f', 3);
}

void play(audio::Handle stream, const PlayOptions& options, QTextStream& out) {
    constexpr qint64 reportMs = 500;
    constexpr auto poll = std::chrono::milliseconds(5);
    const qint64 limitMs = options.limitMs();
    QElapsedTimer clock;
    clock.start();
    audio::PlayChannel(stream);
    qint64 nextReport = reportMs;
    while (audio::ChannelPlaying(stream) && (limitMs < 0 || clock.elapsed() < limitMs)) {
        std::this_thread::sleep_for(poll);
        if (clock.elapsed() >= nextReport) {
            out << position(stream) << Qt::endl;
            nextReport += reportMs;
        }
    }
    audio::StopChannel(stream);
    out << position(stream) << Qt::endl;
}

// What the card did: its latency, and the blocks played as silence because the mix ran dry.
void report(QTextStream& out) {
    const audio::OutputReport report = audio::GetOutputReport();
    if (!report.soundCard && !audio::NullOutputRequested())
        out << "no sound card: played on the null device" << Qt::endl;
    out << "latency " << QString::number(report.latency, 'f', 3) << Qt::endl;
    out << "underruns " << report.underruns << Qt::endl;
}

// The program's own road for one song, printed as it goes.
class SongTrace {
public:
    SongTrace(const PlayOptions& options, QTextStream& out) : options_(options), out_(out) {}

    int run();

private:
    QString stamp() const { return QString::number(clock_.elapsed() / 1000.0, 'f', 3); }
    void line(const QString& text) { out_ << stamp() << ' ' << text << Qt::endl; }
    void watch();
    void sample();
    bool songEnded() const;
    void listLyrics();

    const PlayOptions& options_;
    QTextStream& out_;
    RecordingDialogs dialogs_;
    QElapsedTimer clock_;
    size_t messagesShown_ = 0;
    qint16 lastState_ = StateStopped;
    qint32 lastSyllable_ = 0;
};

QString lampName(qint16 index) {
    static const char* const names[] = {"play", "pause", "stop", "3", "record", "voice"};
    return index >= 0 && index < 6 ? QString::fromLatin1(names[index]) : QString::number(index);
}

QString stateName(qint16 state) {
    static const char* const names[] = {"stopped", "playing", "paused"};
    return state >= 0 && state < 3 ? QString::fromLatin1(names[state]) : QString::number(state);
}

// Messages and play-state changes, as soon as they happen.
void SongTrace::watch() {
    for (; messagesShown_ < dialogs_.calls.size(); ++messagesShown_) {
        const RecordingDialogs::Call& call = dialogs_.calls[messagesShown_];
        line(QStringLiteral("message \"%1\": %2")
                 .arg(call.title, QString(call.text).replace(QStringLiteral("\r\n"), " / ")));
    }
    if (PlayState != lastState_) {
        lastState_ = PlayState;
        line(QStringLiteral("state ") + stateName(PlayState));
    }
    if (CurrentSyllable != lastSyllable_) {
        lastSyllable_ = CurrentSyllable;
        const bool timed = CurrentSyllable > 0 && CurrentSyllable <= Syllables.UpperBound();
        line(QStringLiteral("syllable %1 at shown %2%3")
                 .arg(CurrentSyllable)
                 .arg(CurrentPosition, 0, 'f', 3)
                 .arg(timed ? QStringLiteral(" (due %1)")
                                  .arg(Syllables[CurrentSyllable].Time, 0, 'f', 3)
                            : QString()));
    }
}

// What the karaoke window was handed on the last tick and what it shows.
void SongTrace::sample() {
    const Lyric* lyric = isLoaded<Lyric>() ? &form<Lyric>() : nullptr;
    const bool told = lyric != nullptr && lyric->Updates() > 0;
    line(QStringLiteral("position %1 shown %2 syllable %3")
             .arg(told ? lyric->ReceivedPosition() : CurrentPosition, 0, 'f', 3)
             .arg(CurrentPosition, 0, 'f', 3)
             .arg(CurrentSyllable));
}

bool SongTrace::songEnded() const {
    if (MidiMode) return SongLength > 0 && UseMidiPlayer().MidiTime() >= SongLength;
    return PlayState == StatePlaying && Stream != 0 && !audio::ChannelPlaying(Stream);
}

void SongTrace::listLyrics() {
    for (int i = 1; i <= Syllables.UpperBound(); ++i)
        line(QStringLiteral("lyric %1 at %2 \"%3\"")
                 .arg(i)
                 .arg(Syllables[i].Time, 0, 'f', 3)
                 .arg(Syllables[i].Text));
}

int SongTrace::run() {
    const CommandPlayer player(options_.nullDevice ? audio::OutputChoice::Null
                                                   : audio::OutputChoice::Default);
    ScopedDialogs scoped(dialogs_);
    clock_.start();
    QObject::connect(
        &form<Player>(), &Player::LightChanged, &form<Player>(),
        [this](qint16 index, qint16 state) {
            line(QStringLiteral("lamp %1 %2").arg(lampName(index), state ? "on" : "off"));
            watch();
        });

    const bool opened = OpenName(options_.file, true);
    watch();
    line(QStringLiteral("open %1 -> %2").arg(options_.file, opened ? "true" : "false"));
    listLyrics();
    // A CD+G song waits for play, as it does in the player.
    if ((Stream != 0 || MidiMode) && PlayState != StatePlaying) {
        line(QStringLiteral("play"));
        PlaySong();
        watch();
    }

    QEventLoop loop;
    QTimer watcher;
    watcher.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watcher, &QTimer::timeout, &loop, [this] { watch(); });
    watcher.start(1);
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    const qint64 limitMs = options_.limitMs();
    QObject::connect(&sampler, &QTimer::timeout, &loop, [&] {
        sample();
        if (songEnded() || (limitMs >= 0 && clock_.elapsed() >= limitMs)) loop.quit();
    });
    sampler.start(100);
    if (opened && PlayState == StatePlaying) loop.exec();

    line(QStringLiteral("stop"));
    StopSong();
    watch();
    return opened ? 0 : 1;
}

} // namespace

int cmdPlay(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<PlayOptions> options = parse(args);
    if (!options) {
        err << "usage: canterel-tool play FILE [--seconds S] [--tempo PERCENT] "
               "[--pitch SEMITONES] [--null] [--trace]\n";
        return 2;
    }
    if (options->trace) return SongTrace(*options, out).run();
    audio::OpenOutput(options->nullDevice ? audio::OutputChoice::Null
                                          : audio::OutputChoice::Default);
    const audio::Handle stream = openSong(*options);
    if (stream == 0) {
        err << "cannot decode " << options->file << '\n';
        return 1;
    }
    if (!audio::SetTempo(stream, options->tempo) || !audio::SetPitch(stream, options->pitch)) {
        err << "tempo or pitch out of range\n";
        return 2;
    }
    play(stream, *options, out);
    if (!options->nullDevice) report(out);
    audio::FreeStream(stream);
    audio::CloseOutput();
    return 0;
}

} // namespace canterel::tool
