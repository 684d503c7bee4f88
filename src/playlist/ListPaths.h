#pragma once

#include "platform/shell/FolderNames.h"
#include "platform/text/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace canterel {

inline constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

bool IsAsciiBytes(QByteArrayView bytes);
bool IsUtf8Bytes(QByteArrayView bytes);

// The path line this program writes for `path`: the path, or its bare name when its folder is
// `relativeTo` (with a trailing "/"), as the bytes the path keeps (platform::PathBytes: UTF-8 but
// for bytes of names on disk that are not). A row is so written back as it was read: one that
// names such a song by its letters in UTF-8 names it once it is renamed in UTF-8, as the program
// advises. Nothing when the reader would take the line back as another path (a line break, a "\",
// blanks at its ends, a NUL, a leading "#", a byte order mark before a "/").
std::optional<QByteArray> OwnPathLine(const QString& path, const QString& relativeTo);

// Whether a path line that is not UTF-8 has the form OwnPathLine gives it: in full or a bare
// name, and no "\". A list whose only lines that are not UTF-8 are such lines is one written here.
bool IsOwnPathLine(QByteArrayView line);

// What the paths of one list name on disk: the one rule for every reader of a list, and for the
// encoding a list is read in, which asks what its paths name. A path keeps the bytes it was read
// with, to the disk and back: when its reading in the list's encoding names nothing, it is the
// entry another reading names (the code page, UTF-8, its bytes), or the one its names name each in
// the reading that names an entry in its folder, at any depth; a path that names nothing under
// any reading (its drive away) keeps its bytes. A ".." is taken as the path resolves
// (ResolveListPath), whichever reading is asked: a relative path's goes up by the letters (up
// from a linked folder is beside the link), an absolute path's as the system opens it (from where
// the link leads). Each folder a path is read through name by name is read once, and its names
// serve every row of the list.
class ListPaths {
public:
    // `folder`: where a relative path leads.
    explicit ListPaths(const QString& folder);
    // The folders it found point into its own names of them.
    ListPaths(const ListPaths&) = delete;
    ListPaths& operator=(const ListPaths&) = delete;

    // The path whose bytes are `path` (trimmed, up to a NUL), in a list read in UTF-8 (`utf8`) or
    // in the code page of the user interface.
    QString Read(QByteArrayView path, bool utf8) const;

    // The reading of a text in the code page.
    QString CodePage(QByteArrayView text) const { return codePage_(text); }
    // Whether the path's bytes read as UTF-8 name an entry: as they are, or, behind a byte order
    // mark at their start, without it.
    bool NamesUnderUtf8(QByteArrayView path) const;
    // Whether the path, valid UTF-8 past ASCII, names its song only under the code-page reading.
    bool NamesOnlyInCodePage(QByteArrayView path) const;
    // Whether the path's bytes name an entry as they are.
    bool BytesNameEntry(QByteArrayView path) const;
    // Whether the path's reading (letters, or bytes kept) names an entry.
    bool NamesEntry(const QString& path) const;

    // The lookups on disk so far: each path and name asked, each folder read.
    qint64 Looks() const { return looks_ + folders_.Looks(); }

private:
    // A folder a path's names lead to, and the names as read.
    struct FolderReading {
        platform::FolderNames::Folder* folder;
        QString read;
    };

    std::optional<QString> ReadNameByName(QByteArrayView path, bool utf8) const;
    const std::vector<FolderReading>& FoldersOf(const QList<QByteArrayView>& names,
                                                bool utf8) const;
    std::vector<std::pair<QByteArray, QString>> Readings(QByteArrayView name, bool utf8) const;

    platform::TextDecoder codePage_;
    QString folder_;
    mutable platform::FolderNames folders_;
    // The folders of the paths read name by name, by their names and the list's encoding.
    mutable QHash<QByteArray, std::vector<FolderReading>> foldersOf_;
    mutable qint64 looks_ = 0;
};

} // namespace canterel
