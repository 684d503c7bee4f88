#pragma once

#include "platform/audio/OnDemandLibrary.h"

#include <QString>
#include <rubberband/rubberband-c.h>

namespace canterel::platform::audio {

#define CANTEREL_RUBBERBAND_FUNCTIONS(F)                                                           \
    F(rubberband_new)                                                                              \
    F(rubberband_delete)                                                                           \
    F(rubberband_reset)                                                                            \
    F(rubberband_set_time_ratio)                                                                   \
    F(rubberband_set_pitch_scale)                                                                  \
    F(rubberband_set_max_process_size)                                                             \
    F(rubberband_get_preferred_start_pad)                                                          \
    F(rubberband_get_start_delay)                                                                  \
    F(rubberband_process)                                                                          \
    F(rubberband_available)                                                                        \
    F(rubberband_retrieve)

// The phase vocoder's library, through its C interface.
struct RubberBand {
#define CANTEREL_RUBBERBAND_DECLARE(function) decltype(&::function) function = nullptr;
    CANTEREL_RUBBERBAND_FUNCTIONS(CANTEREL_RUBBERBAND_DECLARE)
#undef CANTEREL_RUBBERBAND_DECLARE

    void takeFrom(OnDemandLibrary& library) {
#define CANTEREL_RUBBERBAND_TAKE(function) library.take(function, #function);
        CANTEREL_RUBBERBAND_FUNCTIONS(CANTEREL_RUBBERBAND_TAKE)
#undef CANTEREL_RUBBERBAND_TAKE
    }
};

// The library, loaded at the first call (the first tempo or key change): a song played as it is
// never loads it. Null when it cannot be loaded, and `error` (when given) says why.
const RubberBand* OpenRubberBand(QString* error = nullptr);

} // namespace canterel::platform::audio
