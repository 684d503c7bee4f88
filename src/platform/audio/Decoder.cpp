#include "platform/audio/Decoder.h"


#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/SndfileDecoder.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/shell/UserFile.h"

#include <QFile>

namespace canterel::platform::audio {

namespace {

enum class Container { Ogg, Sndfile, Mpeg };

// Chosen by content, not by name: the engine plays temporary copies whose names say little.
Container containerOf(const QString& path) {
    QFile file;
    if (!OpenUserFile(file, path)) return Container::Mpeg;
    const QByteArray head = file.read(4);
    if (head == "OggS") return Container::Ogg;
    if (head == "RIFF" || head == "RIFX" || head == "RF64" || head == "FORM")
        return Container::Sndfile;
    return Container::Mpeg;
}

} // namespace

std::unique_ptr<Decoder> OpenDecoder(const QString& path) {
    // The decoding libraries open the file by its name themselves.
    if (!UserFileRefusal(path).isEmpty()) return nullptr;
    switch (containerOf(path)) {
    case Container::Ogg:
        return VorbisDecoder::open(path);
    case Container::Sndfile:
        return SndfileDecoder::open(path);
    case Container::Mpeg:
        break;
    }
    return Mp3Decoder::open(path);
}

} // namespace canterel::platform::audio
