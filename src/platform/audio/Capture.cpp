/*
 * Keeps the one capture in a single shared state: a ring of buffers, the input that writes it, and
 * the callback told when buffers are handed over. Opening closes the previous capture, makes a new
 * ring, then picks either the recording card or a silent or sung input to fill it. The GUI thread
 * takes buffers out of the ring at its own pace. Closing drops input and ring, while the chosen
 * source and the callback stay for the next capture.
 */
#include "platform/audio/Capture.h"

#include "platform/audio/CaptureInput.h"
#include "platform/audio/Mixer.h"

#include <mutex>

namespace canterel::platform::audio {

namespace {

// 1000-byte buffers: at 44100 Hz stereo one comes every 5.7 ms. 1024 of them hold 5.8 s of
// that, so a GUI thread held up for seconds loses nothing.
constexpr int BufferSamples = 500;
constexpr int RingSlots = 1024;

class CaptureState {
public:
    static CaptureState& instance() {
        static CaptureState state;
        return state;
    }

    CaptureSource source;
    std::unique_ptr<CaptureRing> ring;
    std::unique_ptr<CaptureInput> input; // goes before the ring it writes
    std::mutex notifyLock;
    std::function<void()> notify;

    // Calls the callback with the lock held, so SetCaptureNotify waits for a call in progress and
    // the old callback cannot run once it has returned. A callback that itself called
    // SetCaptureNotify would deadlock.
    void handed() {
        std::lock_guard guard(notifyLock);
        if (notify) notify();
    }

    void close() {
        input.reset();
        ring.reset();
    }

    ~CaptureState() { close(); }
};

CaptureState& state() {
    return CaptureState::instance();
}

} // namespace

void SetCaptureSource(CaptureSource source) {
    state().source = std::move(source);
}

bool OpenCapture(int rate, int channels, QString& error) {
    CaptureState& s = state();
    s.close();
    error.clear();
    if ((channels != 1 && channels != 2) || rate < 1000 || rate > 192000) {
        error = QStringLiteral("%1 Hz, %2 channels cannot be captured").arg(rate).arg(channels);
        return false;
    }
    s.ring = std::make_unique<CaptureRing>(BufferSamples, RingSlots, channels, rate);
    auto handed = [&s] { s.handed(); };
    const bool stepped = Mixer::instance().manual() != nullptr;
    // A copy, so that turning Default into Null below holds for this capture only; a later open
    // may still use the card.
    CaptureSource source = s.source;
    if (source.choice == CaptureChoice::Default) {
        if (!stepped && !NullOutputRequested()) {
            s.input = OpenCaptureCard(rate, channels, *s.ring, handed, error);
            if (!s.input) s.ring.reset();
            return s.input != nullptr;
        }
        source.choice = CaptureChoice::Null;
    }
    s.input = OpenSungCapture(source, rate, channels, stepped, Mixer::instance().heardFrame(),
                              *s.ring, handed, error);
    // With no input the ring goes too: TakeCapturedBuffer then finds nothing, and an existing
    // input always implies a ring, which GetCaptureReport relies on.
    if (!s.input) s.ring.reset();
    return s.input != nullptr;
}

void CloseCapture() {
    state().close();
}

bool CaptureRunning() {
    return state().input != nullptr;
}

bool TakeCapturedBuffer(CapturedBuffer& buffer) {
    CaptureState& s = state();
    return s.ring && s.ring->take(buffer);
}

void SetCaptureNotify(std::function<void()> notify) {
    CaptureState& s = state();
    std::lock_guard guard(s.notifyLock);
    s.notify = std::move(notify);
}

CaptureReport GetCaptureReport() {
    const CaptureState& s = state();
    if (!s.input) return {};
    return {s.input->soundCard(), s.input->latency(), s.ring->framesCaptured(),
            s.ring->framesDropped()};
}

qint64 HeardOutputFrame() {
    return Mixer::instance().heardFrame();
}

// The manual output device moved on: a stepped capture takes what was sung meanwhile.
void StepCapture() {
    CaptureState& s = state();
    if (s.input) s.input->step(Mixer::instance().heardFrame());
}

} // namespace canterel::platform::audio
