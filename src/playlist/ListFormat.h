#pragma once

// What the readers of the list formats share: the lines an entry is made of, the list's kind by
// its name, and each format's entries before the songs' tags, taken one line at a time.
#include "playlist/PlaylistFiles.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace canterel {

extern const QString ExtInf;

// A line that begins an entry; leading blanks are allowed, as lists are often indented. This and
// IsPathLine look at the line in place: a line may be millions of characters.
bool IsExtInf(QStringView line);
bool IsPathLine(QStringView line);
// An "#EXTINF" or "#EXTM3U" line: the file is an extended M3U list.
bool IsM3uLine(QStringView line);

// The line without the blanks before it.
QStringView TrimmedStart(QStringView line);

// A row time from a seconds number; empty for a negative (unknown) length.
QString TimeOfSeconds(double seconds);

bool IsM3u8(const QString& path);
// A list read as an extended M3U by its name; any other is read as PLS.
bool IsM3uName(const QString& path);

// The saved list's entries, line by line: every well-formed entry, whether its song is there or
// not. Take gives the entry a line completes.
class SavedM3uLines {
public:
    explicit SavedM3uLines(QString folder) : folder_(std::move(folder)) {}
    std::optional<PlaylistEntry> Take(const QString& line);
    // How often the file name of a path line taken next is written in the row it completes: once,
    // in its path; 0 when it completes none.
    int NamesWritten() const;

private:
    QString folder_;
    std::optional<QString> extInf_; // the entry's "#EXTINF" line, its path line still to come
};

// An M3U list's entries as the list gives them, before the songs' tags, line by line.
class M3uListLines {
public:
    explicit M3uListLines(QString folder) : folder_(std::move(folder)) {}
    std::optional<PlaylistEntry> Take(const QString& line);
    // How often the file name of a path line taken next is written in the row it makes: in its
    // path, and in the text of a bare path too; 0 when it makes none.
    int NamesWritten() const;

private:
    QString folder_;
    bool described_ = false;               // the next path line belongs to an "#EXTINF" line
    std::optional<PlaylistEntry> pending_; // that line's entry, when it could be taken apart
};

// A PLS list's entries as the list gives them, before the songs' tags. Keys carry the entry's
// number (File3, Title3, Length3); titles and lengths are optional, and may come before the File
// line: the entries are whole at the list's end.
class PlsLines {
public:
    explicit PlsLines(QString folder) : folder_(std::move(folder)) {}
    void Take(const QString& line);
    PlaylistEntries Entries() const;

private:
    QString folder_;
    QStringList order_;
    QHash<QString, PlaylistEntry> byNumber_;
};

} // namespace canterel
