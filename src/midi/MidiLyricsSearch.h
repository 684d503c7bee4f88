#pragma once

#include "lyrics/LyricsSearch.h"

#include <QString>

namespace canterel {

class MidiSong;

// Where a MIDI song's lyrics came from: a text source of the lyrics search, or its MIDI data.
struct MidiLyricsOutcome {
    LyricsSource textSource = LyricsSource::None;
    bool fromMidi = false;

    bool found() const { return fromMidi || textSource != LyricsSource::None; }
    // "midi" for lyrics from the MIDI data, otherwise the text source's name ("none" included).
    QString sourceName() const;
};

// The lyrics search of a MIDI or KAR song: the text sources first (FindLyrics), then the song's
// own lyric track (read from `songCopy`, the player's copy of the song, or the song itself when
// empty), then a single-track copy made by the converter, then the extractor. Lyrics from the
// MIDI data are taken over into Syllables (see TakeOverMidiSyllables for `showLyrics`). A copy
// that is missing or too short stands for the song.
MidiLyricsOutcome SearchMidiLyrics(MidiSong& song, const QString& songPath, bool showLyrics,
                                   const QString& songCopy = QString());

// MidiSyllables into Syllables: negative times become 0, line marks at either end of a syllable's
// text are removed (spaces between a mark and the end aside, see WithoutEndLineMarks), and from
// its line's text where they stand in it, so that a line stays its syllables joined;
// MidiSyllables is emptied and WidestLine measured afresh; a song that shows its lyrics
// (`showLyrics`, the player's choice) tells the karaoke window and starts again from the first
// syllable.
void TakeOverMidiSyllables(bool showLyrics);

} // namespace canterel
