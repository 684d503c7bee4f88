// The count of a list file as the writer would write it: a file that would be written larger than
// the readers take is refused before it is read.
#include "playlist/ListFormat.h"

#include "platform/shell/ForeignNames.h"
#include "platform/shell/UserFile.h"
#include "platform/text/SizeText.h"
#include "playlist/ListText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace canterel {

namespace {

// The time of a row whose list gives none, at the longest the writer writes ("2147483647"
// seconds): the song's own length takes its place when its tags are read.
const QString LongestTime = QStringLiteral("35791394:07");

// What the writer writes of a list's rows.
struct SizeAsWritten {
    qint64 bytes = 0;
    qsizetype lines = 0;
};

// The rows as M3uRow writes them, in full, under "#EXTM3U"; a row without a time at the longest.
SizeAsWritten SizeWritten(const PlaylistEntries& entries) {
    SizeAsWritten size{9, 1};
    for (PlaylistEntry entry : entries) {
        if (entry.time.isEmpty()) entry.time = LongestTime;
        const M3uRowText row = M3uRow(entry);
        if (row.leftOut) continue;
        size.bytes += row.Size();
        size.lines += M3uRowLines;
    }
    return size;
}

// How a list file is read: an M3U by its name; the saved list (any other name holding an M3U
// line); else a PLS.
enum class ListKind { M3uList, SavedM3u, Pls };

ListKind KindOf(const QString& path, QByteArrayView bytes) {
    if (IsM3uName(path)) return ListKind::M3uList;
    bool m3u = false;
    ForEachLine(bytes, [&m3u](QByteArrayView line) {
        const QByteArrayView trimmed = line.trimmed();
        m3u = trimmed.startsWith("#EXTINF") || trimmed.startsWith("#EXTM3U");
        return !m3u;
    });
    return m3u ? ListKind::SavedM3u : ListKind::Pls;
}

// Whether a list surely fits the limits as written, known without reading what its lines say:
// each line a row (two lines written) of the longest "#EXTINF" head ("#EXTINF:", eleven
// characters of seconds, ","), behind the list's folder, and its bytes twice (as a text and as a
// path: a bare path is both) at three bytes each (a code page's letter takes at most three in
// UTF-8). A list that does not is counted as its rows are written.
bool SurelyFits(QByteArrayView bytes, qsizetype lines, const QString& path) {
    const qint64 folder = platform::PathBytes(QFileInfo(path).absolutePath()).size() + 1;
    const qint64 most = 9 + 6 * qint64(bytes.size()) + qint64(lines) * (8 + 11 + 1 + 4 + folder);
    return 1 + M3uRowLines * lines <= MostPlaylistLines && most <= MostPlaylistFileBytes;
}

qsizetype LinesOf(QByteArrayView bytes) {
    qsizetype lines = 0;
    ForEachLine(bytes, [&lines](QByteArrayView) {
        ++lines;
        return lines <= MostListFileLines;
    });
    return lines;
}

// The entries of a list file as its kind reads them, before the songs' tags and whether they
// are there.
PlaylistEntries EntriesOf(const QString& path, const QByteArray& bytes, ListKind kind) {
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList lines = PlaylistLines(bytes, IsM3u8(path), folder, kind == ListKind::Pls);
    switch (kind) {
    case ListKind::M3uList:
        return M3uListEntries(lines, folder);
    case ListKind::SavedM3u:
        return SavedM3uEntries(lines, folder);
    case ListKind::Pls:
        break;
    }
    return PlsEntries(lines, folder);
}

// Why a list that would be too large as it is written is refused: in songs, as a host counts
// them (a song is two lines under the "#EXTM3U" line), or in MiB.
QString RefusalAsWritten(const QString& path, const SizeAsWritten& size) {
    const QLocale english(QLocale::English);
    if (size.lines > MostPlaylistLines)
        return QStringLiteral("%1: it holds %2 songs, more than a playlist may (at most %3 songs)")
            .arg(path, english.toString(qint64(size.lines / 2)),
                 english.toString(qint64((MostPlaylistLines - 1) / 2)));
    const platform::SizeOverLimit texts = platform::SizeTexts(size.bytes, MostPlaylistFileBytes);
    return QStringLiteral("%1: as a playlist is written (an \"#EXTM3U\" line first, an \"#EXTINF\" "
                          "line above each bare path, every path in full, CR LF after every line, "
                          "UTF-8) it holds %2, more than a playlist may (at most %3)")
        .arg(path, texts.size, texts.limit);
}

} // namespace

std::optional<QByteArray> ReadPlaylistBytes(const QString& path, QString* why) {
    QFile file;
    QString reason;
    if (!platform::OpenUserFile(file, path, &reason)) {
        if (why) *why = path + QStringLiteral(": ") + reason;
        return std::nullopt;
    }
    if (file.size() > MostPlaylistFileBytes) {
        if (why) {
            const platform::SizeOverLimit texts =
                platform::SizeTexts(file.size(), MostPlaylistFileBytes);
            *why = QStringLiteral("%1: it holds %2, more than any playlist (at most %3)")
                       .arg(path, texts.size, texts.limit);
        }
        return std::nullopt;
    }
    // A file that grows while it is read is still read no further than the bound.
    QByteArray bytes = platform::ReadUpTo(file, MostPlaylistFileBytes);
    if (file.error() != QFileDevice::NoError) {
        if (why) *why = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    // Counted before a line is decoded: each costs its work however short it is.
    const qsizetype fileLines = LinesOf(bytes);
    if (fileLines > MostListFileLines) {
        if (why)
            *why = QStringLiteral("%1: it holds more than %2 lines: no playlist holds so many")
                       .arg(path)
                       .arg(MostListFileLines);
        return std::nullopt;
    }
    if (SurelyFits(bytes, fileLines, path)) return bytes;
    const SizeAsWritten size = SizeWritten(EntriesOf(path, bytes, KindOf(path, bytes)));
    if (size.lines > MostPlaylistLines || size.bytes > MostPlaylistFileBytes) {
        if (why) *why = RefusalAsWritten(path, size);
        return std::nullopt;
    }
    return bytes;
}

} // namespace canterel
