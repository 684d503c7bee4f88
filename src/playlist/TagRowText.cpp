/*
 * Builds the row text from the tags, testing the title first because an artist alone yields
 * nothing.
 */
#include "playlist/TagRowText.h"

#include "engine/MP3Class.h"

namespace canterel {

QString TagRowText(const MP3Class& tag) {
    const QString title = tag.TagTitle();
    if (title.isEmpty()) return {};
    const QString artist = tag.Artist();
    return artist.isEmpty() ? title : artist + QStringLiteral(" - ") + title;
}

} // namespace canterel
