#pragma once

#include <QString>

namespace canterel {

// The playlist row text of a song after its tags are saved: artist " - " title, each taken from
// the ID3v2 tag where it is set, else from the ID3v1 tag; either alone when the other is empty;
// the file's base name when both are. Hyphens inside a name are kept as they are.
QString InfoRowText(const QString& artist1, const QString& title1, const QString& artist2,
                    const QString& title2, const QString& baseName);

} // namespace canterel
