// mixer [DEVICE]: the sound cards' mixer names, then every control of the chosen card's mixer
// object with its range and current raw value ("-" for a control the card does not have).
// Nothing is written to the card.
#include "engine/clsVolume.h"
#include "platform/text/LeadingNumber.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdMixer(const QStringList& args) {
    QTextStream out(stdout);
    qint64 device = 0;
    if (args.size() > 1 || (args.size() == 1 && !platform::LeadingInteger(args[0], 0, 4, device))) {
        QTextStream(stderr) << "usage: canterel-tool mixer [DEVICE 0-4]\n";
        return 2;
    }
    clsVolume mixer;
    if (device != mixer.MixerSelect()) mixer.SetMixerSelect(static_cast<qint16>(device));
    for (std::size_t i = 0; i < AudioDeviceNames.size(); ++i) {
        if (!AudioDeviceNames[i].isEmpty())
            out << "device " << i << ": " << AudioDeviceNames[i] << '\n';
    }
    out << "selected: " << mixer.MixerSelect() << '\n';
    for (int s = clsVolume::MasterVolume; s < clsVolume::CurrentVolume; ++s) {
        const auto which = static_cast<clsVolume::Slot>(s);
        const MixerControlSlot& control = mixer.slot(which);
        out << clsVolume::SlotName(which) << ": ";
        if (control.id == 0)
            out << "-\n";
        else
            out << control.shortName << ' ' << control.minimum << ".." << control.maximum << '\n';
    }
    out << "master volume " << mixer.VolumeLevel() << ", mute " << mixer.VolumeMute()
        << ", synthesizer " << mixer.MidiLevel() << '\n';
    return 0;
}

} // namespace canterel::tool
