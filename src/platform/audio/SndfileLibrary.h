#pragma once

#include "platform/audio/OnDemandLibrary.h"

#include <QString>
#include <sndfile.h>

namespace canterel::platform::audio {

#define CANTEREL_SNDFILE_FUNCTIONS(F)                                                              \
    F(sf_open)                                                                                     \
    F(sf_close)                                                                                    \
    F(sf_seek)                                                                                     \
    F(sf_readf_float)                                                                              \
    F(sf_readf_short)                                                                              \
    F(sf_strerror)

// The library that reads WAV and the other containers of uncompressed sound.
struct Sndfile {
#define CANTEREL_SNDFILE_DECLARE(function) decltype(&::function) function = nullptr;
    CANTEREL_SNDFILE_FUNCTIONS(CANTEREL_SNDFILE_DECLARE)
#undef CANTEREL_SNDFILE_DECLARE

    void takeFrom(OnDemandLibrary& library) {
#define CANTEREL_SNDFILE_TAKE(function) library.take(function, #function);
        CANTEREL_SNDFILE_FUNCTIONS(CANTEREL_SNDFILE_TAKE)
#undef CANTEREL_SNDFILE_TAKE
    }
};

// The library, loaded at the first call (the first such file opened): a start with an MP3 or Ogg
// song never loads it, nor the encoders it brings. Null when it cannot be loaded, and `error`
// (when given) says why.
const Sndfile* OpenSndfile(QString* error = nullptr);

} // namespace canterel::platform::audio
