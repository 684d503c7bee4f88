/*
 * Measures a parsed MIDI song, shows its tempo, and stores the length in both the player and the
 * current tag.
 */
#include "core/ErrorReport.h"
#include "engine/MP3Class.h"
#include "engine/MidiPlayer.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "midi/MidiFileFacts.h"

namespace canterel {

double MidiPlayer::GetMidiAll(const platform::midi::SmfFile* song) {
    ErrorReport report(QStringLiteral("Declares->GetMidiAll"));
    double seconds = 0;
    report.step(10, [&] {
        if (!song) throw NumberedError(1, "not a MIDI file");
        const MidiFileFacts facts = ReadMidiFileFacts(*song, QByteArray());
        PlaybackWindows().ShowTempo(QStringLiteral("Tempo: ") + FormatMidiTempo(facts.tempoBpm));
        // Assigned last, so an error thrown earlier in the step leaves it 0.
        seconds = facts.lengthSeconds;
    });
    SongLength = seconds;
    // setLength also marks the length as no longer estimated.
    if (CurrentTag) CurrentTag->setLength(seconds);
    return seconds;
}

} // namespace canterel
