/*
 * Fills the RubberBand function table through OpenOnDemand, passing the message that tells what is
 * lost without the library.
 */
#include "platform/audio/RubberBandLibrary.h"

namespace canterel::platform::audio {

const RubberBand* OpenRubberBand(QString* error) {
    return OpenOnDemand<RubberBand>(CANTEREL_RUBBERBAND_SONAME, "CANTEREL_RUBBERBAND_LIBRARY",
                                    "the tempo and key cannot change", error);
}

} // namespace canterel::platform::audio
