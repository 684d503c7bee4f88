// A song file read for its Lyrics3 block.
#include "FuzzInput.h"

#include "lyrics/Lyrics3Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    canterel::LoadLyrics3(ScratchFile(Bytes(data, size), QStringLiteral(".mp3")));
    return 0;
}
