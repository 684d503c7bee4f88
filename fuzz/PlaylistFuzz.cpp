// A playlist file's bytes read as the saved list, an M3U list and a PLS list.
#include "FuzzInput.h"

#include "playlist/PlaylistFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    const QByteArray bytes = Bytes(data, size);
    const QString folder = ScratchFolder();
    const QStringList lines = canterel::PlaylistLines(bytes, !bytes.isEmpty() && bytes[0] & 1);
    canterel::ReadSavedM3u(lines, folder);
    canterel::ReadM3uList(lines, folder);
    canterel::ReadPls(lines, folder);
    return 0;
}
