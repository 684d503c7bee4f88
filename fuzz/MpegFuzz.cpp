// The MPEG frame walk and the ID3v1 tag at the end of a file.
#include "FuzzInput.h"

#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/MpegFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace tags = canterel::platform::tags;
    const QByteArray bytes = canterel::fuzz::Bytes(data, size);
    tags::ScanMpegStream(bytes);
    if (tags::EndsWithId3v1(bytes)) tags::ParseId3v1(bytes);
    return 0;
}
