/*
 * Opens a file once player_, declared before opened_, has been built; a song that is not MIDI
 * counts as not opened.
 */
#include "MidiSession.h"

#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"

namespace canterel::tool {

MidiSession::MidiSession(const QString& file) : opened_(OpenName(file, true) && MidiMode) {}

} // namespace canterel::tool
