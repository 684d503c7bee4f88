/*
 * Turns a lyrics block into timed syllables, cutting each line at "[" and each part at its "]".
 * ParseLrs empties the shared lyrics first, reads into a list of its own and moves that into
 * Syllables only after the whole block was read. The widest line and the window's notice come
 * after the move, so that they go with the new lyrics.
 */
#include "lyrics/LrsReader.h"

#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/WidestLine.h"
#include "platform/text/LeadingNumber.h"

#include <QString>

namespace canterel {
namespace {

bool IsSkippedLine(QStringView line) {
    return line.isEmpty() || line.startsWith(u'#');
}

// "12,5" and "12.5" are the same time: the first "," is the decimal point.
double PartTime(QStringView timeText) {
    QString text = timeText.toString();
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0) text[comma] = u'.';
    return platform::LeadingNumber(text);
}

// Appends the syllables of one lyric line; false when a part is malformed.
bool ReadLyricLine(QStringView line, SyllableArray& list) {
    const int first = list.UpperBound() + 1;
    QString lineText;
    qsizetype start = 0;
    // The last part sets start to size + 1, which ends the loop. In "[1,5]la[2]lo" the empty part
    // before the first "[" is skipped, then "la" comes at 1.5 and "lo" at 2 with LineEnd.
    while (start <= line.size()) {
        qsizetype next = line.indexOf(u'[', start);
        const bool lastPart = next < 0;
        if (lastPart) next = line.size();
        const QStringView part = line.sliced(start, next - start);
        start = next + 1;
        if (part.isEmpty()) continue;
        const qsizetype close = part.indexOf(u']');
        // Refuses a part without "]" as well as one with no time before it.
        if (close <= 0) return false;
        const QString text = part.sliced(close + 1).toString();
        list.Append(Syllable{{}, text, PartTime(part.first(close)), lastPart});
        lineText += text;
    }
    // The joined text is complete only after the last part, hence this second pass.
    for (int i = first; i <= list.UpperBound(); ++i)
        list.Writable(i).LineText = lineText;
    return true;
}

} // namespace

bool ReadLyricsBlockText(QStringView block, SyllableArray& list) {
    for (QStringView line : SplitCrLf(block)) {
        if (IsSkippedLine(line)) continue;
        if (!ReadLyricLine(line, list)) return false;
    }
    list.WritableLast().LineEnd = false; // the song's last syllable ends no line
    return true;
}

bool ParseLrs(QStringView block) {
    ClearSongLyrics();
    WidestLine.clear();
    SyllableArray list;
    if (!ReadLyricsBlockText(block, list)) return false; // Syllables stays empty
    Syllables = std::move(list);
    WidestLine = FindWidestLine();
    if (KaraokeWindowLoaded()) TellKaraokeWindow();
    return true;
}

} // namespace canterel
