/*
 * Passes the open song's tags and the theme's tone settings on to the windows and the mixer, and
 * resets the MIDI player's knobs. CurrentTag must be set before the title is shown.
 */
#include "engine/PlayerHelpers.h"

#include "settings/ThemeClass.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackNotice.h"
#include "engine/clsVolume.h"
#include "engine/MidiPlayer.h"
#include "platform/text/LeadingNumber.h"

namespace canterel {

void SetSongTitle() {
    QString title = CurrentTag->Title();
    const QString artist = CurrentTag->Artist();
    if (title.isEmpty()) title = CurrentTag->BaseName();
    PlaybackWindows().PutLabels(title, artist);
}

void ResetTempoKnobs() {
    UseMidiPlayer().ResetKnobs();
}

void ApplyMixerTone() {
    clsVolume& mixer = UseVolumeMixer();
    // One maximum of 0 or less leaves both controls untouched.
    if (mixer.VolBassMax() <= 0 || mixer.VolTrebleMax() <= 0) return;
    const auto share = [](qint32 max, qint32 min, qint32 tone) {
        // A span of 0 to 65535 at tone 25 gives 16383.75, rounded to 16384.
        return static_cast<qint32>(platform::RoundHalfEven(double(max - min) * tone / 100.0));
    };
    mixer.SetVolumeLevelBass(share(mixer.VolBassMax(), mixer.VolBassMin(), Theme->CustomBass()));
    mixer.SetVolumeLevelTreble(
        share(mixer.VolTrebleMax(), mixer.VolTrebleMin(), Theme->CustomTreble()));
}

} // namespace canterel
