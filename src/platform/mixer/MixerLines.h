#pragma once

#include "platform/mixer/SimpleMixer.h"

namespace canterel::platform {

// The kinds of mixer line the program asks for, numbered as the program's mixer code knows them.
enum MixerLineType : quint32 {
    DstSpeakers = 4,
    DstWaveIn = 7,
    SrcDigital = 0x1001,
    SrcLine = 0x1002,
    SrcMicrophone = 0x1003,
    SrcSynthesizer = 0x1004,
    SrcCompactDisc = 0x1005,
    SrcTelephone = 0x1006,
    SrcWaveOut = 0x1008,
    SrcAuxiliary = 0x1009,
    SrcAnalog = 0x100A,
};

enum MixerControlType : quint32 {
    ControlFader = 0x50030000,
    ControlVolume = 0x50030001,
    ControlBass = 0x50030002,
    ControlTreble = 0x50030003,
    ControlMute = 0x20010002,
    ControlPan = 0x40020001,
};

// A control of a mixer line as a lookup describes it. A zero identifier names no control.
struct MixerControl {
    quint32 id = 0;
    quint32 type = 0;
    quint32 flags = 0;
    quint32 items = 0;
    QString shortName;
    QString longName;
    qint32 minimum = 0;
    qint32 maximum = 0;
};

// One sound card's mixer seen as lines and controls. ALSA elements stand for the lines: Master
// for the speakers (with Bass and Treble where the card has them), PCM for wave output, Mic,
// Synth, Line, CD, Phone, Aux and IEC958 for their sources and Capture for the recording
// destination. Volumes are raw values of the element's range; a mute control reads 1 when the
// element's switch is off.
class MixerDevice {
public:
    // The device-th card's mixer; nothing when it cannot be opened.
    static std::unique_ptr<MixerDevice> open(int device);

    QString productName() const;
    std::optional<MixerControl> findControl(quint32 line, quint32 control) const;
    std::optional<qint64> value(quint32 controlId) const;
    bool setValue(quint32 controlId, qint64 value);

private:
    explicit MixerDevice(std::unique_ptr<SimpleMixerCard> card);
    // The element index and kind of a control of this device; nothing for another device's.
    std::optional<std::pair<std::size_t, quint32>> decode(quint32 controlId) const;
    // The control of the index-th element that serves `line`; nothing when it has none.
    std::optional<MixerControl> controlOf(std::size_t index, quint32 line, quint32 control) const;

    enum Kind : quint32 { PlaybackVolume = 1, PlaybackSwitch, CaptureVolume, CaptureSwitch };

    std::unique_ptr<SimpleMixerCard> card_;
    std::vector<SimpleElement> elements_;
    quint32 generation_; // in every identifier, so one device's controls never reach another's
};

} // namespace canterel::platform
