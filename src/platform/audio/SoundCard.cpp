#include "platform/audio/DeviceThread.h"
#include "platform/audio/PortAudioLibrary.h"
#include "platform/audio/StderrFilter.h"

#include <QByteArray>
#include <QtGlobal>
#include <alsa/asoundlib.h>
#include <chrono>
#include <optional>
#include <vector>
#include <pa_linux_alsa.h>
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

// PortAudio's debug lines of an open that failed inside its ALSA layer ("Expression '...'
// failed in ..."): the caller tells the user itself.
bool FailedOpenNoise(const QByteArray& line) {
    return line.startsWith("Expression '");
}

// ALSA's messages say what a failed call returns anyway (an unknown device name, a card that
// is busy); whoever called it decides what the user is told.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The ALSA number of the card-th card present (the mixer's numbering); with no card at all the
// number itself.
std::optional<int> AlsaCardNumber(int card) {
    if (card < 0) return std::nullopt;
    std::vector<int> present;
    for (int number = -1; snd_card_next(&number) == 0 && number >= 0;)
        present.push_back(number);
    if (present.empty()) return card;
    if (card >= static_cast<int>(present.size())) return std::nullopt;
    return present[static_cast<size_t>(card)];
}

// The ALSA devices that play on the card-th card (ALSA number `number`), in the order tried:
// the desktop's default told the card (plain ALSA); where the default takes no card (a sound
// server's plugin, PulseAudio or PipeWire), the desktop's default for the first card, which the
// server plays on unless told otherwise; then the card's own default (its hardware default,
// mixed as ALSA configures the card) and its plug device.
std::vector<QByteArray> CardDevices(int card, int number) {
    const QByteArray arg = ":CARD=" + QByteArray::number(number);
    std::vector<QByteArray> names{"default" + arg};
    if (card == 0) names.emplace_back("default");
    names.push_back("sysdefault" + arg);
    names.push_back("plughw" + arg);
    return names;
}

// Whether ALSA opens `name` for playback now. Asked before PortAudio, which prints debug lines
// at every open that fails.
bool AlsaOpens(const QByteArray& name) {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_close(pcm);
    return true;
}

// The latency the default stream would ask for: the default device's, else a tenth of a second.
double SuggestedLatency() {
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    return info ? info->defaultHighOutputLatency : 0.1;
}

// Started, or closed again with the library's reference given back.
std::unique_ptr<OutputDevice> started(PaError opened, PaStream* stream, int rate,
                                      RenderFunction render) {
    if (opened != paNoError || Pa_StartStream(stream) != paNoError) {
        if (stream) Pa_CloseStream(stream);
        Pa_Terminate();
        return nullptr;
    }
    return std::make_unique<SoundCard>(stream, rate, std::move(render));
}

} // namespace

bool StartPortAudio() {
    // Starting a JACK server of its own is not for a karaoke player to do.
    if (!qEnvironmentVariableIsSet("JACK_NO_START_SERVER")) qputenv("JACK_NO_START_SERVER", "1");
    snd_lib_error_set_handler(QuietAlsa);
    const StderrFilter quiet(JackNoise);
    return Pa_Initialize() == paNoError;
}

std::unique_ptr<OutputDevice> OpenDefaultSoundCard(int rate, RenderFunction render) {
    if (!StartPortAudio()) return nullptr;
    PaStream* stream = nullptr;
    const PaError opened =
        Pa_OpenDefaultStream(&stream, 0, 2, paFloat32, rate, DeviceBlockFrames, nullptr, nullptr);
    return started(opened, stream, rate, std::move(render));
}

namespace {

// ALSA device `name` through PortAudio; nullptr when it does not open.
std::unique_ptr<OutputDevice> OpenAlsaDevice(int rate, const QByteArray& name,
                                             RenderFunction render) {
    if (!StartPortAudio()) return nullptr;
    PaAlsaStreamInfo alsa;
    PaAlsa_InitializeStreamInfo(&alsa);
    alsa.deviceString = name.constData();
    PaStreamParameters output{};
    output.device = paUseHostApiSpecificDeviceSpecification;
    output.channelCount = 2;
    output.sampleFormat = paFloat32;
    output.suggestedLatency = SuggestedLatency();
    output.hostApiSpecificStreamInfo = &alsa;
    PaStream* stream = nullptr;
    PaError opened = paNoError;
    {
        const StderrFilter quiet(FailedOpenNoise);
        opened = Pa_OpenStream(&stream, nullptr, &output, rate, DeviceBlockFrames, paNoFlag,
                               nullptr, nullptr);
    }
    return started(opened, stream, rate, std::move(render));
}

} // namespace

std::unique_ptr<OutputDevice> OpenSoundCard(int rate, int card, const RenderFunction& render) {
    const std::optional<int> number = AlsaCardNumber(card);
    if (!number) return nullptr;
    snd_lib_error_set_handler(QuietAlsa);
    for (const QByteArray& name : CardDevices(card, *number)) {
        if (!AlsaOpens(name)) continue;
        if (auto device = OpenAlsaDevice(rate, name, render)) return device;
    }
    return nullptr;
}

} // namespace canterel::platform::audio
