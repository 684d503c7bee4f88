#pragma once

#include "platform/mixer/MixerLines.h"
#include "settings/ToneLevels.h"

#include <QString>
#include <array>
#include <memory>

namespace canterel {

// The mixer names of sound cards 0 to 4; empty for a card that cannot be opened.
extern std::array<QString, 5> AudioDeviceNames;
// AudioDeviceNames as before the mixer lists the cards.
void ResetAudioDeviceNames();

using MixerControlSlot = platform::MixerControl;

// The sound card's mixer: master, wave, synthesizer and microphone lines, tone controls, and the
// line the user records from. Levels come raw (the control's own value), as percent (0 to 100
// of the range's span) or as a fraction (0 to 1 of the span).
class clsVolume {
public:
    // Selects the card of the AudioDevice setting (card 0 while the settings object does not
    // exist yet, or when that card cannot be opened).
    clsVolume();
    ~clsVolume();
    clsVolume(const clsVolume&) = delete;
    clsVolume& operator=(const clsVolume&) = delete;

    qint16 MixerSelect() const { return mixerSelect_; }
    void EnumMixer();
    void SetMixerSelect(qint16 device);
    void InitializeMixer(qint16 device);

    qint32 CurrentMax() const { return slot(CurrentVolume).maximum; }
    qint32 CurrentMin() const { return slot(CurrentVolume).minimum; }
    qint32 VolumeCurrent() const;
    void SetVolumeCurrent(qint32 percent);
    bool CurrentMute() const { return mute(CurrentMuteSlot); }
    void SetCurrentMute(bool on) { setMute(CurrentMuteSlot, on); }

    qint32 VolumeMin() const { return slot(MasterVolume).minimum; }
    qint32 WaveMin() const { return slot(WaveVolume).minimum; }
    qint32 VolTrebleMin() const { return slot(MasterTreble).minimum; }
    qint32 WaveTrebleMin() const { return slot(WaveTreble).minimum; }
    qint32 VolBassMin() const { return slot(MasterBass).minimum; }
    qint32 WaveBassMin() const { return slot(WaveBass).minimum; }
    qint32 VolumeMax() const { return slot(MasterVolume).maximum; }
    qint32 WaveMax() const { return slot(WaveVolume).maximum; }
    qint32 VolTrebleMax() const { return slot(MasterTreble).maximum; }
    qint32 VolBassMax() const { return slot(MasterBass).maximum; }

    qint32 VolumeLevel() const { return raw(MasterVolume); }
    void SetVolumeLevel(qint32 value) { setRaw(MasterVolume, value); }
    qint32 WaveLevel() const { return raw(WaveVolume); }
    void SetWaveLevel(qint32 value) { setRaw(WaveVolume, value); }
    qint32 VolumeLevelBass() const { return raw(MasterBass); }
    void SetVolumeLevelBass(qint32 value) { setRaw(MasterBass, value); }
    void SetWaveLevelBass(qint32 value) { setRaw(WaveBass, value); }
    qint32 VolumeLevelTreble() const { return raw(MasterTreble); }
    void SetVolumeLevelTreble(qint32 value) { setRaw(MasterTreble, value); }
    void SetWaveLevelTreble(qint32 value) { setRaw(WaveTreble, value); }

    double MidiLevel() const { return fraction(SynthVolume); }
    void SetMidiLevel(double level) { setFraction(SynthVolume, level); }
    float MicOutLevel() const { return static_cast<float>(fraction(MicOutVolume)); }
    void SetMicOutLevel(float level) { setFraction(MicOutVolume, level); }
    float MicInLevel() const { return static_cast<float>(fraction(MicInVolume)); }
    void SetMicInLevel(float level) { setFraction(MicInVolume, level); }

    bool MicroOutMute() const { return mute(MicMute); }
    void SetMicroOutMute(bool on) { setMute(MicMute, on); }
    bool VolumeMute() const { return mute(MasterMute); }
    void SetVolumeMute(bool on) { setMute(MasterMute, on); }
    bool WaveMute() const { return mute(WaveMuteSlot); }
    void SetWaveMute(bool on) { setMute(WaveMuteSlot, on); }

    // Binds the current-line controls to the mixer line of a recording input, given the audio
    // library's settings word of that input (its type in the top byte). An input of unknown type
    // keeps the previous binding.
    void ChangeCurrentDevice(quint32 inputSettings);

    // The cached controls, in lookup order.
    enum Slot {
        MasterVolume,
        WaveVolume,
        MasterMute,
        MicMute,
        WaveMuteSlot,
        MasterFader,
        WaveFader,
        MasterBass,
        WaveBass,
        MasterTreble,
        WaveTreble,
        MasterPan,
        WavePan,
        SynthVolume,
        MicOutVolume,
        MicInVolume,
        CurrentVolume,
        CurrentMuteSlot,
        SlotCount
    };
    const MixerControlSlot& slot(Slot which) const { return slots_[which]; }
    static QString SlotName(Slot which);

private:
    void lookup(Slot which, quint32 line, quint32 control);
    qint32 raw(Slot which) const;
    void setRaw(Slot which, qint64 value);
    bool mute(Slot which) const;
    void setMute(Slot which, bool on);
    double fraction(Slot which) const;
    void setFraction(Slot which, double level);

    std::unique_ptr<platform::MixerDevice> mixer_;
    qint16 mixerSelect_ = 0;
    std::array<MixerControlSlot, SlotCount> slots_{};
};

// The process's mixer object; `Main` replaces the one the settings load made.
extern std::unique_ptr<clsVolume> VolumeMixer;

// VolumeMixer, created when missing.
clsVolume& UseVolumeMixer();

// The tone the settings' load takes when none is stored: VolumeMixer made afresh (on the first
// sound card while the settings object does not exist yet; `Main` replaces it once they do),
// and its card's bass and treble as percent of their ranges, the middle of each range on a
// card without tone controls.
ToneLevels FreshMixerTone();

} // namespace canterel
