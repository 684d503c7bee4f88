/*
 * Translates mixer lines and controls into operations on a card's named elements. findControl maps
 * a line and control type to an element name, looks it up in the list taken when the device was
 * opened, and packs the device's number, the element and the kind of control into an identifier.
 * value and setValue unpack that identifier and call the card by element name. An identifier whose
 * device number differs from this device's is refused.
 */
#include "platform/mixer/MixerLines.h"

#include <algorithm>

namespace canterel::platform {

namespace {

// The element that stands for a line, and for its bass and treble controls; empty for none.
QString elementName(quint32 line, quint32 control) {
    if (line == DstSpeakers && control == ControlBass) return QStringLiteral("Bass");
    if (line == DstSpeakers && control == ControlTreble) return QStringLiteral("Treble");
    // Without this, bass or treble asked of another line would fall through to the element that
    // stands for the line itself.
    if (control == ControlBass || control == ControlTreble) return {};
    switch (line) {
    case DstSpeakers:
        return QStringLiteral("Master");
    case DstWaveIn:
        return QStringLiteral("Capture");
    case SrcWaveOut:
        return QStringLiteral("PCM");
    case SrcMicrophone:
        return QStringLiteral("Mic");
    case SrcSynthesizer:
        return QStringLiteral("Synth");
    case SrcLine:
        return QStringLiteral("Line");
    case SrcCompactDisc:
        return QStringLiteral("CD");
    case SrcTelephone:
        return QStringLiteral("Phone");
    case SrcAuxiliary:
        return QStringLiteral("Aux");
    case SrcDigital:
        return QStringLiteral("IEC958");
    default:
        return {};
    }
}

// Volume, bass and treble are levels of a range; mute is a switch.
bool isLevel(quint32 control) {
    // Faders and pans are neither levels nor mutes here, so findControl answers nothing for them.
    return control == ControlVolume || control == ControlBass || control == ControlTreble;
}

} // namespace

std::unique_ptr<MixerDevice> MixerDevice::open(int device) {
    std::unique_ptr<SimpleMixerCard> card = CurrentMixerBackend().openCard(device);
    if (!card) return nullptr;
    // The constructor is private, out of reach of make_unique, hence the plain new.
    return std::unique_ptr<MixerDevice>(new MixerDevice(std::move(card)));
}

// elements_ is filled through card_, which works because card_ is declared first and so
// initialized first. Swapping the two members would read an empty pointer.
MixerDevice::MixerDevice(std::unique_ptr<SimpleMixerCard> card)
    : card_(std::move(card)), elements_(card_->elements()) {
    static quint32 opened = 0;
    // The counter is shared by all devices and kept to the 20 bits an identifier has for it. After
    // 0xFFFFF it goes on with 1, so zero is not used.
    opened = (opened + 1) & 0xFFFFF;
    generation_ = opened == 0 ? (opened = 1) : opened;
}

// An identifier holds the generation from bit 12 up, the element's number counted from 1 in bits 4
// to 11, and the kind in the low four bits. For example, 0x1023 is generation 1, element index 1
// and kind 3, CaptureVolume. The kind is not checked here; value and setValue reject unknown ones.
std::optional<std::pair<std::size_t, quint32>> MixerDevice::decode(quint32 controlId) const {
    const std::size_t index = (controlId >> 4) & 0xFF;
    if ((controlId >> 12) != generation_ || index == 0 || index > elements_.size())
        return std::nullopt;
    return std::make_pair(index - 1, controlId & 0xF);
}

QString MixerDevice::productName() const {
    return card_->name();
}

std::optional<MixerControl> MixerDevice::findControl(quint32 line, quint32 control) const {
    const QString name = elementName(line, control);
    if ((!isLevel(control) && control != ControlMute) || name.isEmpty()) return std::nullopt;
    // Identifiers hold the element's number in one byte.
    const std::size_t searched = std::min<std::size_t>(elements_.size(), 0xFF);
    for (std::size_t i = 0; i < searched; ++i) {
        // The first element with the name decides, even if controlOf then finds no fitting control
        // on it.
        if (elements_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return controlOf(i, line, control);
    }
    return std::nullopt;
}

std::optional<MixerControl> MixerDevice::controlOf(std::size_t index, quint32 line,
                                                   quint32 control) const {
    const SimpleElement& e = elements_[index];
    const bool volumeLike = isLevel(control);
    // The recording destination works on capture controls; every other line on its playback
    // controls, or on its capture controls when it has no others.
    const bool playback = line != DstWaveIn && (volumeLike ? e.playbackVolume : e.playbackSwitch);
    const bool has = playback || (volumeLike ? e.captureVolume : e.captureSwitch);
    if (!has) return std::nullopt;
    MixerControl found;
    const quint32 kind = volumeLike ? (playback ? PlaybackVolume : CaptureVolume)
                                    : (playback ? PlaybackSwitch : CaptureSwitch);
    // The index is stored plus one, so that zero can mean no element. Generation 3, index 0 and
    // PlaybackSwitch give 0x3012.
    found.id = (generation_ << 12) | static_cast<quint32>((index + 1) << 4) | kind;
    found.type = control;
    found.shortName = e.name;
    found.longName = e.name + (volumeLike ? QStringLiteral(" Volume") : QStringLiteral(" Switch"));
    if (volumeLike) {
        found.minimum = static_cast<qint32>(playback ? e.playbackMin : e.captureMin);
        found.maximum = static_cast<qint32>(playback ? e.playbackMax : e.captureMax);
    } else {
        // The minimum stays 0, so a mute control ranges over 0..1.
        found.maximum = 1;
    }
    return found;
}

std::optional<qint64> MixerDevice::value(quint32 controlId) const {
    const auto decoded = decode(controlId);
    if (!decoded) return std::nullopt;
    const QString& name = elements_[decoded->first].name;
    switch (decoded->second) {
    case PlaybackVolume:
        return card_->volume(name, MixerDirection::Playback);
    case CaptureVolume:
        return card_->volume(name, MixerDirection::Capture);
    case PlaybackSwitch:
    case CaptureSwitch: {
        const auto on =
            card_->switchOn(name, decoded->second == PlaybackSwitch ? MixerDirection::Playback
                                                                    : MixerDirection::Capture);
        if (!on) return std::nullopt;
        // Mute is the reverse of the element's switch: switched on reads 0, switched off reads 1.
        return *on ? 0 : 1;
    }
    default:
        return std::nullopt;
    }
}

bool MixerDevice::setValue(quint32 controlId, qint64 value) {
    const auto decoded = decode(controlId);
    if (!decoded) return false;
    const QString& name = elements_[decoded->first].name;
    switch (decoded->second) {
    case PlaybackVolume:
        // Volumes are raw element values, passed on without a check against the range.
        return card_->setVolume(name, MixerDirection::Playback, static_cast<long>(value));
    case CaptureVolume:
        return card_->setVolume(name, MixerDirection::Capture, static_cast<long>(value));
    case PlaybackSwitch:
        // Only 1 mutes; 0 or any other value turns the switch on.
        return card_->setSwitch(name, MixerDirection::Playback, value != 1);
    case CaptureSwitch:
        return card_->setSwitch(name, MixerDirection::Capture, value != 1);
    default:
        return false;
    }
}

} // namespace canterel::platform
