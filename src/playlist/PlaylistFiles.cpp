// Playlist files: extended M3U read and written, PLS read, and the two time conversions of the
// "#EXTINF" line.
#include "playlist/PlaylistFiles.h"

#include "core/LanguageTexts.h"
#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "platform/shell/ForeignNames.h"
#include "platform/shell/UserFile.h"
#include "platform/text/CodePage.h"
#include "platform/text/LeadingNumber.h"
#include "platform/text/SizeText.h"
#include "playlist/ListText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <climits>
#include <limits>

namespace canterel {

namespace {

const QString ExtInf = QStringLiteral("#EXTINF");
constexpr qint64 LongestSeconds = std::numeric_limits<qint32>::max();

QString TwoDigits(qint64 n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// A line that begins an entry; leading blanks are allowed, as lists are often indented. This and
// IsPathLine look at the line in place: a line may be millions of characters.
bool IsExtInf(QStringView line) {
    return line.trimmed().startsWith(ExtInf);
}

bool IsPathLine(QStringView line) {
    const QStringView trimmed = line.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'#');
}

// The path of the entry whose "#EXTINF" line is `i`: the next line that is neither blank nor
// another directive. -1 when another entry or the end comes first.
qsizetype PathLineAfter(const QStringList& lines, qsizetype i) {
    for (qsizetype j = i + 1; j < lines.size(); ++j) {
        if (IsExtInf(lines[j])) return -1;
        if (IsPathLine(lines[j])) return j;
    }
    return -1;
}

// Whether `path` names a regular file, by the bytes it keeps: one stat. A path as long as the
// system's longest (PATH_MAX bytes; a character is at least one) names none, and is not handed to
// it: a list's line of millions of characters would cost copies of itself for nothing.
bool IsFileAt(const QString& path) {
    return path.size() < PATH_MAX && platform::IsRegularFileOnDisk(platform::PathBytes(path));
}

// The file's name as a row shows it: a name that is not UTF-8 as the system's names read.
QString ShownFileName(const QString& path) {
    return platform::ShownPath(path.sliced(path.lastIndexOf(u'/') + 1));
}

// A row time from a seconds number; empty for a negative (unknown) length.
QString TimeOfSeconds(double seconds) {
    return seconds < 0 ? QString() : FormatTime(seconds);
}

// Time and name of an existing, readable file replace the list's own. Each file is read once
// for a whole list: a list may name one song many times.
class ListFileInfo {
public:
    void Apply(PlaylistEntry& entry) {
        // A song met again is neither looked for nor read again. One whose name is not UTF-8 is
        // not opened by the program (its open says why).
        auto known = read_.constFind(entry.path);
        if (known == read_.cend())
            known = read_.insert(entry.path,
                                 !platform::KeepsForeignBytes(entry.path) && IsFileAt(entry.path)
                                     ? Read(entry.path)
                                     : Tags{});
        if (!known->readable) return;
        entry.time = known->time;
        if (!known->name.isEmpty()) entry.text = known->name;
    }

private:
    struct Tags {
        bool readable = false;
        QString time;
        QString name; // artist and title, or either; empty for neither
    };

    static Tags Read(const QString& path) {
        MP3Class tag;
        tag.setFilename(path);
        if (!tag.ReadFile()) return {};
        const QString artist = tag.Artist();
        const QString title = tag.TagTitle();
        QString name = artist.isEmpty() ? title : artist;
        if (!artist.isEmpty() && !title.isEmpty()) name = artist + QStringLiteral(" - ") + title;
        return {true, FormatTime(tag.Length()), name};
    }

    QHash<QString, Tags> read_;
};

bool IsM3u8(const QString& path) {
    return path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive);
}

// A list read as an extended M3U by its name; any other is read as PLS.
bool IsM3uName(const QString& path) {
    return IsM3u8(path) || path.endsWith(QStringLiteral("m3u"), Qt::CaseInsensitive);
}

// The value behind the first "=" of a PLS line; the whole line when it has none.
QString PlsValue(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.mid(equals + 1).trimmed();
}

// The line without the blanks before it.
QStringView TrimmedStart(QStringView line) {
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace())
        ++start;
    return line.sliced(start);
}

bool HoldsOnlyAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The file name of `path` in the code page of the user interface: a UTF-8 list may name a song
// there under its code-page name by its letters.
QByteArray CodePageName(const QString& path) {
    return platform::EncodeText(QFileInfo(path).fileName(), platform::AnsiCodePage(PolishUI));
}

// Whether the song at `path` may be there under a name that is not UTF-8: it keeps such bytes, or
// it is not there by its path and its name holds more than ASCII. A path as long as the system's
// longest names no file, by any bytes.
bool MayHaveForeignName(const QString& path) {
    if (path.size() >= PATH_MAX) return false;
    return platform::KeepsForeignBytes(path) ||
           (!HoldsOnlyAscii(QFileInfo(path).fileName()) && !QFileInfo::exists(path));
}

// Why the song at `path` cannot be opened when it is there under a name that is not UTF-8; empty
// otherwise. One look at the disk: a name that holds U+FFFD lost its bytes before the list was
// written, and its folder is not searched for names that read alike.
QString ForeignNameWhy(const QString& path) {
    if (!MayHaveForeignName(path)) return {};
    if (!platform::KeepsForeignBytes(path) && path.contains(QChar::ReplacementCharacter)) return {};
    return platform::ForeignNameRefusal(path, CodePageName(path));
}

bool HoldsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// The path line of an entry: the path, or its bare name when its folder is `relativeTo`, as the
// bytes the path keeps (UTF-8 but for bytes of names on disk that are not). A row is so written
// back as it was read: one that names such a song by its letters in UTF-8 names it once it is
// renamed in UTF-8, as the program advises. Nothing when the reader would take the line back as
// another path (a line break, a "\", blanks at its ends, a NUL, a leading "#").
std::optional<QByteArray> PathLineBytes(const QString& path, const QString& relativeTo) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const bool bare = !relativeTo.isEmpty() && slash >= 0 && path.left(slash + 1) == relativeTo;
    const QString line = bare ? path.mid(slash + 1) : path;
    if (HoldsLineBreak(line) || !IsPathLine(line) ||
        ResolveListPath(line, bare ? relativeTo : QString()) != path)
        return std::nullopt;
    return platform::PathBytes(line);
}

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

// The entry whose "#EXTINF" line is `i`, as the saved list holds it: the text all behind the
// comma, its blanks too (it reads back as it was written). Nothing for a malformed entry.
std::optional<PlaylistEntry> SavedEntry(const QStringList& lines, qsizetype i,
                                        const QString& folder) {
    const QStringView rest = TrimmedStart(lines[i]).mid(ExtInf.size() + 1);
    const qsizetype comma = rest.indexOf(u',');
    const qsizetype pathLine = PathLineAfter(lines, i);
    if (comma < 0 || pathLine < 0) return std::nullopt;
    return PlaylistEntry{rest.sliced(comma + 1).toString(),
                         FormatSeconds(rest.first(comma).toString()),
                         ResolveListPath(lines[pathLine], folder)};
}

// Every well-formed entry of the saved list, whether its song is there or not.
PlaylistEntries SavedM3uEntries(const QStringList& lines, const QString& folder) {
    PlaylistEntries entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!IsExtInf(lines[i])) continue;
        if (std::optional<PlaylistEntry> entry = SavedEntry(lines, i, folder))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

// The entries of an M3U list as the list gives them, before the songs' tags.
PlaylistEntries M3uListEntries(const QStringList& lines, const QString& folder) {
    PlaylistEntries entries;
    bool described = false; // the current path line belongs to an "#EXTINF" line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(ExtInf)) {
            // A plain M3U line: a path with nothing said about it.
            if (!described && IsPathLine(line)) {
                PlaylistEntry entry{QString(), QString(), ResolveListPath(line, folder)};
                entry.text = ShownFileName(entry.path);
                entries.push_back(std::move(entry));
            }
            if (IsPathLine(line)) described = false;
            continue;
        }
        described = true;
        const qsizetype comma = line.indexOf(u',');
        const qsizetype colon = line.indexOf(u':');
        if (comma >= 0 && (colon < 0 || comma < colon)) continue; // cannot be taken apart
        PlaylistEntry entry;
        if (comma >= 0) entry.text = line.mid(comma + 1);
        if (colon >= 0 && colon < line.size() - 1) {
            const QString field =
                comma >= 0 ? line.mid(colon + 1, comma - colon - 1) : line.mid(colon + 1);
            entry.time = TimeOfSeconds(platform::LeadingNumber(field));
        }
        const qsizetype pathLine = PathLineAfter(lines, i);
        if (pathLine < 0) continue;
        entry.path = ResolveListPath(lines[pathLine], folder);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The key of a PLS line ("file", "title" or "length" in any case, the entry's number, "="): the
// key in lower case and the number; an empty key for another line. Taken apart by hand: a path
// that keeps bytes that are not UTF-8 is no text a regular expression may read.
std::pair<QString, QString> PlsKey(QStringView line) {
    const QStringView start = TrimmedStart(line);
    for (const QString& key :
         {QStringLiteral("file"), QStringLiteral("title"), QStringLiteral("length")}) {
        if (!start.startsWith(key, Qt::CaseInsensitive)) continue;
        qsizetype at = key.size();
        while (at < start.size() && start[at].unicode() >= '0' && start[at].unicode() <= '9')
            ++at;
        const QStringView number = start.sliced(key.size(), at - key.size());
        while (at < start.size() && start[at].isSpace())
            ++at;
        if (at < start.size() && start[at] == u'=') return {key, number.toString()};
    }
    return {};
}

// The entries of a PLS list as the list gives them, before the songs' tags. Keys carry the
// entry's number (File3, Title3, Length3); titles and lengths are optional.
PlaylistEntries PlsEntries(const QStringList& lines, const QString& folder) {
    QStringList order;
    QHash<QString, PlaylistEntry> byNumber;
    for (const QString& line : lines) {
        const auto [name, number] = PlsKey(line);
        if (name.isEmpty()) continue;
        PlaylistEntry& entry = byNumber[number];
        if (name == QStringLiteral("file")) {
            if (!entry.path.isEmpty()) continue;
            entry.path = ResolveListPath(PlsValue(line), folder);
            order << number;
        } else if (name == QStringLiteral("title")) {
            entry.text = PlsValue(line);
        } else {
            entry.time = TimeOfSeconds(platform::LeadingNumber(PlsValue(line)));
        }
    }
    PlaylistEntries entries;
    for (const QString& number : order) {
        PlaylistEntry entry = byNumber.value(number);
        if (!entry.path.isEmpty()) entries.push_back(std::move(entry));
    }
    return entries;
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

QString TimeToSeconds(const QString& time) {
    const qsizetype colon = time.indexOf(u':');
    qint64 total = 0;
    if (colon >= 0) {
        const double minutes = platform::RoundHalfEven(platform::LeadingNumber(time.left(colon)));
        const double seconds = platform::LeadingNumber(time.right(2));
        total = static_cast<qint64>(platform::RoundHalfEven(minutes * 60 + seconds));
    } else {
        bool ok = false;
        double minutes = QLocale().toDouble(time.trimmed(), &ok);
        if (!ok) minutes = QLocale::c().toDouble(time.trimmed(), &ok);
        if (!ok) return QStringLiteral("00:00");
        total = static_cast<qint64>(platform::RoundHalfEven(minutes * 60));
    }
    if (total > LongestSeconds || total < -LongestSeconds) return QStringLiteral("00:00");
    return QString::number(total);
}

QString FormatSeconds(const QString& seconds) {
    const double value = platform::RoundHalfEven(platform::LeadingNumber(seconds));
    if (value < 0 || value > LongestSeconds) return QString();
    const auto n = static_cast<qint64>(value);
    return TwoDigits(n / 60) + u':' + TwoDigits(n % 60);
}

QStringList PlaylistLines(const QByteArray& bytes, bool utf8, const QString& folder, bool pls) {
    // Each line is decoded by itself, all in the file's one encoding: the whole text decoded
    // first would be a second copy of the list beside its lines.
    const ListText text(bytes, utf8, folder, pls);
    QStringList lines;
    ForEachLine(text.Body(), [&](QByteArrayView line) {
        lines.append(text.Line(line));
        return true;
    });
    return lines;
}

QString ResolveListPath(const QString& path, const QString& folder) {
    QString resolved = platform::PathBeforeNul(path).trimmed();
    if (resolved.contains(QStringLiteral("://"))) return resolved;
    resolved.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(resolved) || folder.isEmpty()) return resolved;
    return QDir::cleanPath(QDir(folder).filePath(resolved));
}

bool HoldsM3u(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return IsExtInf(line) || line.trimmed().startsWith(QStringLiteral("#EXTM3U"));
    });
}

PlaylistEntries ReadSavedM3u(const QStringList& lines, const QString& folder,
                             const std::function<bool()>& stopped) {
    PlaylistEntries entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!IsExtInf(lines[i])) continue;
        if (stopped && stopped()) break;
        std::optional<PlaylistEntry> entry = SavedEntry(lines, i, folder);
        if (entry) entries.push_back(std::move(*entry)); // a malformed entry: the rest is still read
    }
    return entries;
}

PlaylistEntries ReadM3uList(const QStringList& lines, const QString& folder,
                            const std::function<bool()>& stopped) {
    PlaylistEntries entries = M3uListEntries(lines, folder);
    ListFileInfo files;
    for (PlaylistEntry& entry : entries) {
        if (stopped && stopped()) break;
        files.Apply(entry);
    }
    return entries;
}

PlaylistEntries ReadPls(const QStringList& lines, const QString& folder,
                        const std::function<bool()>& stopped) {
    PlaylistEntries entries = PlsEntries(lines, folder);
    ListFileInfo files;
    for (PlaylistEntry& entry : entries) {
        if (stopped && stopped()) break;
        files.Apply(entry);
    }
    return entries;
}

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

PlaylistEntries ReadPlaylist(const QString& path, const QByteArray& bytes,
                             const std::function<bool()>& stopped) {
    const QString folder = QFileInfo(path).absolutePath();
    const bool m3u = IsM3uName(path);
    const QStringList lines = PlaylistLines(bytes, IsM3u8(path), folder, !m3u);
    if (m3u) return ReadM3uList(lines, folder, stopped);
    return ReadPls(lines, folder, stopped);
}

PlaylistEntries ReadPlaylistFile(const QString& path, QString* why) {
    const std::optional<QByteArray> bytes = ReadPlaylistBytes(path, why);
    return bytes ? ReadPlaylist(path, *bytes) : PlaylistEntries();
}

M3uRowText M3uRow(const PlaylistEntry& entry, const QString& relativeTo, bool unknownLength) {
    if (entry.time.isEmpty() && !unknownLength) return {LeftOutWhy::NoLength, {}, {}, {}};
    // A row without a text (other programs write "#EXTINF:16,") is written so: it reads back as
    // it is, with its time.
    std::optional<QByteArray> path =
        entry.path.isEmpty() ? std::nullopt : PathLineBytes(entry.path, relativeTo);
    if (!path || HoldsLineBreak(entry.text)) return {LeftOutWhy::NotAsItIs, {}, {}, {}};
    const QString seconds = entry.time.isEmpty() ? QStringLiteral("-1") : TimeToSeconds(entry.time);
    return {std::nullopt, (ExtInf + u':' + seconds + u',').toLatin1(), entry.text,
            std::move(*path)};
}

qint64 M3uRowText::Size() const {
    qint64 size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            size += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return Bytes().size(); // a lone half, written as the encoder writes it
        } else {
            size += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return extInf.size() + size + 2 + path.size() + 2;
}

QByteArray M3uRowText::Bytes() const {
    QByteArray bytes = extInf;
    bytes += text.toUtf8();
    bytes += "\r\n";
    bytes += path;
    bytes += "\r\n";
    return bytes;
}

M3uText M3uBytes(const PlaylistEntries& entries, const QString& relativeTo,
                 const std::function<bool(qsizetype row)>& unknownLength) {
    M3uText text{QByteArrayLiteral("#EXTM3U\r\n"), {}};
    qsizetype lines = 1;
    for (qsizetype row = 0; row < qsizetype(entries.size()); ++row) {
        const M3uRowText written =
            M3uRow(entries[size_t(row)], relativeTo, unknownLength && unknownLength(row));
        if (written.leftOut) {
            text.leftOut.push_back({row, *written.leftOut});
            continue;
        }
        if (lines + M3uRowLines > MostPlaylistLines ||
            written.Size() > MostPlaylistFileBytes - text.bytes.size()) {
            text.leftOut.push_back({row, LeftOutWhy::PastLimits});
            continue;
        }
        text.bytes += written.Bytes();
        lines += M3uRowLines;
    }
    return text;
}

M3uWrite WriteM3u(const QString& path, const PlaylistEntries& entries, const QString& relativeTo) {
    M3uText text = M3uBytes(entries, relativeTo);
    return {platform::ReplaceFile(path, {text.bytes}), std::move(text.leftOut)};
}

QStringList ForeignNamedSongs(const PlaylistEntries& entries) {
    QStringList songs;
    for (const PlaylistEntry& entry : entries) {
        const QString why = ForeignNameWhy(entry.path);
        if (!why.isEmpty()) songs << platform::ShownPath(entry.path) + QStringLiteral(": ") + why;
    }
    return songs;
}

} // namespace canterel
