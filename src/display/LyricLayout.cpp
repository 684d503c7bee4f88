// What every lyric painting shares: the colours, and the full redraw of the strip from the
// lines on screen.
#include "core/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"

namespace canterel {

namespace {

// The song's value, or the preference where the song sets none (-1).
qint32 SongOr(qint32 song, qint32 preference) {
    return song == -1 ? preference : song;
}

} // namespace

void Lyric::UpdateColors() {
    if (!Theme) return;
    colors_.Text = SongOr(Graphs.ForeColor, Theme->LyricsColor());
    colors_.Highlight = SongOr(Graphs.HighlightColor, Theme->LyricsHighlightColor());
    colors_.Outline[0] = SongOr(Graphs.OutlineColor1, Theme->LyricsOutlineColor1());
    colors_.Outline[1] = SongOr(Graphs.OutlineColor2, Theme->LyricsOutlineColor2());
    colors_.Outline[2] = SongOr(Graphs.OutlineColor3, Theme->LyricsOutlineColor3());
    colors_.Outline[3] = SongOr(Graphs.OutlineColor4, Theme->LyricsOutlineColor4());
    colors_.Alignment = SongOr(Graphs.Alignment, Theme->LyricsAlignment());
}

void Lyric::Repaint(bool) {
    UpdateColors();
    if (!songOpen() || Syllables.UpperBound() == 0) Restore();
}

void Lyric::PaintProgress(int, bool) {}

void Lyric::PaintTitle() {}

} // namespace canterel
