// The list formats: extended M3U and PLS lines taken apart into entries, and the two time
// conversions of the "#EXTINF" line.
#include "playlist/ListFormat.h"

#include "core/TimeHelpers.h"
#include "platform/shell/ForeignNames.h"
#include "platform/shell/UserFile.h"
#include "platform/text/LeadingNumber.h"
#include "playlist/ListFileInfo.h"
#include "playlist/ListText.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <optional>

namespace canterel {

const QString ExtInf = QStringLiteral("#EXTINF");

namespace {

constexpr qint64 LongestSeconds = std::numeric_limits<qint32>::max();

QString TwoDigits(qint64 n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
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

// The file's name as a row shows it: a name that is not UTF-8 as the system's names read.
QString ShownFileName(const QString& path) {
    return platform::ShownPath(path.sliced(path.lastIndexOf(u'/') + 1));
}

// The value behind the first "=" of a PLS line; the whole line when it has none.
QString PlsValue(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.mid(equals + 1).trimmed();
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

} // namespace

bool IsExtInf(QStringView line) {
    return line.trimmed().startsWith(ExtInf);
}

bool IsPathLine(QStringView line) {
    const QStringView trimmed = line.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'#');
}

QString TimeOfSeconds(double seconds) {
    return seconds < 0 ? QString() : FormatTime(seconds);
}

bool IsM3u8(const QString& path) {
    return path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive);
}

bool IsM3uName(const QString& path) {
    return IsM3u8(path) || path.endsWith(QStringLiteral("m3u"), Qt::CaseInsensitive);
}

QStringView TrimmedStart(QStringView line) {
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace())
        ++start;
    return line.sliced(start);
}

PlaylistEntries SavedM3uEntries(const QStringList& lines, const QString& folder) {
    PlaylistEntries entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!IsExtInf(lines[i])) continue;
        if (std::optional<PlaylistEntry> entry = SavedEntry(lines, i, folder))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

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

} // namespace canterel
