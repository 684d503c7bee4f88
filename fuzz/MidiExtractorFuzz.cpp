// A MIDI file walked by the lyrics extractor.
#include "FuzzInput.h"

#include "lyrics/MidiExtractor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    canterel::ExtractLyrics(ScratchFile(Bytes(data, size), QStringLiteral(".mid")));
    ForgetMessages();
    return 0;
}
