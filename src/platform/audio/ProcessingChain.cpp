/*
 * Keeps one sorted list of owned effects and plain callbacks, and runs a block through it in
 * place, so each entry works on what the one before it left. Sorting happens on insertion, which
 * leaves run() a simple walk.
 */
#include "platform/audio/ProcessingChain.h"

#include <algorithm>

namespace canterel::platform::audio {

void ProcessingChain::addEffect(Handle handle, int priority, std::unique_ptr<Effect> effect) {
    insert({handle, priority, std::move(effect), nullptr, nullptr});
}

void ProcessingChain::addDsp(Handle handle, int priority, DspCallback callback, void* user) {
    insert({handle, priority, nullptr, callback, user});
}

void ProcessingChain::insert(Entry entry) {
    // The strict comparison puts equals behind those already there: adding 3 to 5, 3, 1 lands just
    // before the 1.
    const auto place = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.priority < entry.priority; });
    entries_.insert(place, std::move(entry));
}

bool ProcessingChain::remove(Handle handle) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.handle == handle; });
    if (found == entries_.end()) return false;
    // Destroys the owned effect too, so a pointer obtained from effect() is dead after this.
    entries_.erase(found);
    return true;
}

bool ProcessingChain::holds(Handle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.handle == handle; });
}

Effect* ProcessingChain::effect(Handle handle) const {
    for (const Entry& e : entries_) {
        // Also null for a handle that belongs to a callback.
        if (e.handle == handle) return e.effect.get();
    }
    return nullptr;
}

void ProcessingChain::run(Handle channel, float* interleaved, int frames, int channels) const {
    if (frames <= 0) return;
    // Callbacks take the size in bytes: 512 stereo frames make 4096.
    const auto bytes = static_cast<quint32>(frames * channels * static_cast<int>(sizeof(float)));
    for (const Entry& e : entries_) {
        if (e.effect)
            e.effect->process(interleaved, frames);
        else
            e.dsp(e.handle, channel, interleaved, bytes, e.user);
    }
}

} // namespace canterel::platform::audio
