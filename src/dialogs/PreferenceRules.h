#pragma once

#include <QString>
#include <QtGlobal>

// How the preferences dialog turns settings into what its controls show and back: plain rules,
// without a window.
namespace canterel {

// The voice folder as the dialog shows it: a folder inside the data folder `dataDir` as "./"
// and the rest of its path ("./Voice"), any other folder whole.
QString VoiceFolderShown(const QString& stored, const QString& dataDir);
// The voice folder a shown text stands for: empty gives the data folder's "Voice"; a path from
// the root ("/...") stays as it is; anything else, a leading "./" or "\" dropped, lies inside the
// data folder.
QString VoiceFolderStored(const QString& shown, const QString& dataDir);

// The row of the recording-quality list for a rate (11025, 22050, anything else CD quality) and
// the rate a row stands for (no row too gives CD quality).
int QualityRow(qint32 rate);
qint32 QualityOfRow(int row);

// The whole number at the start of a list's text ("12.5" gives 12, "13.5" gives 14, "x" gives
// 0), rounded half to even. A number outside the 16-bit range throws a NumberedError.
qint16 TextNumber(const QString& text);

// A size the font chooser returned, kept within the karaoke font sizes.
int ChosenFontSize(int size);

} // namespace canterel
