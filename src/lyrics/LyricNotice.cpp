#include "lyrics/LyricNotice.h"

#include "core/Forms.h"
#include "display/Lyric.h"
#include "lyrics/LyricsSettings.h"

namespace canterel {

bool KaraokeWindowLoaded() {
    return isLoaded<Lyric>();
}

void TellKaraokeWindow() {
    Lyric& window = form<Lyric>();
    if (SettingsLyricsFitFont()) window.FitLyrics();
    window.ChangeLyrics();
}

} // namespace canterel
