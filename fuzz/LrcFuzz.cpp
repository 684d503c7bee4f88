// An LRC file's bytes as the LRC reader reads them.
#include "FuzzInput.h"

#include "lyrics/LrcReader.h"
#include "lyrics/LyricsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    canterel::ParseLrcLines(canterel::DecodeLyricsText(canterel::fuzz::Bytes(data, size)));
    return 0;
}
