// midi FILE --render OUT.wav [--seconds S] [--tempo P] [--key N] [--seek F]: opens the song as
// the player does, on the manual device, at P percent of its tempo, N semitones up or down (else
// at the song's stored transposition) and from the fraction F of its length; renders it to the end (or S seconds of sound) into a 16-bit
// stereo WAV and prints the song seconds reached, the tempo factor, the semitones and the peak.
// midi FILE --info: the MIDI information window's texts and the player's tempo label; a MIDI file
// the player refuses is refused with the reader's reason on stderr and exit code 1.
#include "MidiSession.h"
#include "StereoWav.h"
#include "ui/Forms.h"
#include "lyrics/MidiSongData.h"
#include "controls/MIDIInfo.h"
#include "engine/MidiPlayer.h"
#include "midi/MidiSettingsBlock.h"
#include "platform/audio/AudioEngine.h"
#include "platform/midi/SmfFile.h"
#include "player/Player.h"

#include <QLabel>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <optional>
#include <vector>

namespace canterel::tool {

namespace {

namespace audio = platform::audio;

struct RenderOptions {
    QString file;
    QString output;
    double seconds = -1; // to the end of the song
    double tempo = 100;
    std::optional<int> key; // the song's own (its stored transposition) when not given
    std::optional<double> seek;
};

std::optional<RenderOptions> parse(const QStringList& args) {
    RenderOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--render") && hasValue)
            options.output = args[++i];
        else if (arg == QLatin1String("--seconds") && hasValue)
            options.seconds = args[++i].toDouble(&ok);
        else if (arg == QLatin1String("--tempo") && hasValue)
            options.tempo = args[++i].toDouble(&ok);
        else if (arg == QLatin1String("--key") && hasValue)
            options.key = args[++i].toInt(&ok);
        else if (arg == QLatin1String("--seek") && hasValue)
            options.seek = args[++i].toDouble(&ok);
        else if (!arg.startsWith(QLatin1String("--")) && options.file.isEmpty())
            options.file = arg;
        else
            return std::nullopt;
        if (!ok) return std::nullopt;
    }
    if (options.file.isEmpty() || options.output.isEmpty() || !(options.tempo > 0))
        return std::nullopt;
    return options;
}

int render(const RenderOptions& options) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    StereoWav wav(options.output);
    if (!wav.isOpen()) {
        err << "cannot write " << options.output << '\n';
        return 1;
    }
    const MidiSession session(options.file);
    const bool opened = session.opened();
    MidiPlayer& player = UseMidiPlayer();
    // Without a synthesizer (its message said why) nothing is heard and no time passes.
    const bool playable = opened && player.DeviceOpen && player.MidiPerformance();
    if (playable) {
        player.SetMasterTempo(options.tempo / 100.0);
        if (options.key) player.TransposeChannels(*options.key);
        if (options.seek) player.SetMidiPosition(*options.seek);
        constexpr int block = 1024;
        std::vector<float> mix(2 * block);
        const qint64 limit = options.seconds < 0 ? -1 : qRound64(options.seconds * audio::OutputRate);
        float peak = 0;
        for (qint64 done = 0; !player.CheckEnd() && (limit < 0 || done < limit); done += block) {
            const int frames = limit < 0 ? block : static_cast<int>(std::min<qint64>(block, limit - done));
            audio::AdvanceOutput(frames, mix.data());
            wav.write(mix.data(), frames);
            for (int i = 0; i < 2 * frames; ++i)
                peak = std::max(peak, std::abs(mix[i]));
        }
        out << "song seconds: " << QString::number(player.MidiTime(), 'f', 3) << '\n'
            << "tempo factor: " << QString::number(player.MasterTempo(), 'f', 3) << '\n'
            << "semitones: " << options.key.value_or(MidiSemitones(player.TransposeOffset)) << '\n'
            << "peak dBFS: "
            << (peak > 0 ? QString::number(20 * std::log10(peak), 'f', 2) : QStringLiteral("-inf"))
            << '\n';
    } else {
        err << "cannot play " << options.file << " as a MIDI song\n";
    }
    return playable ? 0 : 1;
}

// The song's MIDI data as the player reads it, or why the player refuses it.
platform::midi::SmfReadResult readSong(const QString& path) {
    QByteArray bytes;
    if (!ReadMidiFileBytes(path, bytes)) return platform::midi::readSmfFile(path);
    return platform::midi::readSmf(MidiDataBeforeSettings(bytes));
}

int info(const QString& path) {
    QTextStream out(stdout);
    const CommandPlayer windows; // the player shows the tempo the MIDI player finds
    {
        // The parse is let go before the window reads the file for itself.
        const platform::midi::SmfReadResult song = readSong(path);
        if (!song.file) {
            QTextStream(stderr) << "cannot read " << path << ": " << song.error << '\n';
            return 1;
        }
        UseMidiPlayer().GetMidiAll(&*song.file);
    }
    MIDIInfo& window = form<MIDIInfo>();
    window.Load(path);
    out << "File : " << window.Filepath()->text() << '\n';
    for (int j = 0; j < 3; ++j)
        out << window.lT(j)->text() << '\n';
    out << window.lblTempo()->text() << '\n'
        << window.lblMeasure()->text() << '\n'
        << window.lblLength()->text() << '\n';
    out << "BitLabel: " << form<Player>().BitLabel()->text() << '\n';
    return 0;
}

} // namespace

int cmdMidi(const QStringList& args) {
    if (args.size() == 2 && args[1] == QLatin1String("--info")) return info(args[0]);
    const std::optional<RenderOptions> options = parse(args);
    if (!options) {
        QTextStream(stderr) << "usage: canterel-tool midi FILE --render OUT.wav [--seconds S] "
                               "[--tempo PERCENT] [--key SEMITONES] [--seek FRACTION]\n"
                               "       canterel-tool midi FILE --info\n";
        return 2;
    }
    return render(*options);
}

} // namespace canterel::tool
