#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>

class QWidget;

namespace canterel {

// Writes the lyrics block of syllables 1 to n into the song open in the player, in place of its
// last block and before its ID3v1 tag, through a temporary file renamed over the song.
// `rowsFile` is the song the rows were made for (the editor's status bar); when it names another
// file than the song open now, the user is asked first, the target named. Every failure is shown
// (a song whose file is gone too) and leaves the song as it was. True when it was written.
bool SaveLyricsToMedia(const SyllableArray& syllables, const QString& rowsFile, QWidget* owner);

// Writes the display-settings block of Graphs and Pictures into the song open in the player the
// same way. True when it was written. With no song open, or its file gone, the user is told; a
// block without any setting replaces one that has settings only when the user agrees.
bool SaveGraphsBlock(QWidget* owner = nullptr);

// The song open in the player, or "" for none.
QString OpenSongPath();

// Whether two paths name the same file (through links; by their absolute paths when the first
// is not there).
bool SameFile(const QString& a, const QString& b);

} // namespace canterel
