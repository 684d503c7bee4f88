/*
 * Writes a small MIDI file, filetemp.tmp, with one program change for each of the 128 instruments
 * into the temporary folder.
 */
#include "engine/PlaybackHelpers.h"
#include "engine/MidiPlayer.h"

#include <QFile>

namespace canterel {

void MidiPlayer::CreateFileTemp() {
    namespace midi = platform::midi;
    midi::SmfFile file;
    file.division = 96;
    file.declaredTracks = 1;
    file.tracks.emplace_back();
    // Status 0xC0 is a program change on the first channel; its single data byte is the program, 0
    // to 127.
    for (int program = 0; program < 128; ++program)
        file.tracks[0].push_back({static_cast<std::uint32_t>(program), 0, 0xC0, 0,
                                  QByteArray(1, static_cast<char>(program))});
    const QString folder = GetTempFolder();
    // Without a temporary folder nothing is written and nobody is told.
    if (folder.isEmpty()) return;
    QFile out(folder + QStringLiteral("filetemp.tmp"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(midi::writeSmfFormat0(file));
}

} // namespace canterel
