#pragma once

#include "platform/shell/FileReplace.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace canterel {

// One entry of a playlist file as read or written: the row's display text, time text and path.
// A path keeps the bytes it was read with (platform::PathOfBytes).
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

// The lines of a playlist file's bytes; a line ends at CR LF, a lone CR or a lone LF. The file is
// read in one encoding: UTF-8 behind a UTF-8 byte order mark, in an ".m3u8" (`utf8`), when it is
// valid UTF-8, or when it is a list written here (UTF-8 but for the path lines of songs there
// under names that are not UTF-8, which hold the paths' bytes on disk); anything else in the code
// page of the user interface, a line of a UTF-8 file that is not UTF-8 too, and so is a list whose
// bytes read as UTF-8 but one of whose paths names its song only in the code page, while its texts
// past ASCII are those paths' own rows' (ListText). A path (an M3U path line; in a PLS, `pls`, the
// value of a "File" line) names a song file: when its reading names nothing on disk and its other
// reading (the code page; UTF-8, or the path's bytes) names a file there, it is that file, and
// else the one its names name each in the reading that names an entry. A path read as its bytes
// keeps them, a byte order mark at its start too (platform::PathOfBytes): it is written back as
// them. A relative path is looked for in `folder`.
QStringList PlaylistLines(const QByteArray& bytes, bool utf8 = false,
                          const QString& folder = QString(), bool pls = false);

// A path of a list file as a full path: "\" separators become "/", and a relative path is
// taken inside `folder`, the list file's folder. Addresses ("http://...") stay as they are. The
// path ends at a NUL character.
QString ResolveListPath(const QString& path, const QString& folder);

// Whether the lines are an extended M3U list: its "#EXTM3U" header or an "#EXTINF" entry.
bool HoldsM3u(const QStringList& lines);

// The entries of the saved list: every "#EXTINF" entry, its song there or not (a drive not
// plugged in), with the list's text (all behind the first comma) and time. A malformed entry is
// passed over. `stopped`, asked before each entry, ends the
// read early with the entries read so far (the program's end, which does not wait for a long list).
PlaylistEntries ReadSavedM3u(const QStringList& lines, const QString& folder,
                             const std::function<bool()>& stopped = {});

// The entries of an extended M3U list the user chose, the missing files among them; text and
// time come from the list and give way to an existing file's tags and length. `stopped` as for
// ReadSavedM3u.
PlaylistEntries ReadM3uList(const QStringList& lines, const QString& folder,
                            const std::function<bool()>& stopped = {});

// The entries of a PLS list: each File, Title and Length line triple, in that order; the rest
// of the file is passed over. Tags and length of existing files win as for M3U. `stopped` as
// for ReadSavedM3u.
PlaylistEntries ReadPls(const QStringList& lines, const QString& folder,
                        const std::function<bool()>& stopped = {});

// A list of 100,000 entries is about 8 MB; a file far larger is no playlist, and reading it
// would cost several times its size.
inline constexpr qint64 MostPlaylistFileBytes = qint64(64) << 20;

// A list of 50,000 songs has 100,000 to 150,000 lines as the writer writes it (two a row and the
// "#EXTM3U" line). Each line costs its work and memory however short it is (a file name, a stat,
// a row; some 12 microseconds in all): a file of far more lines is no playlist, and one at the
// limit is in the list within seconds.
inline constexpr qsizetype MostPlaylistLines = 500'000;

// The lines a list file may hold as it is: a PLS gives three lines to a row (File, Title,
// Length), and a list may hold comments. A file of more is refused before its lines are read.
inline constexpr qsizetype MostListFileLines = 2 * MostPlaylistLines;

// How a list's reading goes on: `stopped` is asked at every line, song and phase, and ends the
// reading where it is (the program's end and another list asked for wait for no long list);
// `songRead` is told of each song as the list gives it.
struct ListSteps {
    std::function<bool()> stopped;
    std::function<void()> songRead;

    bool Stopped() const { return stopped && stopped(); }
    void SongRead() const {
        if (songRead) songRead();
    }
};

// How a list file is read: an M3U by its name; the saved list (any other name holding an M3U
// line); else a PLS.
enum class ListKind { M3uList, SavedM3u, Pls };
ListKind KindOf(const QString& path, QByteArrayView bytes);
// How a list the user chose is read: by its name alone (".m3u", ".m3u8": M3U; else PLS).
ListKind KindByName(const QString& path);

// The bytes of the list file `path`, read once. Nothing when it is not a regular file that can be
// read or is larger than MostPlaylistFileBytes; `why` (when given) then says why. Nothing either
// when `steps` stopped the read.
std::optional<QByteArray> ReadListBytes(const QString& path, QString* why = nullptr,
                                        const ListSteps& steps = {});

// What one parse of a list file gave.
struct ListParse {
    PlaylistEntries entries;
    QString why;           // refused, and why: no entries then
    bool whole = true;     // read to its end, not stopped
    bool holdsM3u = false; // it holds an "#EXTM3U" or "#EXTINF" line
};

// The entries of the list file `path` whose bytes are `bytes`, read as `kind` in one parse: each
// line decoded once, each entry counted as the writer would write it (M3uRow, a row without a
// length at the longest, every path in full, "#EXTM3U" first) once it is made. The list is
// refused as soon as it holds more than MostListFileLines lines (counted before a line is
// decoded) or its rows so written pass MostPlaylistFileBytes or MostPlaylistLines (an M3U row that
// surely passes them, told from its path line's bytes, before the line is decoded): what is read is
// written back whole, but for texts and lengths taken from the songs' tags. With `tags`, an M3U
// list's and a PLS's songs that are there give their tags and lengths (the saved list keeps its
// own).
ListParse ParseList(const QString& path, QByteArrayView bytes, ListKind kind,
                    const ListSteps& steps = {}, bool tags = true);

// The bytes of the list file `path` when ParseList takes them as the kind KindOf gives; nothing
// otherwise, and `why` (when given) says why.
std::optional<QByteArray> ReadPlaylistBytes(const QString& path, QString* why = nullptr);

// The entries of the list file `path` whose bytes are `bytes`, read by its name: ".m3u" and
// ".m3u8" as extended M3U, anything else as PLS. `stopped` as for ReadSavedM3u.
PlaylistEntries ReadPlaylist(const QString& path, const QByteArray& bytes,
                             const std::function<bool()>& stopped = {});

// Reads the list file `path` by its name, in one parse. Empty for a file that cannot be read or is
// too large to be a list; `why` (when given) then says why.
PlaylistEntries ReadPlaylistFile(const QString& path, QString* why = nullptr);

// The songs of the entries that are there under names that are not UTF-8, each as its path (as
// the user reads it, platform::ShownPath) and why it cannot be opened by it
// (platform/shell/ForeignNames.h). A path that keeps its bytes is looked up by them; a UTF-8 list
// may name one by its letters, whose bytes in the code page of the user interface are looked for.
// Each is one look at the disk, for a song not there by its path whose name holds more than ASCII.
// `stopped`, asked before each, ends the search early.
QStringList ForeignNamedSongs(const PlaylistEntries& entries,
                              const std::function<bool()>& stopped = {});

// Why a row is left out of an M3U file.
enum class LeftOutWhy {
    NoLength,   // no time: mostly a song whose length could not be read
    NotAsItIs,  // its text or path would read back otherwise (a line break, a "\", blanks), or
                // it has no path
    PastLimits, // the file would hold more than MostPlaylistFileBytes or MostPlaylistLines
};

struct LeftOutRow {
    qsizetype row; // the entry's index
    LeftOutWhy why;
};

// An M3U file's bytes and the entries left out of it.
struct M3uText {
    QByteArray bytes;
    std::vector<LeftOutRow> leftOut;
};

// An entry as an M3U file holds it: its "#EXTINF:seconds,text" line and its path line, each ended
// by CR LF; or why it cannot be written as it is.
struct M3uRowText {
    std::optional<LeftOutWhy> leftOut; // NoLength or NotAsItIs
    QByteArray extInf;                 // "#EXTINF:seconds,"
    QString text;                      // behind it, in UTF-8
    QByteArray path;                   // the path line

    // The bytes of both lines, known without encoding the text.
    qint64 Size() const;
    QByteArray Bytes() const;
};

// The one rule for what each row is written as: the writer writes it, and the reader counts a
// list with it. UTF-8, the path as the bytes it keeps (platform::PathBytes): each path as it was
// read. A path whose folder is `relativeTo` (with a trailing "/") is written as its bare name. An
// entry is written only when the readers take it back as it is. An entry without a time is left
// out, unless `unknownLength`: then it is written with the seconds -1, which the readers take back
// as no time (a row of the saved list whose length it did not give, or gave past the longest).
M3uRowText M3uRow(const PlaylistEntry& entry, const QString& relativeTo = QString(),
                  bool unknownLength = false);

// The lines an M3U row takes.
inline constexpr qsizetype M3uRowLines = 2;

// The extended M3U file of the entries: "#EXTM3U", then each entry as M3uRow writes it, while the
// file stays within the limits the readers keep (what is written is read whole): the others are
// left out. The rows for which `unknownLength` holds are written without a time as M3uRow writes
// them with `unknownLength`.
M3uText M3uBytes(const PlaylistEntries& entries, const QString& relativeTo = QString(),
                 const std::function<bool(qsizetype row)>& unknownLength = {});

struct M3uWrite {
    platform::FileWriteResult result;
    std::vector<LeftOutRow> leftOut; // as M3uBytes leaves them out
};

// Writes the M3U file atomically: a temporary file beside it renamed over it, so a failed write
// (a full disk, a read-only list) leaves the old list whole; the result says why it failed.
M3uWrite WriteM3u(const QString& path, const PlaylistEntries& entries,
                  const QString& relativeTo = QString());

} // namespace canterel
