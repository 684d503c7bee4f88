// A song file probed for its kind and length (WAV, MPEG, Ogg Vorbis) and read for an ID3v2 tag.
#include "FuzzInput.h"

#include "platform/tags/AudioProbe.h"
#include "platform/tags/Id3v2Tag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    namespace tags = canterel::platform::tags;
    const QByteArray bytes = Bytes(data, size);
    const QString path = ScratchFile(bytes, QStringLiteral(".mp3"));
    tags::ProbeAudioFile(path);
    tags::LeadingId3v2Size(bytes);
    tags::ReadId3v2(path);
    return 0;
}
