#pragma once

// The least a list's row takes as the writer writes it, told from its path's bytes before they
// are decoded: a line of millions of bytes whose row surely takes the list past the limits is
// refused without the text, path and row its reading would make.
#include <QByteArrayView>
#include <QString>

namespace canterel {

class LeastRow {
public:
    // `folder`: the list's folder, where a relative path leads.
    explicit LeastRow(const QString& folder);

    // The least bytes the row of the M3U path line `path` takes written, its file's name written
    // `names` times (in its path, and in a bare path's text): each byte of the name at least a byte
    // however it reads, and the shortest "#EXTINF" line and line ends.
    // 0 when that is not sure: the path's start may read as a blank or a comment, its name may be
    // trimmed away or be a folder's ("." or ".."), or the writer may leave the row out (a relative
    // path in a folder whose path holds a "\" or a line break does not read back as it is).
    qint64 Bytes(QByteArrayView path, int names) const;

private:
    bool relativeWritten_;
};

} // namespace canterel
