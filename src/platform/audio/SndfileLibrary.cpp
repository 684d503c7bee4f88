/*
 * Fills the Sndfile function table through OpenOnDemand; SndfileDecoder::open() gives up when it
 * gets null.
 */
#include "platform/audio/SndfileLibrary.h"

namespace canterel::platform::audio {

const Sndfile* OpenSndfile(QString* error) {
    return OpenOnDemand<Sndfile>(CANTEREL_SNDFILE_SONAME, "CANTEREL_SNDFILE_LIBRARY",
                                 "WAV files cannot be played", error);
}

} // namespace canterel::platform::audio
