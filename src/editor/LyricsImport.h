#pragma once

#include <QString>
#include <QStringView>

class QWidget;

namespace canterel {

class cFileDialog;

// Import lyrics: asks for an LRC, KOK, media or MIDI file and reads its timed lyrics into
// EditSyllables (LRC and KOK through the player's own readers; other files through their
// lyrics block and, for MID and KAR, their lyric events). "[" and "]" are taken out of the
// texts, as the editor's split does. The path when lyrics were read; empty otherwise, with
// EditSyllables and the player's lyrics as they were (a file refused as too large is said so).
// The caller shows the new list.
QString ImportKaraoke(cFileDialog& dialog, QWidget* owner);

// An LRC file's or text's timed lines into EditSyllables, sorted by time; true when it gave any
// (otherwise EditSyllables is unchanged, and `refusal` says why when the text was refused).
bool GetLRC(const QString& path, QString* refusal = nullptr);
bool ReadLRC(QStringView text, QString* refusal = nullptr);

// The KOK file beside `path` (its name with the extension "kok") into EditSyllables; true when
// it gave any (otherwise EditSyllables is unchanged, and `refusal` says why when the file was
// refused).
bool GetKOK(const QString& path, QString* refusal = nullptr);

} // namespace canterel
