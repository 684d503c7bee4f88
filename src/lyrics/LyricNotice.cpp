#include "lyrics/LyricNotice.h"

#include "core/Forms.h"
#include "display/Lyric.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSettings.h"
#include "lyrics/SongTitleText.h"
#include "lyrics/WidestLine.h"

namespace canterel {

bool KaraokeWindowLoaded() {
    return isLoaded<Lyric>();
}

void TellKaraokeWindow() {
    Lyric& window = form<Lyric>();
    if (SettingsLyricsFitFont()) window.FitLyrics();
    window.ChangeLyrics();
}

void FinishLyricsLoad() {
    SongTitle = CurrentSongTitle();
    WidestLine = FindWidestLine();
    if (LyricWindowShown) TellKaraokeWindow();
}

} // namespace canterel
