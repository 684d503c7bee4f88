#pragma once

#include <QString>

namespace canterel {

// The song whose last open made no playable stream; play with no song open does not open it
// again, so a song that cannot be decoded is never retried in a loop. Cleared by the next open
// that yields a stream.
extern QString UnplayableSongFile;

// What an open does with a song that cannot be played: a song the user chose is reported in a
// box; a playlist walking on by itself only records it (UnplayableSongFile) and passes it over.
enum class UnplayableSong { Tell, PassOver };

// Why the song at `path`, which names no file, cannot be opened when it is there under a name that
// is not UTF-8: its name on disk and what to do. Empty when it is not there at all.
QString ForeignNameReason(const QString& path);

// Makes `path` the current song: closes the previous one, reads the file's information, sets up
// its playback (audio stream, MIDI player or CD+G window) and its lyrics, and with `autoplay`
// starts playing it. False for a path ending in "cdg" (nothing changes then) and for a path
// that names no file (the previous song is closed); true otherwise, also for a file that turns
// out not to be playable, which is reported to the user unless `unplayable` says otherwise.
bool OpenName(const QString& path, bool autoplay,
              UnplayableSong unplayable = UnplayableSong::Tell);

} // namespace canterel
