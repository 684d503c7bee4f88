// render FILE OUT.wav [--tempo PERCENT] [--pitch SEMITONES] [--eq-bass DB] [--eq-treble DB]
//        [--reverb L] [--echo L] [--chorus L] [--flanger L] [--vocal-cut]
// Plays a song offline through the chain it gets in the player (tempo stream at the given tempo
// and pitch, the two equaliser bands, the vocal remover) plus any of the voice effects at level
// L (0..100), and writes the result as a 32-bit float WAV file.
#include "engine/CentreCancel.h"
#include "engine/VoiceEffectParameters.h"
#include "settings/VoiceEffectSlots.h"
#include "platform/audio/AudioEngine.h"

#include <QStringList>
#include <QTextStream>
#include <map>
#include <memory>
#include <optional>
#include <sndfile.h>
#include <vector>

namespace canterel::tool {

namespace {

using namespace platform::audio;

// The defaults stand for the song as it is: tempo 100 percent, no pitch shift, both bands at 0 dB.
// A slot missing from voiceLevels gets no effect, while a slot given level 0 is still added to the
// chain.
struct RenderOptions {
    QString input;
    QString output;
    double tempo = 100;
    double pitch = 0;
    float bassDb = 0;
    float trebleDb = 0;
    std::map<int, int> voiceLevels; // slot -> level
    bool vocalCut = false;
};

const std::map<QString, int> VoiceSlotOptions{
    {QStringLiteral("--reverb"), 1},
    {QStringLiteral("--echo"), 2},
    {QStringLiteral("--chorus"), 3},
    {QStringLiteral("--flanger"), 4},
};

// Options and the two file names may come in any order, and a repeated option keeps its last
// value. The first file name is the input, the second the output.
std::optional<RenderOptions> ParseRender(const QStringList& args) {
    RenderOptions options;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QStringLiteral("--vocal-cut")) {
            options.vocalCut = true;
            continue;
        }
        if (!word.startsWith(QStringLiteral("--"))) {
            positional << word;
            continue;
        }
        // All options but --vocal-cut take a value, so one at the end of the line is refused. The
        // next word is taken whatever it looks like: in "--tempo --pitch 2" the word "--pitch"
        // becomes the tempo and fails as a number.
        if (i + 1 >= args.size()) return std::nullopt;
        bool ok = false;
        const QString& value = args[++i];
        if (word == QStringLiteral("--tempo") || word == QStringLiteral("--pitch")) {
            (word == QStringLiteral("--tempo") ? options.tempo : options.pitch) =
                value.toDouble(&ok);
            if (!ok) return std::nullopt;
        } else if (word == QStringLiteral("--eq-bass") || word == QStringLiteral("--eq-treble")) {
            const float db = value.toFloat(&ok);
            // Both limits are allowed: 15 passes, 15.5 brings the usage text.
            if (!ok || db < -15 || db > 15) return std::nullopt;
            (word == QStringLiteral("--eq-bass") ? options.bassDb : options.trebleDb) = db;
        } else if (const auto slot = VoiceSlotOptions.find(word); slot != VoiceSlotOptions.end()) {
            const int level = value.toInt(&ok);
            if (!ok || level < 0 || level > 100) return std::nullopt;
            options.voiceLevels[slot->second] = level;
        } else {
            return std::nullopt;
        }
    }
    if (positional.size() != 2) return std::nullopt;
    options.input = positional[0];
    options.output = positional[1];
    return options;
}

void AddBand(Handle stream, float center, float gain) {
    const Handle band = AddEffect(stream, EffectType::ParamEq, 0);
    SetEffectParameters(band, ParamEqParameters{center, 18, gain});
}

// A voice slot switched on at `level`, as the voice playback sets it.
void AddVoiceEffect(Handle stream, int slot, int level) {
    // VoiceEffectType must give a type for the slot, as its result is dereferenced; the slots that
    // come here are the 1 to 4 of VoiceSlotOptions. The effect is added first because its own
    // parameters are the record that ActiveVoiceEffect starts from. If they cannot be read, the
    // effect stays as it was created.
    const Handle effect = AddEffect(stream, *VoiceEffectType(slot), 1);
    EffectParameters record;
    if (GetEffectParameters(effect, record))
        SetEffectParameters(effect, ActiveVoiceEffect(slot, VoiceEffectValue(slot, level), record));
}

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

int cmdRender(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto options = ParseRender(args);
    if (!options) {
        err << "usage: canterel-tool render FILE OUT.wav [--tempo PERCENT] [--pitch SEMITONES] "
               "[--eq-bass DB] [--eq-treble DB] [--reverb L] [--echo L] [--chorus L] "
               "[--flanger L] [--vocal-cut]\n";
        return 2;
    }
    const Handle source = CreateFileStream(options->input, StreamDecode | SampleFloat);
    // TempoFreeSource ties the source to the tempo stream, which is why the later exits free only
    // the stream.
    const Handle stream =
        source ? CreateTempoStream(source, StreamDecode | SampleFloat | TempoFreeSource) : 0;
    ChannelInfo info;
    if (!stream || !GetChannelInfo(stream, info) || info.channels < 1) {
        FreeStream(source);
        err << "cannot decode " << options->input << '\n';
        return 1;
    }
    // The parser checks only that these are numbers; their range is judged here, after the song
    // has been opened. A refusal returns 2 like a usage error.
    if (!SetTempo(stream, options->tempo) || !SetPitch(stream, options->pitch)) {
        FreeStream(stream);
        err << "tempo or pitch cannot be set (out of range, or not available)\n";
        return 2;
    }
    // Both bands go in even at 0 dB, so the chain has the same links whatever the options.
    AddBand(stream, 125, options->bassDb);
    AddBand(stream, 10000, options->trebleDb);
    VocalCut = options->vocalCut;
    // The vocal remover is added for two channels only; with other channel counts --vocal-cut is
    // accepted but changes nothing.
    if (info.channels == 2) AddDsp(stream, &CutVocal, nullptr, 0);
    for (const auto& [slot, level] : options->voiceLevels)
        AddVoiceEffect(stream, slot, level);

    // Rate and channels are those of the tempo stream, and float samples match its SampleFloat
    // flag, so the blocks are written as they were read.
    SF_INFO format{};
    format.samplerate = info.sampleRate;
    format.channels = info.channels;
    format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::unique_ptr<SNDFILE, SoundFileCloser> file(
        sf_open(options->output.toLocal8Bit().constData(), SFM_WRITE, &format));
    if (!file) {
        FreeStream(stream);
        err << "cannot write " << options->output << '\n';
        return 1;
    }
    constexpr int BlockFrames = 4096;
    // Sized in samples, not frames: a stereo stream needs 4096 * 2 = 8192 floats.
    std::vector<float> block(static_cast<size_t>(BlockFrames) * info.channels);
    qint64 frames = 0;
    // The count is in frames, the unit sf_writef_float takes. With full blocks, a song of 10000
    // frames comes as 4096, 4096 and 1808, and the next read ends the loop.
    for (int got; (got = ReadChannelData(stream, block.data(), BlockFrames)) > 0; frames += got)
        sf_writef_float(file.get(), block.data(), got);
    FreeStream(stream);
    VocalCut = false;
    out << options->output << ": " << frames << " frames, " << info.sampleRate << " Hz, "
        << info.channels << " channels\n";
    return 0;
}

} // namespace canterel::tool
