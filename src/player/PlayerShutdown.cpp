// The program's orderly end, driven by the player window.
#include "player/PlayerShutdown.h"

#include "core/Forms.h"
#include "core/Registry.h"
#include "core/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/Transport.h"
#include "lyrics/LyricsModel.h"
#include "midi/MidiEq.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"

#include <QApplication>
#include <QPointer>
#include <vector>

namespace canterel {

bool AppClosing = false;

namespace {

// Every loaded window but the player, newest first; each saves its own state as it goes.
void unloadOtherWindows(const QWidget* player) {
    std::vector<QPointer<QWidget>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != player && IsFormLoaded(window)) others.emplace_back(window);
    for (auto window = others.rbegin(); window != others.rend(); ++window)
        delete window->data();
}

} // namespace

void Player::CloseApp() {
    AppClosing = true;
    StopSong();
    SetRegValue(ProgramKey, PlayerPositionValue, PlayerPositionText(*this));
    Theme->SetKaraokeWindow(isLoaded<Lyric>());
    if (MidiMode) form<MidiEq>().CloseDevice();
    ClearSongLyrics();
    unloadOtherWindows(this);
    Theme.reset();
    StopPositionClock();
    FreeMainStream();
    // Unloaded once the caller (a button or menu of this window) has returned; the process ends
    // with its last window.
    hide();
    deleteLater();
}

} // namespace canterel
