#pragma once

// The count of a list as the writer would write it, kept while the list is read.
#include "playlist/PlaylistFiles.h"

#include <QByteArrayView>
#include <QString>

namespace canterel {

// The rows of a list as M3uRow writes them, in full, under "#EXTM3U"; a row without a time at
// the longest the writer writes.
class CountAsWritten {
public:
    // Counts the entry's row; false once the rows pass the limits.
    bool Add(const PlaylistEntry& entry);
    // Counts a row at the least bytes it takes; false once the rows so counted pass the byte
    // limit so far that they no longer read as it, while their lines stay within theirs. Counted
    // as they are made, they would then be refused no later, and for the same reason.
    bool AddLeast(qint64 bytes);
    // Why a list is refused once its rows passed the limits: in songs, as a host counts them (a
    // song is two lines under the "#EXTM3U" line), or in MiB.
    QString Refusal(const QString& path) const;

private:
    qint64 bytes_ = 9; // "#EXTM3U" and its line end
    qsizetype lines_ = 1;
};

// The lines of a list file's bytes, counted no further than one past MostListFileLines; -1 when
// `stopped` came first.
qsizetype LinesOf(QByteArrayView bytes, const ListSteps& steps);

// Why a file of more lines than any list file holds is refused.
QString TooManyLines(const QString& path);

// Whether a list surely fits the limits as written, known without reading what its lines say.
bool SurelyFits(QByteArrayView bytes, qsizetype lines, const QString& path);

} // namespace canterel
