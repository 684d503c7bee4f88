/*
 * Fills the shared song state from one file, tags first and display settings last.
 */
#include "LoadSongAndGraphs.h"

#include "engine/MP3Class.h"
#include "lyrics/GraphsReader.h"
#include "lyrics/LyricsModel.h"

#include <memory>

namespace canterel::tool {

void LoadSongAndGraphs(const QString& path) {
    CurrentTag = std::make_unique<MP3Class>();
    // The name must be set before ReadFile, which takes no path itself.
    CurrentTag->setFilename(path);
    CurrentTag->ReadFile();
    OpenSongTags = CurrentTag->TagNames();
    ClearSongLyrics();
    ResetGraphs();
    KokLyrics = false;
    LoadGraphs(path);
}

} // namespace canterel::tool
