#include "platform/midi/SoundFont.h"

#include "platform/shell/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace canterel::platform::midi {

QString FindSoundFont() {
    const auto usable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isReadable();
    };
    if (qEnvironmentVariableIsSet("CANTEREL_SOUNDFONT")) {
        const QString chosen = qEnvironmentVariable("CANTEREL_SOUNDFONT");
        return usable(chosen) ? chosen : QString();
    }
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                             "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        if (usable(QString::fromLatin1(path))) return QString::fromLatin1(path);
    }
    return QString();
}

namespace {

struct Chunk {
    QByteArray id;
    quint64 size = 0;
    QByteArray listType;
};

// The chunk header at the file's position, with a list's type; false at the end or a short read.
bool readChunk(QFile& file, Chunk& chunk) {
    const QByteArray header = file.read(12);
    if (header.size() < 12) return false;
    chunk.id = header.left(4);
    chunk.size = qFromLittleEndian<quint32>(header.constData() + 4);
    chunk.listType = header.mid(8, 4);
    return true;
}

} // namespace

// A SoundFont is "RIFF" "sfbk" holding the lists "INFO", "sdta" (the samples) and "pdta".
quint64 SoundFontListBytes(const QString& path) {
    QFile file;
    if (!OpenUserFile(file, path)) return 0;
    Chunk chunk;
    if (!readChunk(file, chunk) || chunk.id != "RIFF" || chunk.listType != "sfbk") return 0;
    // A SoundFont has three lists; a few more chunks are skipped before giving up.
    for (int i = 0; i < 8 && readChunk(file, chunk); ++i) {
        if (chunk.id == "LIST" && chunk.listType == "pdta") return chunk.size;
        // The list's type was read with the header; chunks are padded to an even size.
        const quint64 next = quint64(file.pos()) - 4 + chunk.size + (chunk.size & 1);
        if (next > quint64(file.size()) || !file.seek(qint64(next))) return 0;
    }
    return 0;
}

} // namespace canterel::platform::midi
