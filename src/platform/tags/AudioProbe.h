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
    // not be read or is of no kind measured here.
    double seconds = -1.0;
    int bitrateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    qint64 fileSize = 0;
    QString oggTitle;  // Vorbis comment TITLE
    QString oggArtist; // Vorbis comment ARTIST
    std::optional<MpegStream> mpeg;
};

AudioProbe ProbeAudioFile(const QString& path);

} // namespace canterel::platform::tags
