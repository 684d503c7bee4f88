// play FILE [--seconds S] [--tempo PERCENT] [--pitch SEMITONES] [--null]: plays a file through
// the audio engine as a song plays (a tempo stream over a decoding stream) and prints the
// position in seconds every half second and at the end.
#include "platform/audio/AudioEngine.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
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
    const qint64 limitMs = options.seconds < 0 ? -1 : qRound64(options.seconds * 1000);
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

} // namespace

int cmdPlay(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<PlayOptions> options = parse(args);
    if (!options) {
        err << "usage: canterel-tool play FILE [--seconds S] [--tempo PERCENT] "
               "[--pitch SEMITONES] [--null]\n";
        return 2;
    }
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
    audio::FreeStream(stream);
    audio::CloseOutput();
    return 0;
}

} // namespace canterel::tool
