#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/effects/Effect.h"

#include <memory>
#include <vector>

namespace canterel::platform::audio {

// The effects and DSP callbacks of one channel, run on every block in priority order (higher
// first; equal priorities in the order they were added). Changed only while the engine holds
// its lock, so the device thread never sees a half-made list.
class ProcessingChain {
public:
    void addEffect(Handle handle, int priority, std::unique_ptr<Effect> effect);
    void addDsp(Handle handle, int priority, DspCallback callback, void* user);
    bool remove(Handle handle);
    bool holds(Handle handle) const;
    Effect* effect(Handle handle) const;
    void run(Handle channel, float* interleaved, int frames, int channels) const;

private:
    struct Entry {
        Handle handle = 0;
        int priority = 0;
        std::unique_ptr<Effect> effect;
        DspCallback dsp = nullptr;
        void* user = nullptr;
    };
    void insert(Entry entry);

    std::vector<Entry> entries_;
};

} // namespace canterel::platform::audio
