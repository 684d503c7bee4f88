#include "platform/audio/OutputDevice.h"

#include <algorithm>
#include <atomic>
#include <portaudio.h>

namespace canterel::platform::audio {

namespace {

// PortAudio in blocking mode on a thread of our own: decoding and the tempo stretcher run
// there, outside the host's real-time callback, and the write paces the thread.
class SoundCard final : public OutputDevice {
public:
    SoundCard(PaStream* stream, RenderFunction render)
        : stream_(stream), render_(std::move(render)), block_(2 * DeviceBlockFrames),
          thread_([this] { run(); }) {}

    ~SoundCard() override {
        stop_ = true;
        thread_.join();
        Pa_StopStream(stream_);
        Pa_CloseStream(stream_);
        Pa_Terminate();
    }

private:
    void run() {
        while (!stop_) {
            std::fill(block_.begin(), block_.end(), 0.0f);
            render_(block_.data(), DeviceBlockFrames);
            Pa_WriteStream(stream_, block_.data(), DeviceBlockFrames);
        }
    }

    PaStream* stream_;
    RenderFunction render_;
    std::vector<float> block_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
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
