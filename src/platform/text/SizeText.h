#pragma once

#include <QString>

namespace canterel::platform {

// A file's size and the limit it went beyond, as a refusal writes them: in MiB (2^20 bytes, the
// unit of every limit) with one decimal ("17.0 MiB"), and where the two would read the same,
// each followed by its bytes ("64.0 MiB (67108865 bytes)"), so that the size never reads as the
// limit.
struct SizeOverLimit {
    QString size;
    QString limit;
};
SizeOverLimit SizeTexts(qint64 size, qint64 limit);

// Whether the size reads as the limit in MiB, and so each is told with its bytes.
bool ReadsAsLimit(qint64 size, qint64 limit);

} // namespace canterel::platform
