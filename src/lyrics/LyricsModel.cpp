/*
 * Holds the lyrics state shared by readers, editor and karaoke window, with resets that nest: the
 * full one runs the lyrics reset and the picture reset, then clears what neither covers.
 */
#include "lyrics/LyricsModel.h"

#include "lyrics/LyricNotice.h"
#include "lyrics/MidiExtractor.h"
#include "lyrics/SongTitleText.h"

namespace canterel {

SyllableArray Syllables;
SyllableArray EditSyllables;
SyllableArray MidiSyllables;
PictureArray Pictures;
PictureArray EditPictures;
PictureTimelineArray PictureTimeline;
SongGraphs Graphs;
qint32 CurrentSyllable = 0;
QString WidestLine;
QString SongTitle;
bool KokLyrics = false;
QString SongFileText;

void ClearSongLyrics() {
    Syllables.Clear();
    SongTitle.clear();
}

void ResetGraphs() {
    Pictures.Clear();
    EditPictures.Clear();
    PictureTimeline.Clear();
    Graphs = SongGraphs{};
}

void ResetLyricsModel() {
    ClearSongLyrics();
    EditSyllables.Clear();
    MidiSyllables.Clear();
    ResetGraphs();
    CurrentSyllable = 0;
    WidestLine.clear();
    KokLyrics = false;
    SongFileText.clear();
    OpenSongTags.reset();
    // Index 0 stays a placeholder because CopyExtractedLyrics reads from index 1.
    ExtractedLyrics = {ExtractedLyric{}};
    LyricWindowShown = false;
}

} // namespace canterel
