#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>

class QWidget;

namespace canterel {

// Writes the lyrics block of syllables 1 to n into the song open in the player, in place of its
// last block and before its ID3v1 tag, through a temporary file renamed over the song.
// `rowsFile` is the song the rows were made for (the editor's status bar); when it names another
// file than the song open now, the user is asked first, the target named. Every failure is shown
// and leaves the song as it was.
void SaveLyricsToMedia(const SyllableArray& syllables, const QString& rowsFile, QWidget* owner);

// Writes the display-settings block of Graphs and Pictures into the song open in the player the
// same way. True when it was written.
bool SaveGraphsBlock(QWidget* owner = nullptr);

} // namespace canterel
