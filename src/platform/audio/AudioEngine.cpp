/*
 * Gives the program its sound calls as plain functions over one shared Mixer, with streams,
 * effects and callbacks named by handles. A call typically takes a lock, looks up the handle,
 * checks its arguments and passes the work to the mixer or the stream; an unknown handle or a
 * refused argument comes back as false, 0, -1 or NaN. Calls that create or free streams hold both
 * of the mixer's locks, structure and render, so a lookup under either one is not disturbed by
 * them. A tempo stream is made over a decoding stream and becomes its reader.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/CaptureInput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Stretcher.h"
#include "platform/audio/effects/Effect.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {

Mixer& engine() {
    return Mixer::instance();
}

// Any choice but Default, the environment's request, and a default card that does not open all end
// at the null device. render is copied for the card, not moved, because the fallback may still
// need it.
std::unique_ptr<OutputDevice> openDevice(OutputChoice choice, RenderFunction render) {
    if (choice == OutputChoice::Default && !NullOutputRequested()) {
        if (auto card = OpenDefaultSoundCard(OutputRate, render)) return card;
    }
    return OpenNullDevice(OutputRate, std::move(render));
}

} // namespace

bool NullOutputRequested() {
    return qgetenv("CANTEREL_AUDIO_DEVICE") == "null";
}

bool OpenOutput(OutputChoice choice, double manualLatency) {
    // The mixer gets a function that opens the device, not a device, because the render function
    // the device calls is handed over by the mixer.
    return engine().open(
        choice == OutputChoice::Manual, manualLatency,
        [choice](RenderFunction render) { return openDevice(choice, std::move(render)); });
}

void CloseOutput() {
    engine().close();
}

CardChoice SelectOutputCard(int card) {
    Mixer& e = engine();
    // Kept means the card number was not looked at; Refused, below, means that moving to it was
    // tried and failed.
    if (NullOutputRequested() || e.manual() || !e.device()) return CardChoice::Kept;
    if (e.card() == card) return CardChoice::Taken;
    const bool moved = e.move(
        [card](const RenderFunction& render) { return OpenSoundCard(OutputRate, card, render); },
        card);
    return moved ? CardChoice::Taken : CardChoice::Refused;
}

bool AdvanceOutput(int frames, float* stereo) {
    // Works in manual mode alone; 0 frames is accepted. The output advances first and the capture
    // step follows it.
    if (!engine().manual() || frames < 0) return false;
    engine().manual()->advance(frames, stereo);
    StepCapture();
    return true;
}

bool FloatSamplesAvailable() {
    return engine().device() != nullptr;
}

OutputReport GetOutputReport() {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const OutputDevice* device = e.device();
    if (!device) return {};
    return {device->soundCard(), device->latency(), e.underruns(), e.card()};
}

Handle CreateFileStream(const QString& path, quint32 flags) {
    // The same flag test as in CreateSourceStream, made here too so that bad flags do not cost a
    // scan of the file.
    if (flags & ~(StreamDecode | SampleFloat | SampleLoop)) return 0;
    // Opening scans the whole file: done before taking the lock, so playback goes on meanwhile.
    std::unique_ptr<Decoder> decoder = OpenDecoder(path);
    if (!decoder) return 0;
    return CreateSourceStream(std::move(decoder), flags);
}

// The source belongs to this call from the start, so a refused one is destroyed on return.
Handle CreateSourceStream(std::unique_ptr<Decoder> source, quint32 flags) {
    if (!source || (flags & ~(StreamDecode | SampleFloat | SampleLoop))) return 0;
    Mixer& e = engine();
    std::scoped_lock guard(e.structure, e.render);
    return e.add(std::make_unique<Stream>(e.newHandle(), flags, std::move(source)));
}

Handle CreateTempoStream(Handle source, quint32 flags) {
    if (flags & ~(StreamDecode | SampleFloat | TempoFreeSource)) return 0;
    Mixer& e = engine();
    std::scoped_lock guard(e.structure, e.render);
    Stream* input = e.find(source);
    // The input must be a decoding stream that no other stream reads yet, so that two readers do
    // not each take part of its sound.
    if (!input || !input->decoding() || e.reader(*input)) return 0;
    return e.add(std::make_unique<Stream>(e.newHandle(), flags, *input));
}

bool FreeStream(Handle stream) {
    Mixer& e = engine();
    std::scoped_lock guard(e.structure, e.render);
    Stream* target = e.find(stream);
    // A stream that a tempo stream still reads cannot be freed; the tempo stream has to go first.
    if (!target || e.reader(*target)) return false;
    e.forget(*target);
    Stream* source = target->source();
    const bool freeSource = source && (target->flags() & TempoFreeSource);
    const Handle sourceHandle = source ? source->handle() : 0;
    // Erasing the target ends it, so its flags and its source are read above. The reader goes
    // before the source it refers to.
    e.erase(stream);
    if (freeSource) e.erase(sourceHandle);
    return true;
}

bool GetChannelInfo(Handle channel, ChannelInfo& info) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    if (!stream) return false;
    info = {stream->rate(), stream->channels(), stream->flags()};
    return true;
}

bool SetTempo(Handle tempoStream, double percent) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(tempoStream);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!stream || !stream->tempo() || !(percent >= 5 && percent <= 1000)) return false;
    if (percent == stream->tempo()->tempo()) return true;
    if (!stream->tempo()->setTempo(percent)) return false;
    e.changed(*stream);
    return true;
}

bool SetPitch(Handle tempoStream, double semitones) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(tempoStream);
    if (!stream || !stream->tempo() || !(semitones >= -60 && semitones <= 60)) return false;
    if (semitones == stream->tempo()->pitch()) return true;
    if (!stream->tempo()->setPitch(semitones)) return false;
    e.changed(*stream);
    return true;
}

QString TempoAndKeyProblem() {
    QString why;
    Stretcher::Available(&why);
    return why;
}

bool GetTempo(Handle tempoStream, double& percent) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    const Stream* stream = e.find(tempoStream);
    if (!stream || !stream->tempo()) return false;
    percent = stream->tempo()->tempo();
    return true;
}

bool PlayChannel(Handle channel) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    // A decoding stream is not played: its sound is drawn by ReadChannelData or through a tempo
    // stream.
    if (!stream || stream->decoding() || !e.device()) return false;
    e.play(*stream);
    return true;
}

bool StopChannel(Handle channel) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    if (!stream || stream->decoding()) return false;
    e.stop(*stream);
    return true;
}

bool ChannelPlaying(Handle channel) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    return stream && e.sounding(*stream);
}

bool ChannelRanOut(Handle channel) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    return stream && e.ranOut(*stream);
}

qint64 ChannelLength(Handle channel) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    return stream ? stream->lengthFrames() * stream->bytesPerFrame() : -1;
}

bool ChannelLengthMeasured(Handle channel) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    return stream && stream->lengthMeasured();
}

qint64 ChannelPosition(Handle channel) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    // Rounded to a frame before the multiplication, so that the result falls on a frame border:
    // 100.6 at 4 bytes a frame gives 404.
    return stream ? std::llround(e.heardPosition(*stream)) * stream->bytesPerFrame() : -1;
}

double ChannelSecondsAt(Handle channel, double heardFrame) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    if (!stream) return std::nan("");
    return stream->clock().linePosition(std::llround(heardFrame)) / stream->rate();
}

bool SeekChannel(Handle channel, qint64 bytes) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    if (!stream || bytes < 0) return false;
    // Division drops a part frame: byte 1003 at 4 bytes a frame seeks to frame 250. The frame just
    // at the length is accepted, one beyond it refused.
    const qint64 frame = bytes / stream->bytesPerFrame();
    if (frame > stream->lengthFrames()) return false;
    return e.seek(*stream, frame);
}

bool AlignChannel(Handle channel, Handle leader, double offsetSeconds) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    const Stream* lead = e.find(leader);
    if (!stream || !lead || stream == lead || !std::isfinite(offsetSeconds)) return false;
    // Goes through seconds because the two rates may differ: a leader at frame 441000 of 44100 Hz
    // stands at 10 s, and an offset of -0.5 puts a 48000 Hz stream at frame 456000. A target
    // outside the stream is moved to its nearest end, where SeekChannel would refuse it.
    const double seconds = e.standing(*lead) / lead->rate() + offsetSeconds;
    const qint64 frame =
        std::clamp<qint64>(std::llround(seconds * stream->rate()), 0, stream->lengthFrames());
    return e.seek(*stream, frame);
}

float BytesToSeconds(Handle channel, qint64 bytes) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    if (!stream || bytes < 0) return -1;
    return static_cast<float>(static_cast<double>(bytes) /
                              (static_cast<double>(stream->bytesPerFrame()) * stream->rate()));
}

qint64 SecondsToBytes(Handle channel, float seconds) {
    Mixer& e = engine();
    std::lock_guard guard(e.structure);
    const Stream* stream = e.find(channel);
    if (!stream || !(seconds >= 0)) return -1;
    // Cut to whole frames before the bytes are counted: 0.5 s at 44100 Hz and 4 bytes a frame is
    // 22050 frames, 88200 bytes.
    const auto frames = static_cast<qint64>(static_cast<double>(seconds) * stream->rate());
    return frames * stream->bytesPerFrame();
}

bool GetChannelAttributes(Handle channel, int& frequency, int& volume, int& pan) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    const Stream* stream = e.find(channel);
    if (!stream) return false;
    frequency = stream->frequency;
    volume = stream->volume;
    pan = stream->pan;
    return true;
}

bool SetChannelAttributes(Handle channel, int frequency, int volume, int pan) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    if (!stream) return false;
    // 0 asks for the stream's own rate, which then has to pass the range test like any other.
    if (frequency == 0) frequency = stream->rate();
    const bool frequencyOk =
        frequency == KeepFrequency || (frequency * Stream::MaxSpeedUp >= OutputRate &&
                                       frequency <= OutputRate * Stream::MaxSpeedUp);
    const bool volumeOk = volume == KeepVolume || (volume >= 0 && volume <= 100);
    const bool panOk = pan == KeepPan || (pan >= -100 && pan <= 100);
    // All three are checked before one is stored, so a refused call changes nothing.
    if (!frequencyOk || !volumeOk || !panOk) return false;
    if (volume != KeepVolume) stream->volume = volume;
    if (pan != KeepPan) stream->pan = pan;
    if (frequency != KeepFrequency && frequency != stream->frequency) {
        stream->frequency = frequency;
        e.changed(*stream);
    }
    return true;
}

Handle AddEffect(Handle channel, EffectType type, int priority) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    if (!stream) return 0;
    std::unique_ptr<Effect> effect = CreateEffect(type, stream->rate(), stream->channels());
    if (!effect) return 0;
    const Handle handle = e.newHandle();
    stream->chain().addEffect(handle, priority, std::move(effect));
    return handle;
}

bool SetEffectParameters(Handle effect, const EffectParameters& parameters) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.holderOf(effect);
    Effect* target = stream ? stream->chain().effect(effect) : nullptr;
    // index() tells which kind of parameters is held; an effect keeps the kind it has now.
    if (!target || target->parameters().index() != parameters.index()) return false;
    target->setParameters(parameters);
    return true;
}

bool GetEffectParameters(Handle effect, EffectParameters& parameters) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.holderOf(effect);
    const Effect* target = stream ? stream->chain().effect(effect) : nullptr;
    if (!target) return false;
    parameters = target->parameters();
    return true;
}

bool RemoveEffect(Handle channel, Handle effect) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    // Effects and callbacks share one chain and one run of handles, so effect() is asked first:
    // RemoveEffect does not take out a callback, and RemoveDsp turns down an effect.
    return stream && stream->chain().effect(effect) && stream->chain().remove(effect);
}

Handle AddDsp(Handle channel, DspCallback callback, void* user, int priority) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    if (!stream || !callback) return 0;
    const Handle handle = e.newHandle();
    stream->chain().addDsp(handle, priority, callback, user);
    return handle;
}

bool RemoveDsp(Handle channel, Handle dsp) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    return stream && stream->chain().holds(dsp) && !stream->chain().effect(dsp) &&
           stream->chain().remove(dsp);
}

Handle AddRenderSource(std::shared_ptr<RenderSource> source) {
    return engine().addSource(std::move(source));
}

bool RemoveRenderSource(Handle source) {
    return engine().removeSource(source);
}

int ReadChannelData(Handle channel, float* interleaved, int frames) {
    Mixer& e = engine();
    std::lock_guard guard(e.render);
    Stream* stream = e.find(channel);
    // -1 marks a refused call, apart from a read that yields nothing. The render lock is held for
    // the whole read, so other calls that need it wait.
    if (!stream || !stream->decoding() || frames < 0 || !interleaved) return -1;
    return stream->read(interleaved, frames);
}

} // namespace canterel::platform::audio
