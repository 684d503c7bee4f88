#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>

namespace canterel {

// What the picture-details dialog is opened for: "0&Add" for a new picture, or the 1-based row
// of the karaoke-details dialog's picture list and "&Edit". Set by that dialog before it opens
// the picture dialog.
extern QString PictureEditRequest;

struct PictureRequest {
    qint16 RequestRow = 0;
    QString RequestMode;
    bool Editing() const { return RequestMode == QLatin1String("Edit"); }
};
PictureRequest ParsePictureRequest(const QString& request);

// Whole seconds as "mm:ss" ("00:00" for 0 or less; 605 -> "10:05") and back (60 times the
// number the first two characters start with, plus the number the last two start with).
QString PictureSecondsToTime(qint32 seconds);
qint16 PictureTimeToSeconds(const QString& text);

// One row of the picture list as its texts: path, time, effect, speed and direction.
struct PictureRow {
    QString Path;
    QString Time;
    QString Effect;
    QString Speed;
    QString Detail;

    bool operator==(const PictureRow&) const = default;
};
PictureRow RowOfPicture(const KaraokePicture& picture);
KaraokePicture PictureOfRow(const PictureRow& row);

} // namespace canterel
