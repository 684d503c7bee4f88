#pragma once

#include <QString>

namespace canterel {

// The ID3v1 genre number of a genre name: the exact (case-sensitive) name of one of the 126
// named genres gives its number; any other name, the empty one included, gives 255, the
// number of no genre.
qint16 GenreIdFromName(const QString& name);

// Results of MP3Class::SaveId3Tag.
enum SaveId3TagResult : qint16 {
    Id3TagsSaved = 1,
    Id3TagsUnchanged = 0,
    Id3v1NotWritten = -1,
    Id3v2NotWritten = -2,
    Id3TagsNotWritten = -3,
};

} // namespace canterel
