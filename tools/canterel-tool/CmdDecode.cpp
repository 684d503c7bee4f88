// decode FILE: the format and length of a file as the audio engine decodes it.
#include "platform/audio/AudioEngine.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdDecode(const QStringList& args) {
    namespace audio = platform::audio;
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: canterel-tool decode FILE\n";
        return 2;
    }
    const audio::Handle stream = audio::CreateFileStream(args[0], audio::StreamDecode);
    if (stream == 0) {
        err << "cannot decode " << args[0] << '\n';
        return 1;
    }
    audio::ChannelInfo info;
    audio::GetChannelInfo(stream, info);
    const qint64 bytes = audio::ChannelLength(stream);
    out << "sample rate: " << info.sampleRate << '\n'
        << "channels: " << info.channels << '\n'
        << "length: " << bytes << " bytes, "
        << QString::number(audio::BytesToSeconds(stream, bytes), 'f', 3) << " s\n";
    audio::FreeStream(stream);
    return 0;
}

} // namespace canterel::tool
