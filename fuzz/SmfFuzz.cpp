// The standard MIDI file reader. A file it reads must survive the format 0 copy the converter
// writes from it.
#include "FuzzInput.h"

#include "platform/midi/SmfFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace smf = canterel::platform::midi;
    const smf::SmfReadResult read = smf::readSmf(canterel::fuzz::Bytes(data, size));
    if (!read.file) return 0;
    read.file->lengthSeconds();
    const std::vector<smf::SmfEvent> merged = read.file->mergedEvents();
    const smf::SmfReadResult copy = smf::readSmf(smf::writeSmfFormat0(*read.file));
    if (!copy.file) std::abort();
    (void)merged;
    return 0;
}
