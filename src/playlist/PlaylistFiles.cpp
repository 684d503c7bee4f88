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
#include <QRegularExpression>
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

// Whether `path` names a regular file. A path as long as the system's longest (PATH_MAX bytes; a
// character is at least one) names none, and is not handed to it: a list's line of millions of
// characters would cost copies of itself for nothing.
bool IsFileAt(const QString& path) {
    return path.size() < PATH_MAX && QFileInfo(path).isFile();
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
        // A song met again is neither looked for nor read again.
        auto known = read_.constFind(entry.path);
        if (known == read_.cend())
            known = read_.insert(entry.path, IsFileAt(entry.path) ? Read(entry.path) : Tags{});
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
    while (start < line.size() && line[start].isSpace()) ++start;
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

// Whether the song at `path` may be there under a name that is not UTF-8: it is not there by its
// path, and its name holds more than ASCII. A path as long as the system's longest names no file,
// by any bytes.
bool MayHaveForeignName(const QString& path) {
    return path.size() < PATH_MAX && !HoldsOnlyAscii(QFileInfo(path).fileName()) &&
           !QFileInfo::exists(path);
}

// Why the song at `path` cannot be opened when it is there under a name that is not UTF-8; empty
// otherwise.
QString ForeignNameWhy(const QString& path) {
    if (!MayHaveForeignName(path)) return {};
    return platform::ForeignNameRefusal(path, CodePageName(path));
}

bool HoldsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// The path line of an entry: the path, or its bare name when its folder is `relativeTo`, as UTF-8
// or, for a song there under a name that is not UTF-8 and named as the system names it (U+FFFD
// for each byte that is not UTF-8), as its bytes on disk. A row is so written back as it was
// read: one that names such a song by its letters in UTF-8 names it once it is renamed in UTF-8,
// as the program advises. Nothing when the reader would take the line back as another path (a
// line break, a "\", blanks at its ends, a NUL, a leading "#").
std::optional<QByteArray> PathLineBytes(const QString& path, const QString& relativeTo) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const bool bare = !relativeTo.isEmpty() && slash >= 0 && path.left(slash + 1) == relativeTo;
    const QString line = bare ? path.mid(slash + 1) : path;
    if (HoldsLineBreak(line) || !IsPathLine(line) ||
        ResolveListPath(line, bare ? relativeTo : QString()) != path)
        return std::nullopt;
    QByteArray onDisk;
    if (MayHaveForeignName(path)) onDisk = platform::ForeignNameOnDisk(path);
    if (onDisk.isEmpty()) return line.toUtf8();
    return bare ? onDisk.sliced(onDisk.lastIndexOf('/') + 1) : onDisk;
}

// The two lines of an entry, each ended by CR LF.
QByteArray EntryBytes(const PlaylistEntry& entry, const QByteArray& path) {
    QByteArray bytes = (ExtInf + u':' + TimeToSeconds(entry.time) + u',').toLatin1();
    bytes += entry.text.toUtf8();
    bytes += "\r\n";
    bytes += path;
    bytes += "\r\n";
    return bytes;
}

// Whether the two lines of an entry, its path line given, cannot fit in `room` bytes: known
// before its text is encoded, which takes a byte at least for each of its UTF-16 units.
bool CannotFit(const PlaylistEntry& entry, const QByteArray& path, qint64 room) {
    return ExtInf.size() + 3 + entry.text.size() + 2 + path.size() + 2 > room;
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

QStringList PlaylistLines(const QByteArray& bytes, bool utf8, const QString& folder) {
    // Each line is decoded by itself, all in the file's one encoding: the whole text decoded
    // first would be a second copy of the list beside its lines.
    const ListText text(bytes, utf8, folder);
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
        // The text is all behind the comma, its blanks too: it reads back as it was written.
        const QStringView rest = TrimmedStart(lines[i]).mid(ExtInf.size() + 1);
        const qsizetype comma = rest.indexOf(u',');
        const qsizetype pathLine = PathLineAfter(lines, i);
        if (comma < 0 || pathLine < 0) continue; // a malformed entry: the rest is still read
        entries.push_back({rest.sliced(comma + 1).toString(),
                           FormatSeconds(rest.first(comma).toString()),
                           ResolveListPath(lines[pathLine], folder)});
    }
    return entries;
}

PlaylistEntries ReadM3uList(const QStringList& lines, const QString& folder) {
    PlaylistEntries entries;
    ListFileInfo files;
    bool described = false; // the current path line belongs to an "#EXTINF" line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(ExtInf)) {
            // A plain M3U line: a path with nothing said about it.
            if (!described && IsPathLine(line)) {
                PlaylistEntry entry{QString(), QString(), ResolveListPath(line, folder)};
                entry.text = entry.path.sliced(entry.path.lastIndexOf(u'/') + 1);
                files.Apply(entry);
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
            const QString field = comma >= 0 ? line.mid(colon + 1, comma - colon - 1) : line.mid(colon + 1);
            entry.time = TimeOfSeconds(platform::LeadingNumber(field));
        }
        const qsizetype pathLine = PathLineAfter(lines, i);
        if (pathLine < 0) continue;
        entry.path = ResolveListPath(lines[pathLine], folder);
        files.Apply(entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

PlaylistEntries ReadPls(const QStringList& lines, const QString& folder) {
    // Keys carry the entry's number (File3, Title3, Length3); titles and lengths are optional.
    static const QRegularExpression key(QStringLiteral("^\\s*(file|title|length)(\\d*)\\s*="),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList order;
    QHash<QString, PlaylistEntry> byNumber;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = key.match(line);
        if (!match.hasMatch()) continue;
        const QString name = match.captured(1).toLower();
        const QString number = match.captured(2);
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
    ListFileInfo files;
    for (const QString& number : order) {
        PlaylistEntry entry = byNumber.value(number);
        if (entry.path.isEmpty()) continue;
        files.Apply(entry);
        entries.push_back(std::move(entry));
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
    const SizeAsWritten size =
        ListText(bytes, IsM3u8(path), QFileInfo(path).absolutePath()).Measure(IsM3uName(path));
    if (size.lines > MostPlaylistLines || size.bytes > MostPlaylistFileBytes) {
        if (why) *why = RefusalAsWritten(path, size);
        return std::nullopt;
    }
    return bytes;
}

PlaylistEntries ReadPlaylist(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList lines = PlaylistLines(bytes, IsM3u8(path), folder);
    if (IsM3uName(path)) return ReadM3uList(lines, folder);
    return ReadPls(lines, folder);
}

PlaylistEntries ReadPlaylistFile(const QString& path, QString* why) {
    const std::optional<QByteArray> bytes = ReadPlaylistBytes(path, why);
    return bytes ? ReadPlaylist(path, *bytes) : PlaylistEntries();
}

M3uText M3uBytes(const PlaylistEntries& entries, const QString& relativeTo) {
    M3uText text{QByteArrayLiteral("#EXTM3U\r\n"), {}};
    qsizetype lines = 1;
    for (qsizetype row = 0; row < qsizetype(entries.size()); ++row) {
        const PlaylistEntry& entry = entries[size_t(row)];
        if (entry.time.isEmpty()) {
            text.leftOut.push_back({row, LeftOutWhy::NoLength});
            continue;
        }
        // A row without a text (other programs write "#EXTINF:16,") is written so: it reads back
        // as it is, with its time.
        const std::optional<QByteArray> path =
            entry.path.isEmpty() ? std::nullopt : PathLineBytes(entry.path, relativeTo);
        if (!path || HoldsLineBreak(entry.text)) {
            text.leftOut.push_back({row, LeftOutWhy::NotAsItIs});
            continue;
        }
        const qint64 room = MostPlaylistFileBytes - text.bytes.size();
        QByteArray written;
        if (lines + 2 <= MostPlaylistLines && !CannotFit(entry, *path, room))
            written = EntryBytes(entry, *path);
        if (written.isEmpty() || written.size() > room) {
            text.leftOut.push_back({row, LeftOutWhy::PastLimits});
            continue;
        }
        text.bytes += written;
        lines += 2;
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
        if (!why.isEmpty()) songs << entry.path + QStringLiteral(": ") + why;
    }
    return songs;
}

} // namespace canterel
