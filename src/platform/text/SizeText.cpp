/*
 * Writes a size and its limit in MiB, adding the byte counts to both when the rounded texts come
 * out equal.
 */
#include "platform/text/SizeText.h"

namespace canterel::platform {
namespace {

QString Mebibytes(qint64 bytes) {
    return QString::number(double(bytes) / double(1 << 20), 'f', 1) + QStringLiteral(" MiB");
}

QString WithBytes(qint64 bytes) {
    return QStringLiteral("%1 (%2 bytes)").arg(Mebibytes(bytes)).arg(bytes);
}

} // namespace

SizeOverLimit SizeTexts(qint64 size, qint64 limit) {
    if (!ReadsAsLimit(size, limit)) return {Mebibytes(size), Mebibytes(limit)};
    return {WithBytes(size), WithBytes(limit)};
}

bool ReadsAsLimit(qint64 size, qint64 limit) {
    // Compares the texts, not the numbers: 67108865 and 67108864 both give "64.0 MiB".
    return Mebibytes(size) == Mebibytes(limit);
}

} // namespace canterel::platform
