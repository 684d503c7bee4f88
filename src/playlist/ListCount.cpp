// The count of a list file as the writer would write it: a list that would be written larger than
// the readers take is refused as soon as its rows pass the limits.
#include "playlist/ListCount.h"

#include "platform/shell/ForeignNames.h"
#include "platform/text/SizeText.h"
#include "playlist/ListText.h"

#include <QFileInfo>
#include <QLocale>

namespace canterel {

namespace {

// The time of a row whose list gives none, at the longest the writer writes ("2147483647"
// seconds): the song's own length takes its place when its tags are read.
const QString LongestTime = QStringLiteral("35791394:07");

// How many lines the stop is asked after, while lines are only counted: a few milliseconds of
// the count at most.
constexpr qsizetype LinesBetweenAsks = 1 << 12;

} // namespace

bool CountAsWritten::Add(const PlaylistEntry& entry) {
    M3uRowText row;
    if (entry.time.isEmpty()) {
        PlaylistEntry longest = entry;
        longest.time = LongestTime;
        row = M3uRow(longest);
    } else {
        row = M3uRow(entry);
    }
    if (row.leftOut) return true;
    bytes_ += row.Size();
    lines_ += M3uRowLines;
    return lines_ <= MostPlaylistLines && bytes_ <= MostPlaylistFileBytes;
}

bool CountAsWritten::AddLeast(qint64 bytes) {
    bytes_ += bytes;
    lines_ += M3uRowLines;
    // Rows that read as the limit are told with its bytes, and rows past it without them: only
    // their count as made tells which.
    return lines_ > MostPlaylistLines || bytes_ <= MostPlaylistFileBytes ||
           platform::ReadsAsLimit(bytes_, MostPlaylistFileBytes);
}

QString CountAsWritten::Refusal(const QString& path) const {
    if (lines_ > MostPlaylistLines)
        return QStringLiteral("%1: it holds more songs than a playlist may (at most %2 songs)")
            .arg(path, QLocale(QLocale::English).toString(qint64((MostPlaylistLines - 1) / 2)));
    const platform::SizeOverLimit texts = platform::SizeTexts(bytes_, MostPlaylistFileBytes);
    return QStringLiteral("%1: as a playlist is written (an \"#EXTM3U\" line first, an \"#EXTINF\" "
                          "line above each bare path, every path in full, CR LF after every line, "
                          "UTF-8) it holds more than a playlist may (at most %2)")
        .arg(path, texts.limit);
}

qsizetype LinesOf(QByteArrayView bytes, const ListSteps& steps) {
    qsizetype lines = 0;
    bool stopped = false;
    ForEachLine(bytes, [&](QByteArrayView) {
        ++lines;
        if (lines % LinesBetweenAsks == 0 && steps.Stopped()) stopped = true;
        return !stopped && lines <= MostListFileLines;
    });
    return stopped ? -1 : lines;
}

QString TooManyLines(const QString& path) {
    return QStringLiteral("%1: it holds more than %2 lines: no playlist holds so many")
        .arg(path)
        .arg(MostListFileLines);
}

// Each line a row (two lines written) of the longest "#EXTINF" head ("#EXTINF:", eleven
// characters of seconds, ","), behind the list's folder, and its bytes twice (as a text and as a
// path: a bare path is both) at three bytes each (a code page's letter takes at most three in
// UTF-8). A list that does not is counted as its rows are made.
bool SurelyFits(QByteArrayView bytes, qsizetype lines, const QString& path) {
    const qint64 folder = platform::PathBytes(QFileInfo(path).absolutePath()).size() + 1;
    const qint64 most = 9 + 6 * qint64(bytes.size()) + qint64(lines) * (8 + 11 + 1 + 4 + folder);
    return 1 + M3uRowLines * lines <= MostPlaylistLines && most <= MostPlaylistFileBytes;
}

} // namespace canterel
