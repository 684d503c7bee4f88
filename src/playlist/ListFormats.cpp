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

// The file's name as a row shows it: a name that is not UTF-8 as the system's names read.
QString ShownFileName(const QString& path) {
    return platform::ShownPath(path.sliced(path.lastIndexOf(u'/') + 1));
}

// The value behind the first "=" of a PLS line; the whole line when it has none.
QString PlsValue(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.mid(equals + 1).trimmed();
}

// What follows "#EXTINF" and its separator in a saved list's line: the seconds, a comma and the
// text.
QStringView SavedExtInfRest(QStringView extInf) {
    return TrimmedStart(extInf).mid(ExtInf.size() + 1);
}

// The entry of an "#EXTINF" line and its path line, as the saved list holds it: the text all
// behind the comma, its blanks too (it reads back as it was written). Nothing for a malformed
// entry.
std::optional<PlaylistEntry> SavedEntry(QStringView extInf, const QString& pathLine,
                                        const QString& folder) {
    const QStringView rest = SavedExtInfRest(extInf);
    const qsizetype comma = rest.indexOf(u',');
    if (comma < 0) return std::nullopt;
    return PlaylistEntry{rest.sliced(comma + 1).toString(),
                         FormatSeconds(rest.first(comma).toString()),
                         ResolveListPath(pathLine, folder)};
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

std::optional<PlaylistEntry> SavedM3uLines::Take(const QString& line) {
    if (IsExtInf(line)) {
        extInf_ = line; // an entry before it without a path line is passed over
        return std::nullopt;
    }
    if (!extInf_ || !IsPathLine(line)) return std::nullopt;
    const QString extInf = *std::exchange(extInf_, std::nullopt);
    return SavedEntry(extInf, line, folder_);
}

int SavedM3uLines::NamesWritten() const {
    return extInf_ && SavedExtInfRest(*extInf_).contains(u',') ? 1 : 0;
}

std::optional<PlaylistEntry> M3uListLines::Take(const QString& raw) {
    const QString line = raw.trimmed();
    if (!line.startsWith(ExtInf)) {
        if (!IsPathLine(line)) return std::nullopt;
        std::optional<PlaylistEntry> entry = std::exchange(pending_, std::nullopt);
        if (std::exchange(described_, false)) {
            if (entry) entry->path = ResolveListPath(line, folder_);
            return entry;
        }
        // A plain M3U line: a path with nothing said about it.
        entry = PlaylistEntry{QString(), QString(), ResolveListPath(line, folder_)};
        entry->text = ShownFileName(entry->path);
        return entry;
    }
    described_ = true;
    pending_.reset();
    const qsizetype comma = line.indexOf(u',');
    const qsizetype colon = line.indexOf(u':');
    if (comma >= 0 && (colon < 0 || comma < colon)) return std::nullopt; // cannot be taken apart
    PlaylistEntry entry;
    if (comma >= 0) entry.text = line.mid(comma + 1);
    if (colon >= 0 && colon < line.size() - 1) {
        const QString field =
            comma >= 0 ? line.mid(colon + 1, comma - colon - 1) : line.mid(colon + 1);
        entry.time = TimeOfSeconds(platform::LeadingNumber(field));
    }
    pending_ = std::move(entry);
    return std::nullopt;
}

int M3uListLines::NamesWritten() const {
    if (!described_) return 2;
    return pending_ ? 1 : 0;
}

void PlsLines::Take(const QString& line) {
    const auto [name, number] = PlsKey(line);
    if (name.isEmpty()) return;
    PlaylistEntry& entry = byNumber_[number];
    if (name == QStringLiteral("file")) {
        if (!entry.path.isEmpty()) return;
        entry.path = ResolveListPath(PlsValue(line), folder_);
        order_ << number;
    } else if (name == QStringLiteral("title")) {
        entry.text = PlsValue(line);
    } else {
        entry.time = TimeOfSeconds(platform::LeadingNumber(PlsValue(line)));
    }
}

PlaylistEntries PlsLines::Entries() const {
    PlaylistEntries entries;
    for (const QString& number : order_) {
        PlaylistEntry entry = byNumber_.value(number);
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

bool IsM3uLine(QStringView line) {
    return IsExtInf(line) || line.trimmed().startsWith(QStringLiteral("#EXTM3U"));
}

bool HoldsM3u(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString& line) { return IsM3uLine(line); });
}

PlaylistEntries ReadSavedM3u(const QStringList& lines, const QString& folder,
                             const std::function<bool()>& stopped) {
    PlaylistEntries entries;
    SavedM3uLines saved(folder);
    for (const QString& line : lines) {
        if (IsExtInf(line) && stopped && stopped()) break;
        // A malformed entry is passed over: the rest is still read.
        if (std::optional<PlaylistEntry> entry = saved.Take(line))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

// The songs' tags and lengths, each asked whether to stop before it.
void ApplyTags(PlaylistEntries& entries, const std::function<bool()>& stopped) {
    ListFileInfo files;
    for (PlaylistEntry& entry : entries) {
        if (stopped && stopped()) break;
        files.Apply(entry);
    }
}

PlaylistEntries ReadM3uList(const QStringList& lines, const QString& folder,
                            const std::function<bool()>& stopped) {
    PlaylistEntries entries;
    M3uListLines list(folder);
    for (const QString& line : lines)
        if (std::optional<PlaylistEntry> entry = list.Take(line))
            entries.push_back(std::move(*entry));
    ApplyTags(entries, stopped);
    return entries;
}

PlaylistEntries ReadPls(const QStringList& lines, const QString& folder,
                        const std::function<bool()>& stopped) {
    PlsLines pls(folder);
    for (const QString& line : lines)
        pls.Take(line);
    PlaylistEntries entries = pls.Entries();
    ApplyTags(entries, stopped);
    return entries;
}

} // namespace canterel
