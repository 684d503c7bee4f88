#include "platform/audio/DeviceThread.h"
#include "platform/audio/PortAudioLibrary.h"
#include "platform/audio/StderrFilter.h"

#include <QtGlobal>
#include <chrono>
#include <portaudio.h>

namespace canterel::platform::audio {

namespace {

using Clock = std::chrono::steady_clock;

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

    PaStream* get() const { return stream_; }

private:
    PaStream* stream_;
};

// A card's writes block once its buffer is full, and that paces the device thread. A sink that
// takes everything at once (the ALSA null or file plugin) would let the thread run through the
// song in no time: until the device has once shown that a write would block, the thread waits
// for the clock, keeping no more than the latency ahead of it.
class WritePacer {
public:
    WritePacer(int rate, double latency) : rate_(rate), ahead_(latency) {}

    void wrote(int frames, bool wouldHaveBlocked) {
        if (paced_ || (paced_ = wouldHaveBlocked)) return;
        written_ += frames;
        const double due = static_cast<double>(written_) / rate_ - ahead_;
        if (due > 0)
            std::this_thread::sleep_until(
                start_ + std::chrono::microseconds(static_cast<qint64>(due * 1e6)));
    }

private:
    const int rate_;
    const double ahead_;
    const Clock::time_point start_ = Clock::now();
    qint64 written_ = 0;
    bool paced_ = false;
};

// PortAudio in blocking mode on a thread of our own, which only copies the mix made ahead.
class SoundCard final : public OutputDevice {
public:
    SoundCard(PaStream* stream, int rate, RenderFunction render)
        : stream_(stream), latency_(Pa_GetStreamInfo(stream)->outputLatency),
          pacer_(rate, latency_),
          thread_(std::move(render),
                  [this](const float* stereo, int frames) { write(stereo, frames); }) {}

    double latency() const override { return latency_; }
    bool soundCard() const override { return true; }

private:
    void write(const float* stereo, int frames) {
        const bool wouldBlock = Pa_GetStreamWriteAvailable(stream_.get()) < frames;
        Pa_WriteStream(stream_.get(), stereo, static_cast<unsigned long>(frames));
        pacer_.wrote(frames, wouldBlock);
    }

    OpenStream stream_;
    const double latency_;
    WritePacer pacer_;
    DeviceThread thread_; // last: it stops before the stream closes
};

// PortAudio's probe of a JACK server that is not running prints several lines at every start;
// they say nothing to someone without JACK. Everything else the probe prints is kept.
bool JackNoise(const QByteArray& line) {
    return line.toLower().contains("jack") || line.startsWith("Cannot connect to server");
}

} // namespace

bool StartPortAudio() {
    // Starting a JACK server of its own is not for a karaoke player to do.
    if (!qEnvironmentVariableIsSet("JACK_NO_START_SERVER")) qputenv("JACK_NO_START_SERVER", "1");
    const StderrFilter quiet(JackNoise);
    return Pa_Initialize() == paNoError;
}

std::unique_ptr<OutputDevice> OpenSoundCard(int rate, RenderFunction render) {
    if (!StartPortAudio()) return nullptr;
    PaStream* stream = nullptr;
    if (Pa_OpenDefaultStream(&stream, 0, 2, paFloat32, rate, DeviceBlockFrames, nullptr, nullptr) !=
            paNoError ||
        Pa_StartStream(stream) != paNoError) {
        if (stream) Pa_CloseStream(stream);
        Pa_Terminate();
        return nullptr;
    }
    return std::make_unique<SoundCard>(stream, rate, std::move(render));
}

} // namespace canterel::platform::audio
