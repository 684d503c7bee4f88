#include "midi/MidiLyricsSearch.h"

#include "lyrics/LineMarks.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/WidestLine.h"
#include "midi/MidiSong.h"

namespace canterel {

namespace {

// The syllables of a line share its text: it loses its marks once for all of them, so that a long
// line is not copied for each of its syllables.
class LineTextMarks {
public:
    const QString& operator()(const QString& line) {
        if (line.constData() != raw_.constData() || line.size() != raw_.size()) {
            raw_ = line;
            kept_ = WithoutEndLineMarks(line);
        }
        return kept_;
    }

private:
    QString raw_;
    QString kept_;
};

} // namespace

QString MidiLyricsOutcome::sourceName() const {
    return fromMidi ? QStringLiteral("midi") : LyricsSourceName(textSource);
}

void TakeOverMidiSyllables(bool showLyrics) {
    LineTextMarks lineTexts;
    for (int i = 1; i <= MidiSyllables.UpperBound(); ++i) {
        Syllable& syllable = MidiSyllables.Writable(i);
        syllable.Time = std::max(0.0, syllable.Time);
        syllable.Text = WithoutEndLineMarks(syllable.Text);
        syllable.LineText = lineTexts(syllable.LineText);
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
