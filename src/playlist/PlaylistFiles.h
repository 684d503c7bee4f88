#pragma once

#include "platform/shell/FileReplace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace canterel {

// One entry of a playlist file as read or written: the row's display text, time text and path.
struct PlaylistEntry {
    QString text;
    QString time;
    QString path;

    bool operator==(const PlaylistEntry&) const = default;
};
using PlaylistEntries = std::vector<PlaylistEntry>;

// A row time ("03:05") as the whole seconds of an "#EXTINF" line ("185"): the number before the
// first ":" is minutes, the last two characters seconds; a time without a colon is minutes.
// "00:00" for a text that is no time.
QString TimeToSeconds(const QString& time);

// "#EXTINF" seconds as a row time: 185 gives "03:05", 6000 gives "100:00". A negative number
// (other programs write -1 for an unknown length) gives the empty text.
QString FormatSeconds(const QString& seconds);

// The lines of a playlist file's bytes; a line ends at CR LF, a lone CR or a lone LF. Valid
// UTF-8 is read as UTF-8, anything else in the code page of the user interface; `utf8` (an
// ".m3u8" file) reads UTF-8 always.
QStringList PlaylistLines(const QByteArray& bytes, bool utf8 = false);

// A path of a list file as a full path: "\" separators become "/", and a relative path is
// taken inside `folder`, the list file's folder. Addresses ("http://...") stay as they are. The
// path ends at a NUL character.
QString ResolveListPath(const QString& path, const QString& folder);

// Whether the lines are an extended M3U list: its "#EXTM3U" header or an "#EXTINF" entry.
bool HoldsM3u(const QStringList& lines);

// The entries of the saved list: every "#EXTINF" entry whose file exists, with the list's text
// and time. A malformed entry is passed over. `stopped`, asked before each entry, ends the read
// early with the entries read so far (the program's end, which does not wait for a long list).
PlaylistEntries ReadSavedM3u(const QStringList& lines, const QString& folder,
                             const std::function<bool()>& stopped = {});

// The entries of an extended M3U list the user chose, the missing files among them; text and
// time come from the list and give way to an existing file's tags and length.
PlaylistEntries ReadM3uList(const QStringList& lines, const QString& folder);

// The entries of a PLS list: each File, Title and Length line triple, in that order; the rest
// of the file is passed over. Tags and length of existing files win as for M3U.
PlaylistEntries ReadPls(const QStringList& lines, const QString& folder);

// A list of 100,000 entries is about 8 MB; a file far larger is no playlist, and reading it
// would cost several times its size.
inline constexpr qint64 MostPlaylistFileBytes = qint64(64) << 20;

// A list of 50,000 songs has 100,000 to 150,000 lines. Each line costs its work and memory
// however short it is (a file name, a stat, a row; some 12 microseconds in all): a file of far
// more lines is no playlist, and one at the limit is in the list within seconds.
inline constexpr qsizetype MostPlaylistLines = 500'000;

// The bytes of the list file `path`, read once. Nothing when it is not a regular file that can
// be read, is larger than MostPlaylistFileBytes or holds more than MostPlaylistLines lines;
// `why` (when given) then says why.
std::optional<QByteArray> ReadPlaylistBytes(const QString& path, QString* why = nullptr);

// The entries of the list file `path` whose bytes are `bytes`, read by its name: ".m3u" and
// ".m3u8" as extended M3U, anything else as PLS.
PlaylistEntries ReadPlaylist(const QString& path, const QByteArray& bytes);

// Reads the list file `path` by its name. Empty for a file that cannot be read or is too large
// to be a list; `why` (when given) then says why.
PlaylistEntries ReadPlaylistFile(const QString& path, QString* why = nullptr);

// The songs of the entries that are there under names that are not UTF-8, each as its path and
// why it cannot be opened by it (platform/shell/ForeignNames.h); a list read in the code page of
// the user interface names them by their letters, whose bytes in that code page are looked for.
// Only a song that is not there by its path and whose name holds more than ASCII is looked for.
QStringList ForeignNamedSongs(const PlaylistEntries& entries);

// Whether an entry has what an "#EXTINF" entry needs: a text, a time and a path.
bool M3uHolds(const PlaylistEntry& entry);

// The bytes of an extended M3U file: "#EXTM3U", then for each entry with a text, a time and a
// path an "#EXTINF:seconds,text" line and its path; CR LF after every line, UTF-8. A path whose
// folder is `relativeTo` (with a trailing "/") is written as its bare name.
QByteArray M3uBytes(const PlaylistEntries& entries, const QString& relativeTo = QString());

// Writes the M3U file atomically: a temporary file beside it renamed over it, so a failed write
// (a full disk, a read-only list) leaves the old list whole; the result says why it failed.
platform::FileWriteResult WriteM3u(const QString& path, const PlaylistEntries& entries,
                                   const QString& relativeTo = QString());

} // namespace canterel
