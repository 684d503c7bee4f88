/*
 * Computes the parameter records of the four voice effects, either active at a value v or neutral.
 * The slot number picks the effect, and Changed applies the matching function to a copy of the
 * record passed in, which is then returned. Nothing is kept between calls, and applying the result
 * to a channel is left to the caller.
 */
#include "engine/VoiceEffectParameters.h"


namespace canterel {

using platform::audio::EchoParameters;
using platform::audio::EffectParameters;
using platform::audio::EffectType;
using platform::audio::ModulationParameters;
using platform::audio::ReverbParameters;

namespace {

// Reverb mix in dB for value v: 0 gives the full tail, 20 gives -96 dB (silent).
float ReverbMixFor(int v) {
    // The cube makes the tail fade slowly at first: 10 gives -12 dB. The product starts with a
    // double, so the multiplication is not done in int.
    return static_cast<float>(-0.012 * v * v * v);
}

void Activate(ReverbParameters& r, int v) {
    // Only the mix changes; the other reverb fields keep the values of the record passed in.
    r.reverbMix = ReverbMixFor(v);
}

void Activate(EchoParameters& e, int v) {
    e.wetDryMix = static_cast<float>(v);
    e.feedback = 50;
    e.leftDelay = 266;
    e.rightDelay = 266;
}

// Chorus and flanger share one record type, so their functions need distinct names where reverb
// and echo can use overloads.
void ActivateChorus(ModulationParameters& c, int v) {
    c.wetDryMix = static_cast<float>(v);
    // Integer division: 15 gives a depth of 7.
    c.depth = static_cast<float>(v / 2);
    c.feedback = 50;
    c.frequency = 1;
    c.delay = 20;
    c.phase = 3; // 90 degrees
}

void ActivateFlanger(ModulationParameters& f, int v) {
    f.wetDryMix = 50;
    f.depth = 100;
    f.feedback = -50;
    // Here v sets the speed of the sweep, while the mix stays fixed at 50.
    f.frequency = static_cast<float>(v);
    f.delay = 2;
    f.phase = 2; // 0 degrees
}

void Neutralise(ReverbParameters& r) {
    // The same formula at 20, so the neutral reverb equals the active one at that value.
    r.reverbMix = ReverbMixFor(20);
}

void Neutralise(EchoParameters& e) {
    e.wetDryMix = e.feedback = e.leftDelay = e.rightDelay = 0;
}

void NeutraliseChorus(ModulationParameters& c) {
    c.wetDryMix = c.depth = c.feedback = c.frequency = 0;
    // The delay stays at the value the active chorus uses; the mix of 0 is what takes the effect
    // out.
    c.delay = 20;
    c.phase = 0;
}

void NeutraliseFlanger(ModulationParameters& f) {
    f.wetDryMix = f.depth = f.feedback = f.frequency = f.delay = 0;
    f.phase = 0;
}

template <class Record, class Change>
EffectParameters Changed(EffectParameters record, Change change) {
    // A record of another type than the slot needs gives a null pointer here and is returned
    // unchanged.
    if (auto* r = std::get_if<Record>(&record)) change(*r);
    return record;
}

} // namespace

std::optional<EffectType> VoiceEffectType(int slot) {
    switch (slot) {
    case 1:
        return EffectType::Reverb;
    case 2:
        return EffectType::Echo;
    case 3:
        return EffectType::Chorus;
    case 4:
        return EffectType::Flanger;
    default:
        return std::nullopt;
    }
}

EffectParameters ActiveVoiceEffect(int slot, int v, EffectParameters record) {
    switch (slot) {
    case 1:
        return Changed<ReverbParameters>(record, [v](auto& r) { Activate(r, v); });
    case 2:
        return Changed<EchoParameters>(record, [v](auto& r) { Activate(r, v); });
    case 3:
        return Changed<ModulationParameters>(record, [v](auto& r) { ActivateChorus(r, v); });
    case 4:
        return Changed<ModulationParameters>(record, [v](auto& r) { ActivateFlanger(r, v); });
    default:
        return record;
    }
}

EffectParameters NeutralVoiceEffect(int slot, EffectParameters record) {
    switch (slot) {
    case 1:
        return Changed<ReverbParameters>(record, [](auto& r) { Neutralise(r); });
    case 2:
        return Changed<EchoParameters>(record, [](auto& r) { Neutralise(r); });
    case 3:
        return Changed<ModulationParameters>(record, [](auto& r) { NeutraliseChorus(r); });
    case 4:
        return Changed<ModulationParameters>(record, [](auto& r) { NeutraliseFlanger(r); });
    default:
        return record;
    }
}

} // namespace canterel
