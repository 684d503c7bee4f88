#include "midi/MidiLyricsSearch.h"

#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/WidestLine.h"
#include "midi/MidiSong.h"

namespace canterel {

namespace {

bool isLineMark(QChar c) {
    return c == u'/' || c == u'\\';
}

QString withoutLineMarks(QString text) {
    while (!text.isEmpty() && isLineMark(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isLineMark(text.back()))
        text.chop(1);
    return text;
}

} // namespace

QString MidiLyricsOutcome::sourceName() const {
    return fromMidi ? QStringLiteral("midi") : LyricsSourceName(textSource);
}

void TakeOverMidiSyllables(bool showLyrics) {
    for (int i = 1; i <= MidiSyllables.UpperBound(); ++i) {
        Syllable& syllable = MidiSyllables.Writable(i);
        syllable.Time = std::max(0.0, syllable.Time);
        syllable.Text = withoutLineMarks(syllable.Text);
    }
    Syllables = MidiSyllables;
    MidiSyllables.Clear();
    WidestLine = FindWidestLine();
    if (showLyrics) {
        TellKaraokeWindow();
        CurrentSyllable = 0;
    }
}

MidiLyricsOutcome SearchMidiLyrics(MidiSong& song, const QString& songPath, bool showLyrics,
                                   const QString& songCopy) {
    MidiLyricsOutcome outcome;
    song.ResetMain();
    outcome.textSource = FindLyrics(songPath);
    song.LyricsFound = outcome.textSource != LyricsSource::None;
    if (!song.ReadFile(songCopy.isEmpty() ? songPath : songCopy, songPath) || song.LyricsFound)
        return outcome;
    if (!MidiSyllables.HasItems()) song.GetMidi0(songPath);
    if (MidiSyllables.HasItems()) {
        TakeOverMidiSyllables(showLyrics);
        outcome.fromMidi = true;
    }
    return outcome;
}

} // namespace canterel
