/*
 * Drives a sound card's mixer through a table of cached controls, one entry per Slot. Choosing a
 * card opens it and looks up the fixed controls; later reads and writes go through raw and setRaw,
 * on which the mute, percent and fraction forms are built. The two current-line entries are bound
 * separately by ChangeCurrentDevice. The card names are global, and the constructor lists them
 * before it picks a card, because the pick depends on them.
 */
#include "engine/clsVolume.h"

#include "settings/ThemeClass.h"
#include "platform/text/LeadingNumber.h"

#include <cmath>

namespace canterel {

std::array<QString, 5> AudioDeviceNames;

void ResetAudioDeviceNames() {
    AudioDeviceNames = {};
}
std::unique_ptr<clsVolume> VolumeMixer;

clsVolume& UseVolumeMixer() {
    if (!VolumeMixer) VolumeMixer = std::make_unique<clsVolume>();
    return *VolumeMixer;
}

ToneLevels FreshMixerTone() {
    // The assignment destroys the previous object, so a reference taken earlier from
    // UseVolumeMixer is no longer valid.
    VolumeMixer = std::make_unique<clsVolume>();
    const clsVolume& mixer = *VolumeMixer;
    if (mixer.VolBassMax() <= 0 || mixer.VolTrebleMax() <= 0) return {};
    const auto percent = [](double level, double minimum, double maximum) {
        const double span = maximum - minimum;
        // An empty range gives the middle instead of a division by zero. On a range of 0 to 65535
        // a raw level of 32767 gives 49, since floor cuts 49.99.
        return span == 0 ? 50 : static_cast<qint32>(std::floor(level / span * 100));
    };
    return {percent(mixer.VolumeLevelBass(), mixer.VolBassMin(), mixer.VolBassMax()),
            percent(mixer.VolumeLevelTreble(), mixer.VolTrebleMin(), mixer.VolTrebleMax())};
}

clsVolume::clsVolume() {
    const int device = Theme ? Theme->AudioDevice() : 0;
    EnumMixer();
    // The bounds are tested before the name is indexed; an empty name means the card cannot be
    // chosen.
    const bool named = device >= 0 && device < static_cast<int>(AudioDeviceNames.size()) &&
                       !AudioDeviceNames[static_cast<std::size_t>(device)].isEmpty();
    if (named) {
        SetMixerSelect(static_cast<qint16>(device));
        return;
    }
    SetMixerSelect(0);
    // The fallback is written back, so the setting agrees with the card in use.
    if (Theme) Theme->SetAudioDevice(0);
}

clsVolume::~clsVolume() = default;

void clsVolume::EnumMixer() {
    for (std::size_t i = 0; i < AudioDeviceNames.size(); ++i) {
        if (const auto device = platform::MixerDevice::open(static_cast<int>(i)))
            AudioDeviceNames[i] = device->productName();
    }
}

void clsVolume::SetMixerSelect(qint16 device) {
    mixerSelect_ = device;
    // Releases the old device before the next is opened; otherwise both would be held until the
    // assignment in InitializeMixer.
    mixer_.reset();
    InitializeMixer(device);
}

void clsVolume::InitializeMixer(qint16 device) {
    using namespace platform;
    // When the card does not open, mixer_ is null and each lookup below returns without touching
    // its slot.
    mixer_ = MixerDevice::open(device);
    lookup(MasterVolume, DstSpeakers, ControlVolume);
    lookup(WaveVolume, SrcWaveOut, ControlVolume);
    lookup(MasterMute, DstSpeakers, ControlMute);
    lookup(MicMute, SrcMicrophone, ControlMute);
    lookup(WaveMuteSlot, SrcWaveOut, ControlMute);
    lookup(MasterFader, DstSpeakers, ControlFader);
    lookup(WaveFader, SrcWaveOut, ControlFader);
    lookup(MasterBass, DstSpeakers, ControlBass);
    lookup(WaveBass, SrcWaveOut, ControlBass);
    lookup(MasterTreble, DstSpeakers, ControlTreble);
    lookup(WaveTreble, SrcWaveOut, ControlTreble);
    lookup(MasterPan, DstSpeakers, ControlPan);
    lookup(WavePan, SrcWaveOut, ControlPan);
    lookup(SynthVolume, SrcSynthesizer, ControlVolume);
    lookup(MicOutVolume, SrcMicrophone, ControlVolume);
    lookup(MicInVolume, SrcMicrophone, ControlVolume);
}

void clsVolume::lookup(Slot which, quint32 line, quint32 control) {
    if (!mixer_) return;
    if (const auto found = mixer_->findControl(line, control)) slots_[which] = *found;
}

// A missing device and a failed read both come back as 0, so callers cannot tell them from a real
// 0.
qint32 clsVolume::raw(Slot which) const {
    if (!mixer_) return 0;
    return static_cast<qint32>(mixer_->value(slots_[which].id).value_or(0));
}

void clsVolume::setRaw(Slot which, qint64 value) {
    if (mixer_) mixer_->setValue(slots_[which].id, value);
}

bool clsVolume::mute(Slot which) const {
    return raw(which) == 1;
}

void clsVolume::setMute(Slot which, bool on) {
    setRaw(which, on ? 1 : 0);
}

double clsVolume::fraction(Slot which) const {
    // Widened to double before subtracting, so a range across the full 32 bits cannot overflow.
    const double span = double(slots_[which].maximum) - slots_[which].minimum;
    if (span <= 0) return 0;
    return (raw(which) - double(slots_[which].minimum)) / span;
}

void clsVolume::setFraction(Slot which, double level) {
    const double span = double(slots_[which].maximum) - slots_[which].minimum;
    if (span <= 0) return;
    // The inverse of fraction: on a range of 100 to 300, level 0.25 gives 50 + 100 = 150, which
    // fraction reads back as 0.25.
    setRaw(which, static_cast<qint64>(std::floor(level * span)) + slots_[which].minimum);
}

qint32 clsVolume::VolumeCurrent() const {
    const double span = double(CurrentMax()) - CurrentMin();
    if (span == 0) return 0;
    // Halves go to the even neighbour: raw 25 on a range of 0 to 200 is 12.5 and gives 12.
    return static_cast<qint32>(platform::RoundHalfEven(raw(CurrentVolume) / span * 100));
}

void clsVolume::SetVolumeCurrent(qint32 percent) {
    const double span = double(CurrentMax()) - CurrentMin();
    setRaw(CurrentVolume, static_cast<qint64>(platform::RoundHalfEven(percent / 100.0 * span)));
}

void clsVolume::ChangeCurrentDevice(quint32 inputSettings) {
    using namespace platform;
    // Ordered by input type, counted from 1: a settings word of 0x03000000 has type 3 and picks
    // SrcMicrophone.
    static const std::array<quint32, 10> lines = {
        SrcDigital,   SrcLine,     SrcMicrophone, SrcSynthesizer, SrcCompactDisc,
        SrcTelephone, DstSpeakers, DstWaveIn,     SrcAuxiliary,   SrcAnalog};
    const quint32 type = (inputSettings & 0xFF000000u) >> 24;
    if (type < 1 || type > lines.size()) return;
    lookup(CurrentVolume, lines[type - 1], ControlVolume);
    lookup(CurrentMuteSlot, lines[type - 1], ControlMute);
}

QString clsVolume::SlotName(Slot which) {
    // Must follow the order of Slot, which indexes it directly; SlotCount itself is not a valid
    // argument.
    static const std::array<const char*, SlotCount> names = {"master volume",
                                                             "wave volume",
                                                             "master mute",
                                                             "microphone mute",
                                                             "wave mute",
                                                             "master fader",
                                                             "wave fader",
                                                             "master bass",
                                                             "wave bass",
                                                             "master treble",
                                                             "wave treble",
                                                             "master pan",
                                                             "wave pan",
                                                             "synthesizer volume",
                                                             "microphone volume (out)",
                                                             "microphone volume (in)",
                                                             "current line volume",
                                                             "current line mute"};
    return QString::fromLatin1(names[which]);
}

} // namespace canterel
