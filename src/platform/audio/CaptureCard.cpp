/*
 * Records from the default input device through PortAudio and writes each block to the capture
 * ring, stamped with the output frame heard when its first frame was sung. OpenCaptureCard starts
 * the library, opens the stream and returns the running input; from then on blocks arrive through
 * the stream's callback. The ring must outlive the object, whose destructor stops the stream
 * before closing it.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/CaptureInput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/PortAudioLibrary.h"

#include <portaudio.h>

namespace canterel::platform::audio {

namespace {

// The default recording device in callback mode. Each block is stamped from the device clocks:
// the output frame heard now, less how long ago the block's first frame reached the converter.
class CaptureCard final : public CaptureInput {
public:
    CaptureCard(int rate, int channels, CaptureRing& ring, Handed handed)
        : rate_(rate), channels_(channels), ring_(ring), handed_(std::move(handed)) {}

    // A null stream means open failed, and then OpenCaptureCard itself calls Pa_Terminate;
    // returning early here keeps that call from being made twice.
    ~CaptureCard() override {
        if (!stream_) return;
        Pa_StopStream(stream_);
        Pa_CloseStream(stream_);
        Pa_Terminate();
    }

    bool open(QString& error) {
        PaStreamParameters input{};
        input.device = Pa_GetDefaultInputDevice();
        if (input.device == paNoDevice) {
            error = QStringLiteral("no recording device");
            return false;
        }
        input.channelCount = channels_;
        input.sampleFormat = paInt16;
        input.suggestedLatency = Pa_GetDeviceInfo(input.device)->defaultLowInputLatency;
        PaError result = Pa_OpenStream(&stream_, &input, nullptr, rate_, paFramesPerBufferUnspecified,
                                       paNoFlag, &CaptureCard::callback, this);
        if (result == paNoError) {
            // Read before the stream starts, because the callback may run at once and captured
            // falls back on this value.
            latency_ = Pa_GetStreamInfo(stream_)->inputLatency;
            result = Pa_StartStream(stream_);
        }
        if (result != paNoError) {
            error = QString::fromUtf8(Pa_GetErrorText(result));
            if (stream_) Pa_CloseStream(stream_);
            stream_ = nullptr;
            return false;
        }
        return true;
    }

    bool soundCard() const override { return true; }
    double latency() const override { return latency_; }

private:
    static int callback(const void* input, void*, unsigned long frames,
                        const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags, void* user) {
        auto* self = static_cast<CaptureCard*>(user);
        if (input) self->captured(static_cast<const qint16*>(input), static_cast<int>(frames), time);
        return paContinue;
    }

    void captured(const qint16* samples, int frames, const PaStreamCallbackTimeInfo* time) {
        double ago = time ? time->currentTime - time->inputBufferAdcTime : 0;
        // Written as a negation so that NaN is caught along with zero, negative times and a second
        // or more. The fallback is the input latency plus the block's own length: with 0.01 s
        // latency, 441 frames at 44100 Hz give 0.02 s, so the stamp lies 882 mix frames back.
        if (!(ago > 0 && ago < 1)) ago = latency_ + static_cast<double>(frames) / rate_;
        const double heard = static_cast<double>(Mixer::instance().heardFrame()) - ago * OutputRate;
        // The last argument is the number of mix frames one captured frame spans, 2 for a capture
        // at 22050 Hz.
        if (ring_.write(samples, frames, heard, static_cast<double>(OutputRate) / rate_) > 0)
            handed_();
    }

    const int rate_;
    const int channels_;
    CaptureRing& ring_;
    Handed handed_;
    PaStream* stream_ = nullptr;
    double latency_ = 0;
};

} // namespace

std::unique_ptr<CaptureInput> OpenCaptureCard(int rate, int channels, CaptureRing& ring,
                                              CaptureInput::Handed handed, QString& error) {
    if (!StartPortAudio()) {
        error = QStringLiteral("the sound system did not start");
        return nullptr;
    }
    auto card = std::make_unique<CaptureCard>(rate, channels, ring, std::move(handed));
    if (!card->open(error)) {
        Pa_Terminate();
        return nullptr;
    }
    return card;
}

} // namespace canterel::platform::audio
