#pragma once

class QWidget;

namespace canterel {

// Our open dialogs stay above the karaoke and CD+G windows. Whatever brings one of those windows
// up (a song's open shows and raises the one it plays in) lifts the dialogs again after it;
// above a full-screen window they are kept on top until full screen ends.
void LiftDialogsAboveKaraoke();

// A dialog opened over the full-screen window is kept on top like it, until full screen ends.
void KeepAboveFullScreen(QWidget& dialog);

// The dialogs kept on top only for full screen go back among the other windows.
void DropDialogsKeptForFullScreen();

} // namespace canterel
