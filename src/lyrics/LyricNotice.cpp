/*
 * Passes word of new lyrics to the karaoke window through one registered pointer. FinishLyricsLoad
 * renews the title and the widest line before the notice, so the window finds both up to date.
 */
#include "lyrics/LyricNotice.h"

#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSettings.h"
#include "lyrics/SongTitleText.h"
#include "lyrics/WidestLine.h"

namespace canterel {

bool LyricWindowShown = false;

namespace {

KaraokeNotice*& karaokeWindow() {
    static KaraokeNotice* window = nullptr;
    return window;
}

bool& noticesHeld() {
    static bool held = false;
    return held;
}

} // namespace

void PutKaraokeWindow(KaraokeNotice* window) {
    karaokeWindow() = window;
}

void TakeAwayKaraokeWindow(KaraokeNotice* window) {
    // A window that goes after another took its place must leave the newer pointer alone.
    if (karaokeWindow() == window) karaokeWindow() = nullptr;
}

bool KaraokeWindowLoaded() {
    return karaokeWindow() != nullptr;
}

void TellKaraokeWindow() {
    KaraokeNotice* window = karaokeWindow();
    if (!window) return;
    if (SettingsLyricsFitFont()) window->FitLyrics();
    if (!noticesHeld()) window->ChangeLyrics();
}

HeldKaraokeNotice::HeldKaraokeNotice() : previous_(noticesHeld()) {
    noticesHeld() = true;
}

HeldKaraokeNotice::~HeldKaraokeNotice() {
    // Putting back the earlier value, not false, keeps an outer holder's hold when an inner one
    // ends.
    noticesHeld() = previous_;
}

void FinishLyricsLoad() {
    SongTitle = CurrentSongTitle();
    WidestLine = FindWidestLine();
    if (LyricWindowShown) TellKaraokeWindow();
}

} // namespace canterel
