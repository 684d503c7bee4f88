// A song file searched for its lyrics: the lyrics block inside it first, then the rest of the
// search (no companion files lie beside it, so a Lyrics3 block is the only other source).
#include "FuzzInput.h"

#include "lyrics/LyricsSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    canterel::FindLyrics(ScratchFile(Bytes(data, size), QStringLiteral(".mp3")));
    return 0;
}
