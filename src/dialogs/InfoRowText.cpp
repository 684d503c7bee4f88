/*
 * Chooses a playlist row's text from two sets of tags, artist and title separately, so a row can
 * join artist1 with title2.
 */
#include "dialogs/InfoRowText.h"

namespace canterel {

QString InfoRowText(const QString& artist1, const QString& title1, const QString& artist2,
                    const QString& title2, const QString& baseName) {
    const QString artist = artist2.isEmpty() ? artist1 : artist2;
    const QString title = title2.isEmpty() ? title1 : title2;
    if (!artist.isEmpty() && !title.isEmpty()) return artist + QStringLiteral(" - ") + title;
    if (!artist.isEmpty()) return artist;
    if (!title.isEmpty()) return title;
    return baseName;
}

} // namespace canterel
