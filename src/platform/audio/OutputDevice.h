#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace canterel::platform::audio {

// Fills a block of interleaved stereo floats (already zeroed) with the mix.
using RenderFunction = std::function<void(float* stereo, int frames)>;

// Where the mix goes. A device runs its own thread (or none, for the manual device) and asks
// for blocks of the mix as it consumes them.
class OutputDevice {
public:
    virtual ~OutputDevice() = default;
};

inline constexpr int DeviceBlockFrames = 256;

// The default sound card through PortAudio; nullptr when it does not open.
std::unique_ptr<OutputDevice> OpenSoundCard(int rate, RenderFunction render);

// Consumes the mix in real time without a sound card, so positions advance as if heard.
std::unique_ptr<OutputDevice> OpenNullDevice(int rate, RenderFunction render);

// For tests and offline rendering: consumes the mix only when told, on the caller's thread,
// copying it out when asked.
class ManualDevice final : public OutputDevice {
public:
    explicit ManualDevice(RenderFunction render);
    void advance(int frames, float* stereo = nullptr);

private:
    RenderFunction render_;
    std::vector<float> block_;
};

} // namespace canterel::platform::audio
