#include "lyrics/LrcReader.h"

#include "lyrics/LineTexts.h"
#include "lyrics/LrcTimeTag.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "platform/shell/EndSignals.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace canterel {
namespace {

// The bracketed time tags at the head of a line and the text after them.
struct LineTags {
    std::vector<double> times;
    qsizetype lastTagClose = -1; // the "]" of the last time tag
    QStringView text;
};

// Collects "[time]" tags until a bracketed text that is not a time tag, a "[" without "]", or
// the line's last character. The text follows the last "]" looked at; after a "[" without "]"
// it is the whole line.
LineTags ScanLineTags(QStringView line) {
    LineTags tags;
    qsizetype lastClose = -1;
    qsizetype pos = 0;
    while (pos < line.size() - 1) {
        const qsizetype open = line.indexOf(u'[', pos);
        if (open < 0) break;
        const qsizetype close = line.indexOf(u']', open + 1);
        if (close < 0) {
            tags.text = line;
            return tags;
        }
        lastClose = close;
        const QStringView tag = line.sliced(open + 1, close - open - 1);
        if (!IsTimeTag(tag)) break;
        tags.times.push_back(ParseTimeTag(tag));
        tags.lastTagClose = close;
        pos = close + 1;
    }
    tags.text = line.sliced(lastClose + 1);
    return tags;
}

// One line tag and "<time>" word tags: one syllable per word; a word without a time is lost.
// The words are walked in place, not gathered first. False when they would take the list past
// MostLyricsSyllables.
bool ReadTimedWords(QStringView line, const LineTags& tags, SyllableArray& list) {
    if (list.UpperBound() >= MostLyricsSyllables) return false;
    qsizetype open = line.indexOf(u'<');
    list.Append(
        Syllable{{}, line.first(open).mid(tags.lastTagClose + 1).toString(), tags.times[0], false});
    while (open >= 0) {
        const qsizetype next = line.indexOf(u'<', open + 1);
        const QStringView word = line.sliced(open + 1, (next < 0 ? line.size() : next) - open - 1);
        open = next;
        const qsizetype close = word.indexOf(u'>');
        if (close < 0 || !IsTimeTag(word.first(close))) continue;
        if (list.UpperBound() >= MostLyricsSyllables) return false;
        list.Append(Syllable{
            {}, word.sliced(close + 1).toString(), ParseTimeTag(word.first(close)), next < 0});
    }
    return true;
}

// The bound a text passed: the characters its syllables hold together, or their number; or the
// read stopped at an end signal.
enum class Passed { Nothing, Characters, Syllables, Ended };

// How many lines are read between two looks for an end signal: a look costs next to nothing,
// and the longest text allowed is read in well under a second all the same.
constexpr qsizetype EndCheckLines = 4096;

// Reads a line's syllables into `list`. The characters they hold together are taken from
// `room` before they are made.
Passed ReadLrcLine(QStringView line, SyllableArray& list, qsizetype& room) {
    const LineTags tags = ScanLineTags(line);
    if (tags.times.empty()) return Passed::Nothing;
    const bool timedWords = tags.times.size() == 1 && line.contains(u'<');
    room -= timedWords ? line.size()
                       : std::max<qsizetype>(1, tags.text.size()) * qsizetype(tags.times.size());
    if (room < 0) return Passed::Characters;
    if (timedWords) return ReadTimedWords(line, tags, list) ? Passed::Nothing : Passed::Syllables;
    if (list.UpperBound() + qsizetype(tags.times.size()) > MostLyricsSyllables)
        return Passed::Syllables;
    const QString text = tags.text.toString();
    for (double time : tags.times)
        list.Append(Syllable{{}, text, time, true});
    return Passed::Nothing;
}

} // namespace

bool ReadLrcText(QStringView text, SyllableArray& list, QString* refusal) {
    list.Clear();
    const qsizetype most = text.size() + MostLrcRepeatedCharacters;
    qsizetype room = most;
    Passed passed = Passed::Nothing;
    qsizetype lines = 0;
    ForEachLine(text, [&](QStringView line) {
        // The program is to be gone at once, not after the lyrics.
        if (++lines % EndCheckLines == 0 && platform::EndSignalCame()) {
            passed = Passed::Ended;
            return false;
        }
        passed = ReadLrcLine(line, list, room);
        return passed == Passed::Nothing;
    });
    if (passed == Passed::Ended) {
        list.Clear();
        return false;
    }
    if (passed != Passed::Nothing) {
        list.Clear();
        if (refusal)
            *refusal = passed == Passed::Characters
                           ? QStringLiteral("the lyrics would hold more than %1 characters").arg(most)
                           : TooManySyllables();
        return false;
    }
    if (!list.HasItems()) return false;
    SortByTime(list);
    GiveLineTexts(list);
    return true;
}

bool ParseLrcLines(QStringView text) {
    ClearSongLyrics();
    return ReadLrcText(text, Syllables);
}

void SortByTime(SyllableArray& list) {
    auto& all = list.WritableElements();
    std::stable_sort(all.begin() + 1, all.end(),
                     [](const Syllable& a, const Syllable& b) { return a.Time < b.Time; });
}

bool LoadLrc(const QString& songPath) {
    if (songPath.isEmpty()) return false;
    const QString path = CompanionPath(songPath, QStringLiteral("lrc"));
    bool found = false;
    if (QFileInfo(path).isFile()) {
        QString refusal;
        const std::optional<QString> text = ReadLyricsFileText(path, &refusal);
        if (!text) {
            // The song opens without these lyrics.
            if (!refusal.isEmpty()) TellLyricsFileRefused(path, refusal);
            return false;
        }
        ClearSongLyrics();
        found = ReadLrcText(*text, Syllables, &refusal);
        if (!refusal.isEmpty()) TellLyricsFileRefused(path, refusal);
    }
    FinishLyricsLoad();
    return found;
}

} // namespace canterel
