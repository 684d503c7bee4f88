#include "lyrics/LrcReader.h"

#include "lyrics/LineTexts.h"
#include "lyrics/LrcTimeTag.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"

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
void ReadTimedWords(QStringView line, const LineTags& tags, SyllableArray& list) {
    const QList<QStringView> words = line.split(u'<');
    list.Append(
        Syllable{{}, words[0].mid(tags.lastTagClose + 1).toString(), tags.times[0], false});
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QStringView word = words[k];
        const qsizetype close = word.indexOf(u'>');
        if (close < 0 || !IsTimeTag(word.first(close))) continue;
        const bool lastWord = k == words.size() - 1;
        list.Append(Syllable{
            {}, word.sliced(close + 1).toString(), ParseTimeTag(word.first(close)), lastWord});
    }
}

// The characters the line's syllables hold together, counted before they are made.
qsizetype ReadLrcLine(QStringView line, SyllableArray& list, qsizetype room) {
    const LineTags tags = ScanLineTags(line);
    if (tags.times.empty()) return 0;
    if (tags.times.size() == 1 && line.contains(u'<')) {
        ReadTimedWords(line, tags, list);
        return line.size();
    }
    const qsizetype characters = std::max<qsizetype>(1, tags.text.size()) * qsizetype(tags.times.size());
    if (characters > room) return characters;
    const QString text = tags.text.toString();
    for (double time : tags.times)
        list.Append(Syllable{{}, text, time, true});
    return characters;
}

} // namespace

bool ReadLrcText(QStringView text, SyllableArray& list, QString* refusal) {
    list.Clear();
    const qsizetype most = text.size() + MostLrcRepeatedCharacters;
    qsizetype room = most;
    for (QStringView line : SplitLines(text)) {
        room -= ReadLrcLine(line, list, room);
        if (room < 0) {
            list.Clear();
            if (refusal)
                *refusal = QStringLiteral("the lyrics would hold more than %1 characters").arg(most);
            return false;
        }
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
