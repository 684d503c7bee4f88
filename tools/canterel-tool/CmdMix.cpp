// mix SONG OUT.wav [--voice FILE] [--offset S] [--start T] [--seconds S] [--tempo P]
// [--dsp-out TEXT]: plays SONG with its recorded voice the program's way (the song's open, play
// at T, the voice switched on) on the manual device, faster than real time, and writes the mix
// to OUT.wav (44.1 kHz stereo, 16-bit) for S seconds or to the song's end. --voice plays FILE as
// the song's voice file (else the voice folder's or the one beside the song), --offset is the
// voice offset in seconds, --tempo the song's tempo in percent, --dsp-out the voice effects as
// the "dsp out" setting holds them (on flag and level of reverb, echo, chorus, flanger).
// Prints "voice FILE" (or "voice none"), "voice start SECONDS", then for each effect slot
// "slot N NAME on|off level L value V:" and the fields of its record as applied.
#include "CommandPlayer.h"
#include "StereoWav.h"
#include "settings/ThemeClass.h"
#include "settings/VoiceEffectSlots.h"
#include "engine/AudioPosition.h"
#include "engine/MP3Class.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "engine/VoicePlayback.h"
#include "platform/audio/AudioEngine.h"
#include "player/Player.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace canterel::tool {

namespace {

namespace audio = platform::audio;

struct MixOptions {
    QString song;
    QString out;
    QString voice;
    QString dspOut;
    double offset = 0;
    double start = 0;
    double seconds = -1; // to the song's end
    double tempo = 100;
};

std::optional<MixOptions> parse(const QStringList& args) {
    MixOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--voice") && hasValue) {
            o.voice = args[++i];
        } else if (arg == QLatin1String("--dsp-out") && hasValue) {
            o.dspOut = args[++i];
        } else if (arg == QLatin1String("--offset") && hasValue) {
            o.offset = args[++i].toDouble(&ok);
        } else if (arg == QLatin1String("--start") && hasValue) {
            o.start = args[++i].toDouble(&ok);
        } else if (arg == QLatin1String("--seconds") && hasValue) {
            o.seconds = args[++i].toDouble(&ok);
        } else if (arg == QLatin1String("--tempo") && hasValue) {
            o.tempo = args[++i].toDouble(&ok);
        } else if (!arg.startsWith(QLatin1String("--")) && o.song.isEmpty()) {
            o.song = arg;
        } else if (!arg.startsWith(QLatin1String("--")) && o.out.isEmpty()) {
            o.out = arg;
        } else {
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    if (o.song.isEmpty() || o.out.isEmpty() || o.start < 0) return std::nullopt;
    return o;
}

// The effect slots as "dsp out" holds them; the levels the panels can set only.
bool SetSlots(const QString& dspOut) {
    const auto read = EffectSlotsFromText(dspOut);
    if (!read || std::any_of(read->begin(), read->end(),
                              [](const VoiceEffectSlot& slot) { return slot.Level < 0 || slot.Level > 100; }))
        return false;
    VoiceEffectSlots = *read;
    return true;
}

QString Number(double value) {
    return QString::number(value, 'g', 6);
}

QString Fields(const audio::EffectParameters& record) {
    struct Printer {
        QString operator()(const audio::ReverbParameters& r) const {
            return QStringLiteral("in gain %1 reverb mix %2 reverb time %3 high-frequency ratio %4")
                .arg(Number(r.inGain), Number(r.reverbMix), Number(r.reverbTime), Number(r.highFreqRtRatio));
        }
        QString operator()(const audio::EchoParameters& r) const {
            return QStringLiteral("wet/dry %1 feedback %2 left delay %3 right delay %4 pan delay %5")
                .arg(Number(r.wetDryMix), Number(r.feedback), Number(r.leftDelay), Number(r.rightDelay))
                .arg(r.panDelay);
        }
        QString operator()(const audio::ModulationParameters& r) const {
            return QStringLiteral("wet/dry %1 depth %2 feedback %3 frequency %4 waveform %5 delay %6 phase %7")
                .arg(Number(r.wetDryMix), Number(r.depth), Number(r.feedback), Number(r.frequency))
                .arg(r.waveform)
                .arg(Number(r.delay))
                .arg(r.phase);
        }
        QString operator()(const audio::ParamEqParameters& r) const {
            return QStringLiteral("centre %1 bandwidth %2 gain %3")
                .arg(Number(r.center), Number(r.bandwidth), Number(r.gain));
        }
    };
    return std::visit(Printer{}, record);
}

void PrintVoice(const QString& file, QTextStream& out) {
    out << "voice " << (VoicePlaying && VoiceStream != 0 ? file : QStringLiteral("none")) << Qt::endl;
    if (VoiceStream == 0) return;
    out << "voice start "
        << QString::number(audio::BytesToSeconds(VoiceStream, audio::ChannelPosition(VoiceStream)), 'f', 4)
        << Qt::endl;
    static const char* const names[] = {"reverb", "echo", "chorus", "flanger"};
    for (size_t i = 0; i < VoiceFxHandles.size(); ++i) {
        const VoiceEffectSlot& slot = VoiceEffectSlots[i];
        audio::EffectParameters record;
        out << "slot " << i + 1 << ' ' << names[i] << (slot.On ? " on" : " off") << " level "
            << slot.Level << " value " << slot.Value << ": "
            << (audio::GetEffectParameters(VoiceFxHandles[i], record) ? Fields(record)
                                                                      : QStringLiteral("no effect"))
            << Qt::endl;
    }
}

// The song plays on until its end or the seconds asked for; each block of the mix goes to OUT.
void WriteMix(const MixOptions& o, StereoWav& wav) {
    constexpr int block = 1024;
    std::vector<float> mix(2 * block);
    const qint64 limit = o.seconds < 0 ? -1 : qRound64(o.seconds * audio::OutputRate);
    const auto goesOn = [] {
        return (Stream != 0 && audio::ChannelPlaying(Stream)) || (VoiceStream != 0 && audio::ChannelPlaying(VoiceStream));
    };
    for (qint64 done = 0; goesOn() && (limit < 0 || done < limit); done += block) {
        const int frames = limit < 0 ? block : int(std::min<qint64>(block, limit - done));
        audio::AdvanceOutput(frames, mix.data());
        wav.write(mix.data(), frames);
    }
}

// The voice file given is laid in a voice folder of its own, under the song's name.
void UseVoiceFile(const QString& file, const QTemporaryDir& folder) {
    Theme->SetVoiceDirectory(folder.path());
    QFile::link(QFileInfo(file).absoluteFilePath(),
                folder.filePath(QFileInfo(CurrentTag->BaseName()).completeBaseName() + QStringLiteral(".wav")));
}

int Mix(const MixOptions& o, QTextStream& out, QTextStream& err) {
    const CommandPlayer player;
    if (!o.dspOut.isEmpty() && !SetSlots(o.dspOut)) {
        err << "--dsp-out needs eight numbers: on flag and level (0 to 100) of four effects\n";
        return 2;
    }
    StereoWav wav(o.out);
    if (!wav.isOpen()) {
        err << "cannot write " << o.out << '\n';
        return 1;
    }
    if (!OpenName(o.song, false) || Stream == 0) {
        err << "the song does not open as an audio song\n";
        return 1;
    }
    QTemporaryDir voices;
    if (!o.voice.isEmpty()) UseVoiceFile(o.voice, voices);
    if (o.start > 0) SetChannelPosition(Stream, qint32(audio::SecondsToBytes(Stream, float(o.start))));
    audio::SetTempo(Stream, o.tempo);
    VoiceOffset = float(o.offset);
    PlaySong(false);
    const QString file = o.voice.isEmpty() ? FindVoiceFile() : o.voice;
    StartVoice();
    PrintVoice(file, out);
    WriteMix(o, wav);
    StopSong();
    return 0;
}

} // namespace

int cmdMix(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<MixOptions> options = parse(args);
    if (!options) {
        err << "usage: canterel-tool mix SONG OUT.wav [--voice FILE] [--offset S] [--start T] "
               "[--seconds S] [--tempo P] [--dsp-out TEXT]\n";
        return 2;
    }
    return Mix(*options, out, err);
}

} // namespace canterel::tool
