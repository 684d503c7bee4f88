#include "platform/audio/DeviceThread.h"

#include <portaudio.h>

namespace canterel::platform::audio {

namespace {

// A started PortAudio stream, with the library it keeps initialised.
class OpenStream {
public:
    explicit OpenStream(PaStream* stream) : stream_(stream) {}
    ~OpenStream() {
        Pa_StopStream(stream_);
        Pa_CloseStream(stream_);
        Pa_Terminate();
    }
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;

private:
    PaStream* stream_;
};

// PortAudio in blocking mode on a thread of our own: decoding and the tempo stretcher run
// there, outside the host's real-time callback, and the write paces the thread.
class SoundCard final : public OutputDevice {
public:
    SoundCard(PaStream* stream, RenderFunction render)
        : stream_(stream), thread_(std::move(render), [stream](const float* stereo, int frames) {
              Pa_WriteStream(stream, stereo, frames);
          }) {}

private:
    OpenStream stream_;
    DeviceThread thread_; // last: it stops before the stream closes
};

} // namespace

std::unique_ptr<OutputDevice> OpenSoundCard(int rate, RenderFunction render) {
    if (Pa_Initialize() != paNoError) return nullptr;
    PaStream* stream = nullptr;
    if (Pa_OpenDefaultStream(&stream, 0, 2, paFloat32, rate, DeviceBlockFrames, nullptr, nullptr) !=
            paNoError ||
        Pa_StartStream(stream) != paNoError) {
        if (stream) Pa_CloseStream(stream);
        Pa_Terminate();
        return nullptr;
    }
    return std::make_unique<SoundCard>(stream, std::move(render));
}

} // namespace canterel::platform::audio
