#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace canterel::platform::audio {

// Fills a block of interleaved stereo floats with the next frames of the mix. Called on the
// device's thread; it copies the mix made ahead (no file reads, no allocation) and lets the
// render sources (the synthesizer) add theirs.
using RenderFunction = std::function<void(float* stereo, int frames)>;

// Where the mix goes. A device runs its own thread (or none, for the manual device) and asks
// for blocks of the mix as it consumes them.
class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    // Seconds from handing a frame to the device until it is heard.
    virtual double latency() const { return 0; }
    // Whether this is a sound card (not the null or the manual device).
    virtual bool soundCard() const { return false; }
};

inline constexpr int DeviceBlockFrames = 256;

// The desktop's default output through PortAudio; nullptr when it does not open.
std::unique_ptr<OutputDevice> OpenDefaultSoundCard(int rate, RenderFunction render);

// Sound card `card` (see SelectOutputCard) through PortAudio, opened as a desktop accepts it:
// ALSA's default device told the card; on a desktop whose default takes no card (a sound
// server's), the desktop's default for the first card and the card's own default or plug device
// for any other; nullptr when none opens. With no card present at all, card n stands for itself,
// so that an ALSA configuration's own devices can take its place.
std::unique_ptr<OutputDevice> OpenSoundCard(int rate, int card, const RenderFunction& render);

// Consumes the mix in real time without a sound card, so positions advance as if heard.
std::unique_ptr<OutputDevice> OpenNullDevice(int rate, RenderFunction render);

// For tests and offline rendering: consumes the mix only when told, on the caller's thread,
// copying it out when asked, and claims a fixed output latency.
class ManualDevice final : public OutputDevice {
public:
    ManualDevice(RenderFunction render, double latency);
    void advance(int frames, float* stereo = nullptr);
    double latency() const override { return latency_; }

private:
    RenderFunction render_;
    double latency_;
    std::vector<float> block_;
};

} // namespace canterel::platform::audio
