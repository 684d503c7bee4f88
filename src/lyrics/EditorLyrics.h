#pragma once

#include <QString>
#include <QStringView>

namespace canterel {

// Reads a lyrics block (or a whole ".lrs" file) into EditSyllables, as the player reads one into
// Syllables. A malformed block leaves EditSyllables as it was, shows "Lyrics format doesn't seem
// to be valid." and answers false.
bool ParseEditorText(QStringView text);

// Imports a media or lyrics file's blocks: its last lyrics block into EditSyllables
// (ParseEditorText) and its last display-settings block into the open song's settings, picture
// paths taken against the file's own folder. True when the lyrics block was read. A file that
// cannot be read changes nothing.
bool LoadEditorLyrics(const QString& path);

} // namespace canterel
