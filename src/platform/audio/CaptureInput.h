#pragma once

#include "platform/audio/Capture.h"

#include <memory>

namespace canterel::platform::audio {

// A running capture: it writes what it captures into the ring it was given and calls `handed`
// when whole buffers were handed over. Destruction stops it.
class CaptureInput {
public:
    using Handed = std::function<void()>;
    virtual ~CaptureInput() = default;
    virtual bool soundCard() const { return false; }
    virtual double latency() const = 0;
    // A capture stepped with the manual output: captures what was sung up to the mix frame
    // heard now.
    virtual void step(qint64 heardNow) { (void)heardNow; }
};

// The sound card's default recording device through PortAudio; nullptr when it does not open.
std::unique_ptr<CaptureInput> OpenCaptureCard(int rate, int channels, CaptureRing& ring,
                                              CaptureInput::Handed handed, QString& error);

// Silence, or a WAV file sung in song time; real time, or stepped when `stepped`.
std::unique_ptr<CaptureInput> OpenSungCapture(const CaptureSource& source, int rate, int channels,
                                              bool stepped, qint64 heardNow, CaptureRing& ring,
                                              CaptureInput::Handed handed, QString& error);

// The manual output moved on: a stepped capture takes what was sung meanwhile.
void StepCapture();

} // namespace canterel::platform::audio
