#pragma once

#include <QSystemTrayIcon>

namespace canterel {

// Which windows the last hide to the tray put away, so that a restore shows them again. Every
// hide sets them afresh; nothing else clears them, so they outlive a restore.
struct TrayWindows {
    bool Karaoke = false;
    bool Cdg = false;
    bool Playlist = false;
    bool Editor = false;
    bool Info = false;
    bool Options = false;
    bool Details = false;
    bool Controls = false;
};
extern TrayWindows TrayRemembered;

// Hides the player and every open window of the program and remembers which were open.
void HideToTray();

// Shows the player and the windows the last hide put away; `resync` (the tray menu's restore)
// also brings the karaoke window back to the playback position.
void RestoreFromTray(bool resync);

// What a click on the icon does: a click or a double click restores, a right click opens the
// tray menu; nothing while that menu is up.
void TrayActivated(QSystemTrayIcon::ActivationReason reason);

} // namespace canterel
