/*
 * Converts pictures between their stored form and the text rows of the list, and parses the edit
 * request.
 */
#include "editor/PictureRows.h"

#include "platform/text/LeadingNumber.h"

namespace canterel {

// Read by PicEdit while it is being constructed, so it has to be set beforehand.
QString PictureEditRequest;

namespace {

// Gives 0 when no number can be read, so callers cannot tell that from a real 0.
qint64 leadingWhole(QStringView text, qint64 maximum) {
    qint64 value = 0;
    if (!platform::LeadingInteger(text, -maximum, maximum, value)) return 0;
    return value;
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

PictureRequest ParsePictureRequest(const QString& request) {
    const qsizetype amp = request.indexOf(QLatin1Char('&'));
    PictureRequest parsed;
    // "3&x" gives row 3 and mode "x"; without "&" the whole text is read as the row and the mode
    // stays empty.
    parsed.RequestRow = static_cast<qint16>(leadingWhole(QStringView(request).left(amp < 0 ? request.size() : amp), 32767));
    parsed.RequestMode = amp < 0 ? QString() : request.mid(amp + 1);
    return parsed;
}

QString PictureSecondsToTime(qint32 seconds) {
    if (seconds <= 0) return QStringLiteral("00:00");
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

qint16 PictureTimeToSeconds(const QString& text) {
    // Reads the first two and last two characters: "01:15" gives 60 + 15 = 75.
    const qint64 minutes = leadingWhole(QStringView(text).left(2), 99);
    const qint64 seconds = leadingWhole(QStringView(text).right(2), 99);
    return static_cast<qint16>(minutes * 60 + seconds);
}

PictureRow RowOfPicture(const KaraokePicture& picture) {
    // Filled by position: here speed comes before detail, in KaraokePicture after it.
    return {picture.Path, PictureSecondsToTime(picture.Time), picture.Effect, QString::number(picture.Speed),
            picture.Detail};
}

KaraokePicture PictureOfRow(const PictureRow& row) {
    return {row.Path, PictureTimeToSeconds(row.Time), row.Effect, row.Detail,
            static_cast<qint16>(leadingWhole(row.Speed, 32767))};
}

} // namespace canterel
