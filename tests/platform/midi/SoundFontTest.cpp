// The size of a SoundFont's instrument list, read from the file's chunks.
#include "platform/midi/SoundFont.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace canterel::platform::midi;

namespace {

// The size field counts the four-byte list type but not the pad byte: the 1001 bytes of smpl below
// give a size of 1001 and a chunk of 1010 bytes, made of 8 for the header, the body and one pad.
QByteArray Chunk(const char* id, const QByteArray& body, const char* listType = nullptr) {
    QByteArray bytes(id, 4);
    const QByteArray content = listType ? QByteArray(listType, 4) + body : body;
    char size[4];
    qToLittleEndian<quint32>(quint32(content.size()), size);
    bytes += QByteArray(size, 4) + content;
    if (content.size() % 2) bytes += '\0';
    return bytes;
}

QByteArray SoundFontBytes(const QByteArray& lists) {
    return Chunk("RIFF", lists, "sfbk");
}

} // namespace

TEST(SoundFontListBytes, TheInstrumentListsSizeOrNoneForWhatIsNoSoundFont) {
    const QByteArray info = Chunk("LIST", Chunk("ifil", QByteArray(4, 2)), "INFO");
    const QByteArray samples = Chunk("LIST", Chunk("smpl", QByteArray(1001, 0)), "sdta");
    const QByteArray list = Chunk("LIST", Chunk("phdr", QByteArray(38, 0)), "pdta");
    // The length is passed because the literal holds zero bytes. The RIFF size of 16 fits the
    // file, while the inner LIST claims 0x7FFFFFFF bytes where four are left.
    const QByteArray pastTheEnd("RIFF\x10\0\0\0sfbkLIST\xff\xff\xff\x7fINFO", 24);
    // The expected 50 is the list type, the phdr header and its 38 bytes. The cut at 30 falls
    // inside the ifil header, which fills bytes 24 to 31.
    const struct {
        const char* what;
        QByteArray bytes;
        quint64 expected;
    } cases[] = {
        {"the three lists", SoundFontBytes(info + samples + list), quint64(4 + 8 + 38)},
        {"no instrument list", SoundFontBytes(info + samples), 0},
        {"a WAV file", Chunk("RIFF", Chunk("fmt ", QByteArray(16, 0)), "WAVE"), 0},
        {"a chunk's size past the end", pastTheEnd, 0},
        {"cut in a header", SoundFontBytes(info + samples + list).left(30), 0},
        {"empty", QByteArray(), 0},
    };
    const QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name, so Truncate must drop the tail of a longer case before.
        // The close flushes the bytes before the function opens the file by name.
        QFile file(folder.filePath(QStringLiteral("font.sf2")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        EXPECT_EQ(SoundFontListBytes(file.fileName()), c.expected);
    }
    EXPECT_EQ(SoundFontListBytes(folder.path()), 0u) << "a folder";
    EXPECT_EQ(SoundFontListBytes(folder.filePath(QStringLiteral("missing.sf2"))), 0u);
    // Checked only where a SoundFont is found, so a machine without one still passes.
    const QString installed = FindSoundFont();
    if (!installed.isEmpty()) {
        EXPECT_GT(SoundFontListBytes(installed), 1000u) << "the GM SoundFont";
    }
}
