#pragma once

#include "lyrics/OneBasedArray.h"

#include <QString>
#include <QtGlobal>

namespace canterel {

// One timed syllable of the lyrics.
struct Syllable {
    QString LineText;     // the whole line: the Text of all syllables of the line, joined
    QString Text;         // the syllable exactly as read, trailing space kept
    double Time = 0;      // seconds from the start of the song
    bool LineEnd = false; // the last syllable of a line: the display breaks after it

    bool operator==(const Syllable&) const = default;
};

// One timed background picture.
struct KaraokePicture {
    QString Path;     // absolute after reading
    qint32 Time = 0;  // whole seconds
    QString Effect;   // transition effect, "" for none
    QString Detail;   // direction of the transition, "" when the effect has none
    qint16 Speed = 0; // 1 to 10

    bool operator==(const KaraokePicture&) const = default;
};

struct PictureTimelineEntry {
    qint32 Time = 0;    // whole seconds, never negative
    qint16 Picture = 0; // index into Pictures

    bool operator==(const PictureTimelineEntry&) const = default;
};

// The song's own display settings. -1 (colours, alignment, layout) and "" (texts) mean that the
// song does not set the value and the preference applies.
struct SongGraphs {
    QString Picture;
    qint32 ForeColor = -1;
    qint32 HighlightColor = -1;
    qint32 OutlineColor1 = -1;
    qint32 OutlineColor2 = -1;
    qint32 OutlineColor3 = -1;
    qint32 OutlineColor4 = -1;
    qint32 BackColor = -1;
    qint16 Alignment = -1;
    qint16 Layout = -1;
    QString Artist;
    QString Title;

    bool operator==(const SongGraphs&) const = default;
};

using SyllableArray = OneBasedArray<Syllable>;
using PictureArray = OneBasedArray<KaraokePicture>;
using PictureTimelineArray = OneBasedArray<PictureTimelineEntry>;

// The model of the open song. All of it lives on the GUI thread.
extern SyllableArray Syllables;              // the current song's lyrics
extern SyllableArray EditSyllables;          // the lyrics editor's working list
extern SyllableArray MidiSyllables;          // syllables collected from MIDI lyric events
extern PictureArray Pictures;                // the song's timed background pictures
extern PictureArray EditPictures;            // the karaoke-details dialog's working copy
extern PictureTimelineArray PictureTimeline; // Pictures in order of time
extern SongGraphs Graphs;
extern qint32 CurrentSyllable; // index in Syllables of the syllable being sung
extern QString WidestLine;     // the LineText widest in the karaoke font
extern QString SongTitle;      // artist and title joined by "|"
extern bool KokLyrics;         // the lyrics came from a KOK file: shown 0.15 s ahead
extern QString SongFileText;   // the display-settings block, empty without one

// Syllables back to the placeholder alone; SongTitle "".
void ClearSongLyrics();

// The picture arrays back to the placeholder alone; Graphs to "not set".
void ResetGraphs();

// The whole model as at start: every syllable and picture list, the display settings, the
// current syllable, widest line, title, the open song's tag names, KOK flag and song text, the
// lyrics taken from a MIDI file, and the karaoke window marked not shown.
void ResetLyricsModel();

} // namespace canterel
