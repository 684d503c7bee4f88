// mediainfo FILE: what the program reads of a media file, one name=value line each. A file whose
// name on disk is not UTF-8 is refused, with the reason on stderr and exit code 1, and so is a
// MIDI song the player refuses (damaged, or past the size and event limits), for the reader's
// reason, after what was read of it.
#include "ForeignNamedFile.h"
#include "engine/MP3Class.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdMediaInfo(const QStringList& args) {
    QTextStream out(stdout);
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: canterel-tool mediainfo FILE\n";
        return 2;
    }
    if (RefusedForeignName(args.first())) return 1;
    MP3Class info;
    info.setFilename(args.first());
    const bool read = info.ReadFile();
    info.ReadTag();
    const QString kind = info.format().isEmpty() ? QStringLiteral("other") : info.format();
    out << "kind=" << kind << '\n'
        << "length=" << QString::number(info.Length(), 'f', 3) << '\n'
        << "bitrate=" << info.Bitrate() << '\n'
        << "samplerate=" << info.samplerate() << '\n'
        << "channels=" << info.Channels() << '\n'
        << "title=" << info.Title() << '\n'
        << "artist=" << info.Artist() << '\n';
    const QString mpeg = info.MPEGInfo();
    if (!mpeg.isEmpty())
        out << "mpeg=" << QString(mpeg).replace(QStringLiteral("\r\n"), QStringLiteral("\nmpeg="))
            << '\n';
    if (info.MidiDamaged()) {
        QTextStream(stderr) << "cannot read " << args.first() << ": " << info.MidiFault() << '\n';
        return 1;
    }
    return read ? 0 : 1;
}

} // namespace canterel::tool
