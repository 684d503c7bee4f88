// A CD+G file loaded and every packet of it played onto the screen.
#include "FuzzInput.h"

#include "cdg/CdgPacketFile.h"
#include "cdg/CdgScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    canterel::CdgPacketFile file;
    if (file.Load(ScratchFile(Bytes(data, size), QStringLiteral(".cdg"))) !=
        canterel::CdgLoadResult::Loaded)
        return 0;
    canterel::CdgScreenPicture picture;
    canterel::CdgScreen screen(picture);
    for (const canterel::CdgPacket& packet : file.CdgPackets)
        screen.Execute(packet, true);
    return 0;
}
