#pragma once

#include "platform/shell/FolderNames.h"
#include "platform/text/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace canterel {

inline constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

bool IsAsciiBytes(QByteArrayView bytes);
bool IsUtf8Bytes(QByteArrayView bytes);

// A path line as this program writes a song there under a name that is not UTF-8: the path's
// bytes on disk (platform::PathBytes), in full or a bare name, and no "\". A list whose only lines
// that are not UTF-8 are such lines is one written here.
bool IsOwnPathLine(QByteArrayView line);

// What the paths of one list name on disk: the one rule for every reader of a list, and for the
// encoding a list is read in, which asks what its paths name. A path keeps the bytes it was read
// with, to the disk and back: when its reading in the list's encoding names nothing, it is the
// entry another reading names (the code page, UTF-8, its bytes), or the one its names name each in
// the reading that names an entry in its folder, at any depth; a path that names nothing under
// any reading (its drive away) keeps its bytes. Each folder a path is read through name by name is
// read once, and its names serve every row of the list.
class ListPaths {
public:
    // `folder`: where a relative path leads.
    explicit ListPaths(const QString& folder);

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
    std::optional<QString> ReadNameByName(QByteArrayView path, bool utf8) const;

    platform::TextDecoder codePage_;
    QString folder_;
    QByteArray folderBytes_;
    mutable platform::FolderNames folders_;
    mutable qint64 looks_ = 0;
};

} // namespace canterel
