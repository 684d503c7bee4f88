// The MIDI player's reading of a song: the file, its tempo, its lyric track and channel values,
// the bytes taken as one track's data for the text-event scan, and its channel-settings block.
#include "FuzzInput.h"

#include "midi/MidiSettingsBlock.h"
#include "midi/MidiSong.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace canterel::fuzz;
    const QByteArray bytes = Bytes(data, size);
    canterel::MidiSong song;
    const QString path = ScratchFile(bytes, QStringLiteral(".kar"));
    song.ReadFile(path, path);
    song.GetWords(bytes);
    canterel::ParseSettingsBlock(canterel::SettingsBlockText(bytes));
    ForgetMessages();
    return 0;
}
