#include "platform/audio/AudioEngine.h"

#include "platform/audio/OutputDevice.h"
#include "platform/audio/Stream.h"
#include "platform/audio/effects/Effect.h"

#include <map>
#include <mutex>

namespace canterel::platform::audio {

namespace {

// The engine's state. The GUI thread changes it under `lock`; the device thread only tries
// the lock for each block and, when the GUI thread holds it, leaves that block silent instead
// of waiting. Callbacks run under the lock and must not call the engine.
class Engine {
public:
    static Engine& instance() {
        static Engine engine;
        return engine;
    }

    ~Engine() { close(); }

    void close() {
        manual = nullptr;
        device.reset();
        // Tempo streams first: they read from their sources.
        std::erase_if(streams, [](const auto& entry) { return entry.second->tempo() != nullptr; });
        streams.clear();
        sources.clear();
    }

    Handle newHandle() {
        if (nextHandle == 0) nextHandle = 1;
        return nextHandle++;
    }

    Stream* find(Handle handle) const {
        const auto found = streams.find(handle);
        return found == streams.end() ? nullptr : found->second.get();
    }

    Stream* reader(const Stream& source) const {
        for (const auto& [handle, stream] : streams) {
            if (stream->source() == &source) return stream.get();
        }
        return nullptr;
    }

    Stream* holderOf(Handle chainEntry) const {
        for (const auto& [handle, stream] : streams) {
            if (stream->chain().holds(chainEntry)) return stream.get();
        }
        return nullptr;
    }

    void render(float* stereo, int frames) {
        std::unique_lock guard(lock, std::try_to_lock);
        if (!guard.owns_lock()) return;
        for (const auto& [handle, stream] : streams) {
            if (!stream->decoding()) stream->mixInto(stereo, frames, OutputRate);
        }
        for (const auto& [handle, source] : sources)
            source->render(stereo, frames);
    }

    std::mutex lock;
    std::map<Handle, std::unique_ptr<Stream>> streams;
    std::map<Handle, std::shared_ptr<RenderSource>> sources;
    Handle nextHandle = 1;
    ManualDevice* manual = nullptr;
    std::unique_ptr<OutputDevice> device; // last, so it stops before the streams go
};

Engine& engine() {
    return Engine::instance();
}

std::unique_ptr<OutputDevice> openDevice(OutputChoice choice, RenderFunction render) {
    if (choice == OutputChoice::Default && qgetenv("CANTEREL_AUDIO_DEVICE") != "null") {
        if (auto card = OpenSoundCard(OutputRate, render)) return card;
    }
    return OpenNullDevice(OutputRate, std::move(render));
}

} // namespace

bool OpenOutput(OutputChoice choice) {
    Engine& e = engine();
    e.close();
    RenderFunction render = [&e](float* stereo, int frames) { e.render(stereo, frames); };
    if (choice == OutputChoice::Manual) {
        auto manual = std::make_unique<ManualDevice>(std::move(render));
        e.manual = manual.get();
        e.device = std::move(manual);
    } else {
        e.device = openDevice(choice, std::move(render));
    }
    return e.device != nullptr;
}

void CloseOutput() {
    engine().close();
}

bool AdvanceOutput(int frames, float* stereo) {
    if (!engine().manual || frames < 0) return false;
    engine().manual->advance(frames, stereo);
    return true;
}

bool FloatSamplesAvailable() {
    return engine().device != nullptr;
}

Handle CreateFileStream(const QString& path, quint32 flags) {
    if (flags & ~(StreamDecode | SampleFloat | SampleLoop)) return 0;
    // Opening scans the whole file: done before taking the lock, so playback goes on meanwhile.
    std::unique_ptr<Decoder> decoder = OpenDecoder(path);
    if (!decoder) return 0;
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Handle handle = e.newHandle();
    e.streams.emplace(handle, std::make_unique<Stream>(handle, flags, std::move(decoder)));
    return handle;
}

Handle CreateTempoStream(Handle source, quint32 flags) {
    if (flags & ~(StreamDecode | SampleFloat | TempoFreeSource)) return 0;
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* input = e.find(source);
    if (!input || !input->decoding() || e.reader(*input)) return 0;
    const Handle handle = e.newHandle();
    e.streams.emplace(handle, std::make_unique<Stream>(handle, flags, *input));
    return handle;
}

bool FreeStream(Handle stream) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* target = e.find(stream);
    if (!target || e.reader(*target)) return false;
    Stream* source = target->source();
    const bool freeSource = source && (target->flags() & TempoFreeSource);
    const Handle sourceHandle = source ? source->handle() : 0;
    e.streams.erase(stream);
    if (freeSource) e.streams.erase(sourceHandle);
    return true;
}

bool GetChannelInfo(Handle channel, ChannelInfo& info) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(channel);
    if (!stream) return false;
    info = {stream->rate(), stream->channels(), stream->flags()};
    return true;
}

bool SetTempo(Handle tempoStream, double percent) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(tempoStream);
    if (!stream || !stream->tempo() || !(percent >= 5 && percent <= 1000)) return false;
    stream->tempo()->setTempo(percent);
    return true;
}

bool SetPitch(Handle tempoStream, double semitones) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(tempoStream);
    if (!stream || !stream->tempo() || !(semitones >= -60 && semitones <= 60)) return false;
    stream->tempo()->setPitch(semitones);
    return true;
}

bool PlayChannel(Handle channel) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    if (!stream || stream->decoding() || !e.device) return false;
    stream->playing = true;
    return true;
}

bool StopChannel(Handle channel) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    if (!stream || stream->decoding()) return false;
    stream->playing = false;
    return true;
}

bool ChannelPlaying(Handle channel) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(channel);
    return stream && stream->playing;
}

qint64 ChannelLength(Handle channel) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(channel);
    return stream ? stream->lengthFrames() * stream->bytesPerFrame() : -1;
}

qint64 ChannelPosition(Handle channel) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(channel);
    return stream ? stream->positionFrames() * stream->bytesPerFrame() : -1;
}

bool SeekChannel(Handle channel, qint64 bytes) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    if (!stream || bytes < 0) return false;
    const qint64 frame = bytes / stream->bytesPerFrame();
    return frame <= stream->lengthFrames() && stream->seek(frame);
}

float BytesToSeconds(Handle channel, qint64 bytes) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(channel);
    if (!stream || bytes < 0) return -1;
    return static_cast<float>(static_cast<double>(bytes) /
                              (static_cast<double>(stream->bytesPerFrame()) * stream->rate()));
}

qint64 SecondsToBytes(Handle channel, float seconds) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(channel);
    if (!stream || !(seconds >= 0)) return -1;
    const auto frames = static_cast<qint64>(static_cast<double>(seconds) * stream->rate());
    return frames * stream->bytesPerFrame();
}

bool GetChannelAttributes(Handle channel, int& frequency, int& volume, int& pan) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    const Stream* stream = e.find(channel);
    if (!stream) return false;
    frequency = stream->frequency;
    volume = stream->volume;
    pan = stream->pan;
    return true;
}

bool SetChannelAttributes(Handle channel, int frequency, int volume, int pan) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    if (!stream) return false;
    if (frequency == 0) frequency = stream->rate();
    const bool frequencyOk =
        frequency == KeepFrequency || (frequency * Stream::MaxSpeedUp >= OutputRate &&
                                       frequency <= OutputRate * Stream::MaxSpeedUp);
    const bool volumeOk = volume == KeepVolume || (volume >= 0 && volume <= 100);
    const bool panOk = pan == KeepPan || (pan >= -100 && pan <= 100);
    if (!frequencyOk || !volumeOk || !panOk) return false;
    if (frequency != KeepFrequency) stream->frequency = frequency;
    if (volume != KeepVolume) stream->volume = volume;
    if (pan != KeepPan) stream->pan = pan;
    return true;
}

Handle AddEffect(Handle channel, EffectType type, int priority) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    if (!stream) return 0;
    std::unique_ptr<Effect> effect = CreateEffect(type, stream->rate(), stream->channels());
    if (!effect) return 0;
    const Handle handle = e.newHandle();
    stream->chain().addEffect(handle, priority, std::move(effect));
    return handle;
}

bool SetEffectParameters(Handle effect, const EffectParameters& parameters) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.holderOf(effect);
    Effect* target = stream ? stream->chain().effect(effect) : nullptr;
    if (!target || target->parameters().index() != parameters.index()) return false;
    target->setParameters(parameters);
    return true;
}

bool GetEffectParameters(Handle effect, EffectParameters& parameters) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.holderOf(effect);
    const Effect* target = stream ? stream->chain().effect(effect) : nullptr;
    if (!target) return false;
    parameters = target->parameters();
    return true;
}

bool RemoveEffect(Handle channel, Handle effect) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    return stream && stream->chain().effect(effect) && stream->chain().remove(effect);
}

Handle AddDsp(Handle channel, DspCallback callback, void* user, int priority) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    if (!stream || !callback) return 0;
    const Handle handle = e.newHandle();
    stream->chain().addDsp(handle, priority, callback, user);
    return handle;
}

bool RemoveDsp(Handle channel, Handle dsp) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    return stream && stream->chain().holds(dsp) && !stream->chain().effect(dsp) &&
           stream->chain().remove(dsp);
}

Handle AddRenderSource(std::shared_ptr<RenderSource> source) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    if (!source || !e.device) return 0;
    const Handle handle = e.newHandle();
    e.sources.emplace(handle, std::move(source));
    return handle;
}

bool RemoveRenderSource(Handle source) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    return e.sources.erase(source) > 0;
}

int ReadChannelData(Handle channel, float* interleaved, int frames) {
    Engine& e = engine();
    std::lock_guard guard(e.lock);
    Stream* stream = e.find(channel);
    if (!stream || !stream->decoding() || frames < 0 || !interleaved) return -1;
    return stream->read(interleaved, frames);
}

} // namespace canterel::platform::audio
