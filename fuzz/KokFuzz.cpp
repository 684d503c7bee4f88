// A KOK file's bytes as the KOK reader reads them.
#include "FuzzInput.h"

#include "lyrics/KokReader.h"
#include "lyrics/LyricsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    canterel::SyllableArray list;
    canterel::ReadKokText(canterel::DecodeLyricsText(canterel::fuzz::Bytes(data, size)), list);
    return 0;
}
