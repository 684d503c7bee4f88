// A song file read for its display-settings block, as a MIDI song (which also keeps its whole
// text when it has no block).
#include "FuzzInput.h"

#include "lyrics/GraphsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    canterel::LoadGraphs(ScratchFile(Bytes(data, size), QStringLiteral(".kar")));
    return 0;
}
