// The File menu's file work: saving into the song, lyrics and text files, export and import.
#include "editor/Editor.h"

namespace canterel {

void Editor::OpenLyricsFile() {}
void Editor::ImportLyrics() {}
void Editor::SaveCommand() {}
void Editor::SaveLyricsFile() {}
void Editor::ExportLrc() {}
void Editor::ExportKok() {}
void Editor::OpenTextFile() {}
void Editor::SaveTextFile() {}

} // namespace canterel
