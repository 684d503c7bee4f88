/*
 * Keeps one process-wide pointer to the replacement backend, null meaning ALSA; each scope
 * restores the pointer it found, so nested scopes must end in reverse order and outlived backends
 * never stay installed.
 */
#include "platform/mixer/SimpleMixer.h"

#include "platform/mixer/AlsaMixer.h"

namespace canterel::platform {

namespace {

SimpleMixerBackend*& installed() {
    static SimpleMixerBackend* current = nullptr;
    return current;
}

} // namespace

SimpleMixerBackend& CurrentMixerBackend() {
    static AlsaMixerBackend alsa;
    SimpleMixerBackend* current = installed();
    return current ? *current : alsa;
}

ScopedMixerBackend::ScopedMixerBackend(SimpleMixerBackend& backend) : previous_(installed()) {
    installed() = &backend;
}

ScopedMixerBackend::~ScopedMixerBackend() {
    installed() = previous_;
}

} // namespace canterel::platform
