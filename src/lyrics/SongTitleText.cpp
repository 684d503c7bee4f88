#include "lyrics/SongTitleText.h"

#include "engine/MP3Class.h"
#include "lyrics/LyricsModel.h"

namespace canterel {

QString JoinArtistTitle(const QString& artist, const QString& title) {
    if (title.isEmpty()) return artist;
    if (artist.isEmpty()) return title;
    return artist + u'|' + title;
}

QString GetSongTitle() {
    QString title = JoinArtistTitle(Graphs.Artist, Graphs.Title);
    if (!title.isEmpty() || !CurrentTag) return title;
    title = JoinArtistTitle(CurrentTag->Artist(), CurrentTag->Title());
    return title.isEmpty() ? CurrentTag->BaseName() : title;
}

} // namespace canterel
