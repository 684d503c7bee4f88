#include "midi/MidiLyricsSearch.h"

#include "lyrics/LineMarks.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/WidestLine.h"
#include "midi/MidiSong.h"
#include "platform/shell/EndSignals.h"

#include <QStringList>
#include <algorithm>

namespace canterel {

namespace {

// The syllables from `first` to `last` of MidiSyllables share one line text, which the readers
// made of their texts (and of any texts after them that are no syllables). Negative times become
// 0. The syllables lose the marks at their ends, and the line the same characters where they
// stand in it, so that the joined syllables still spell the line and the sung part covers its
// letters. A line whose syllables lose nothing keeps its text, shared and not copied (a text can
// be tens of megabytes).
void TakeOverLine(int first, int last) {
    const QString line = MidiSyllables[first].LineText;
    QStringList kept;
    bool changed = false;
    qsizetype spelled = 0; // how far the syllables as read spell the line
    bool spells = true;
    for (int i = first; i <= last; ++i) {
        const QString& text = MidiSyllables[i].Text;
        spells = spells && QStringView(line).sliced(spelled).startsWith(text);
        if (spells) spelled += text.size();
        kept.append(WithoutEndLineMarks(text));
        changed = changed || kept.back().size() != text.size();
    }
    QString keptLine = line;
    if (changed && spells) {
        keptLine = kept.size() == 1 ? kept.front() : kept.join(QString());
        keptLine += QStringView(line).sliced(spelled);
    } else if (!spells) {
        keptLine = WithoutEndLineMarks(line); // a line of other texts: at least its ends go
    }
    for (int i = first; i <= last; ++i) {
        Syllable& syllable = MidiSyllables.Writable(i);
        syllable.Time = std::max(0.0, syllable.Time);
        syllable.Text = kept[i - first];
        syllable.LineText = keptLine;
    }
}

// The syllables of one line text in a row, up to a line end, from `first`: the last of them.
int LineFrom(int first) {
    const QString& line = MidiSyllables[first].LineText;
    int last = first;
    while (!MidiSyllables[last].LineEnd && last < MidiSyllables.UpperBound()) {
        const QString& next = MidiSyllables[last + 1].LineText;
        if (next.constData() != line.constData() || next.size() != line.size()) break;
        ++last;
    }
    return last;
}

} // namespace

QString MidiLyricsOutcome::sourceName() const {
    return fromMidi ? QStringLiteral("midi") : LyricsSourceName(textSource);
}

void TakeOverMidiSyllables(bool showLyrics) {
    for (int first = 1; first <= MidiSyllables.UpperBound();) {
        const int last = LineFrom(first);
        TakeOverLine(first, last);
        first = last + 1;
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
    // After an end signal the program is to be gone: no outside converter is started, nor the
    // lyrics taken over.
    if (platform::EndSignalCame()) return outcome;
    if (!MidiSyllables.HasItems()) song.GetMidi0(songPath);
    if (MidiSyllables.HasItems()) {
        TakeOverMidiSyllables(showLyrics);
        outcome.fromMidi = true;
    }
    return outcome;
}

} // namespace canterel
