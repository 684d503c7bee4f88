#pragma once

#include "platform/tags/MpegFrames.h"

#include <QString>
#include <optional>

namespace canterel::platform::tags {

enum class AudioKind { Unknown, Wav, Mpeg, OggVorbis };

// What an audio file is and what it holds, judged by its content, not its name.
struct AudioProbe {
    AudioKind kind = AudioKind::Unknown;
    // Playing time; 0 for an empty file or one without audio frames, -1 when the file could
    // not be read or is of no kind measured here. Estimated for a long MPEG stream that has
    // no header the file agrees with (mpeg->exact is then false).
    double seconds = -1.0;
    int bitrateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    qint64 fileSize = 0;
    QString oggTitle;  // Vorbis comment TITLE
    QString oggArtist; // Vorbis comment ARTIST
    std::optional<MpegStream> mpeg;
};

// Reads what it needs of the file, never the whole of a long one unless `walk` asks for every
// MPEG frame: a long MP3 is measured by its encoder's header or by its ends (the length is then
// said to be exact or not in `mpeg`).
AudioProbe ProbeAudioFile(const QString& path, MpegWalk walk = MpegWalk::Quick);
// The same of a song's bytes (those of a file the caller opened, MpegFileBytes): a reader of more
// than the audio opens and reads the song once for all of it.
AudioProbe ProbeAudioFile(MpegBytes& bytes, MpegWalk walk = MpegWalk::Quick);

} // namespace canterel::platform::tags
