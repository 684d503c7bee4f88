#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/effects/EffectParameters.h"

#include <QString>
#include <memory>

// The audio engine's operations, one function each. Calls come from the GUI thread. A worker
// thread decodes, stretches and mixes the playing channels (with their effects and DSP
// callbacks) some 190 ms ahead of the device; the device thread only copies that mix out. Play,
// stop, seek and a playing channel's tempo, key or frequency change drop what was mixed ahead:
// they are heard within the device's block and one decode step, crossfaded over SpliceFrames.
// Positions are those being heard: the mix made ahead and the card's output latency are not
// counted. Positions, lengths and the play flag are read without waiting on the audio path.
// A call with handle 0 or an unknown handle fails and changes nothing.
namespace canterel::platform::audio {

inline constexpr int OutputRate = 44100;
// The frames over which the sound crossfades into a change (about 6 ms), so it makes no click.
inline constexpr int SpliceFrames = 256;

enum class OutputChoice {
    Default, // the sound card; the null device when none opens or CANTEREL_AUDIO_DEVICE=null
    Null,    // consumes the mix in real time without a sound card
    Manual,  // consumes the mix only through AdvanceOutput (tests)
};

// Whether the environment asks for the null device (CANTEREL_AUDIO_DEVICE=null).
bool NullOutputRequested();
// Starts output (closing any earlier one and freeing every stream); true when something runs.
// The manual device claims `manualLatency` seconds of output latency.
bool OpenOutput(OutputChoice choice = OutputChoice::Default, double manualLatency = 0);
// Stops output and frees every stream.
void CloseOutput();
// What became of a choice of sound card.
enum class CardChoice {
    Taken,   // the output plays on the card (also when it did already)
    Refused, // the card does not open: the output plays on where it was
    Kept,    // on the manual device, or where the null device was asked for: nothing moves
};
// Moves the running output to sound card `card` (the card of that number among those ALSA
// finds, numbered from 0 as the mixer numbers them), keeping every channel: a playing song goes
// on there from the frame where the old device left it. See OpenSoundCard for how a card is
// opened on a desktop whose sound goes through a server.
CardChoice SelectOutputCard(int card);
// The manual device consumes `frames` frames of the mix, copied into `stereo` (interleaved,
// 2 x frames floats) when given; false for any other device.
// A capture running meanwhile is stepped with it (see Capture.h).
bool AdvanceOutput(int frames, float* stereo = nullptr);
// Whether a stream of 32-bit float samples can be made (the start-up probe).
bool FloatSamplesAvailable();

struct OutputReport {
    bool soundCard = false; // false on the null and the manual device, or with no output
    double latency = 0;     // seconds from handing a frame to the device until it is heard
    quint64 underruns = 0;  // blocks played as silence because the mix made ahead ran dry
    int card = -1;          // the card SelectOutputCard moved the output to; -1 for none
};
OutputReport GetOutputReport();

struct ChannelInfo {
    int sampleRate = 0;
    int channels = 0;
    quint32 flags = 0;
};

// Streams. Flags: StreamDecode, SampleFloat, SampleLoop; a tempo stream takes TempoFreeSource.
Handle CreateFileStream(const QString& path, quint32 flags);
// A stream over a source of the caller's own making (a synthesizer, a generator): read on the
// worker thread as the mix is made ahead, never on the device thread; seek is called on
// play-position changes (also to take a stream back to what was heard). Flags as for a file.
Handle CreateSourceStream(std::unique_ptr<Decoder> source, quint32 flags);
// A playable stream at neutral tempo and pitch over a decoding stream; 0 on failure.
Handle CreateTempoStream(Handle source, quint32 flags);
// Frees the stream with its effects and DSP (and its source when made with TempoFreeSource).
bool FreeStream(Handle stream);
bool GetChannelInfo(Handle channel, ChannelInfo& info);
// 100 is the original speed, 0 the original key. Another fails where the library of the tempo
// and key change cannot be loaded (which is told once on stderr).
bool SetTempo(Handle tempoStream, double percent);
bool SetPitch(Handle tempoStream, double semitones);
// Why the tempo and key cannot change; empty when they can.
QString TempoAndKeyProblem();
bool GetTempo(Handle tempoStream, double& percent);

// Playback: play goes on from the position; stop keeps the position.
bool PlayChannel(Handle channel);
bool StopChannel(Handle channel);
bool ChannelPlaying(Handle channel);
// Whether the channel stopped by itself, its data run out (at its end, or where its file could
// not be read further), and the listener has heard that; a play or a seek ends it, a stop does
// not.
bool ChannelRanOut(Handle channel);

// Positions and lengths in bytes of decoded data; -1 on failure. A long song's length is
// estimated when it opens and measured while it plays (see Mp3Decoder): ChannelLength gives the
// estimate until ChannelLengthMeasured says the measure replaced it.
qint64 ChannelLength(Handle channel);
bool ChannelLengthMeasured(Handle channel);
qint64 ChannelPosition(Handle channel);
// Seconds of the channel heard at an output mix frame (see HeardOutputFrame), on the line its
// clock draws now, for frames a little in the past or ahead: negative before the channel began
// to play, not bounded by its length; NaN for an unknown channel.
double ChannelSecondsAt(Handle channel, double heardFrame);
bool SeekChannel(Handle channel, qint64 bytes);
// Puts `channel` where `leader` stands plus `offsetSeconds` (kept within the channel), both
// counted at the same frame of the mix: a playing leader where it hands over next, a still one
// where it stands. Channels placed so stay together, as one mix plays them.
bool AlignChannel(Handle channel, Handle leader, double offsetSeconds);
// Conversions at the channel's own format; -1 on failure.
float BytesToSeconds(Handle channel, qint64 bytes);
qint64 SecondsToBytes(Handle channel, float seconds);

// Frequency in Hz, volume 0..100, pan -100 (left) .. 100 (right).
inline constexpr int KeepFrequency = -1;
inline constexpr int KeepVolume = -1;
inline constexpr int KeepPan = -101;
bool GetChannelAttributes(Handle channel, int& frequency, int& volume, int& pan);
bool SetChannelAttributes(Handle channel, int frequency, int volume, int pan);

// Effects and DSP callbacks run on every block, higher priority first.
Handle AddEffect(Handle channel, EffectType type, int priority);
bool SetEffectParameters(Handle effect, const EffectParameters& parameters);
bool GetEffectParameters(Handle effect, EffectParameters& parameters);
bool RemoveEffect(Handle channel, Handle effect);
Handle AddDsp(Handle channel, DspCallback callback, void* user, int priority);
bool RemoveDsp(Handle channel, Handle dsp);

// A source rendered as the device pulls it, not made ahead with the streams (a synthesizer
// whose events must follow the frames heard: a pause or a key change is heard at once).
// render adds `frames` stereo frames at OutputRate to the block; it runs on the device thread,
// after the streams' mix is copied out, and must not call the engine.
class RenderSource {
public:
    virtual ~RenderSource() = default;
    virtual void render(float* stereo, int frames) = 0;
};
// Mixes the source after the streams until it is removed or the output closes.
Handle AddRenderSource(std::shared_ptr<RenderSource> source);
bool RemoveRenderSource(Handle source);

// Pulls the next `frames` frames of a decoding stream through its effects and DSP, as 32-bit
// floats whatever the stream's byte format; the frames read, -1 on failure.
int ReadChannelData(Handle channel, float* interleaved, int frames);

} // namespace canterel::platform::audio
