/*
 * Builds a song's title lines from the names in Graphs, then the tags, then the file's display
 * name; one line falls back as a whole, the other field by field.
 */
#include "lyrics/SongTitleText.h"

#include "lyrics/LyricsModel.h"

namespace canterel {

std::optional<SongTagNames> OpenSongTags;

QString JoinArtistTitle(const QString& artist, const QString& title) {
    if (title.isEmpty()) return artist;
    if (artist.isEmpty()) return title;
    return artist + u'|' + title;
}

QString GetSongTitle(const SongTagNames* tag) {
    QString title = JoinArtistTitle(Graphs.Artist, Graphs.Title);
    // One name in Graphs keeps the tags out: artist "A" without a title gives "A", whatever title
    // the tags hold.
    if (!title.isEmpty() || !tag) return title;
    title = JoinArtistTitle(tag->Artist, tag->Title);
    return title.isEmpty() ? tag->BaseName : title;
}

QString TitleScreenSongTitle(const SongTagNames* tag) {
    QString artist = Graphs.Artist;
    QString title = Graphs.Title;
    if (tag && artist.isEmpty()) artist = tag->Artist;
    if (tag && title.isEmpty()) title = tag->Title;
    if (tag && artist.isEmpty() && title.isEmpty()) artist = tag->BaseName;
    return JoinArtistTitle(artist, title);
}

QString CurrentSongTitle() {
    return GetSongTitle(OpenSongTags ? &*OpenSongTags : nullptr);
}

} // namespace canterel
