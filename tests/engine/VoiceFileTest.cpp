/*
 * Writes small WAV files and checks how a recorded take is merged into a song's voice file.
 * WriteNew makes a new voice file and WriteOld lays the take over an existing one; both work from
 * shared globals for the paths and the start time, which each test has to set before the call. The
 * start time is rounded to a whole frame, and the header must agree with the data afterwards. When
 * a write fails, the take must still be there and an old voice file must be unchanged.
 */
#include "settings/ThemeClass.h"
#include "engine/MP3Class.h"
#include "engine/VoiceFile.h"
#include "support/ProgramFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace canterel::test {
namespace {

// A 16-bit WAV file of the given frames (interleaved).
bool WriteWav(const QString& path, int channels, int rate, const std::vector<qint16>& samples) {
    // The 44 bytes are a plain WAV header, and samples start right behind it. The size at offset 4
    // leaves out the first 8 bytes of the file, so it is the data size plus 36.
    QByteArray bytes(44, '\0');
    const auto data = static_cast<quint32>(samples.size() * 2);
    char* p = bytes.data();
    memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(data + 36, p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(quint16(channels), p + 22);
    qToLittleEndian<quint32>(quint32(rate), p + 24);
    // Bytes per second, then bytes per frame, at two bytes a sample: stereo at 44100 Hz gives
    // 176400 and 4.
    qToLittleEndian<quint32>(quint32(2 * channels * rate), p + 28);
    qToLittleEndian<quint16>(quint16(2 * channels), p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(data, p + 40);
    // Appending may move the buffer, so p must not be used from here on.
    for (qint16 s : samples) {
        char le[2];
        qToLittleEndian<qint16>(s, le);
        bytes.append(le, 2);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The index counts single samples, not frames, so for stereo the caller multiplies the frame by
// the channels and adds the channel. The offset of 44 fits only files with the plain header.
qint16 SampleAt(const QByteArray& file, qint64 index) {
    return qFromLittleEndian<qint16>(file.constData() + 44 + 2 * index);
}

class VoiceFileTest : public test::ProgramFixture {
protected:
    // Points the voice folder, the voice file and the take into the test's temporary folder, so no
    // test writes elsewhere.
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        Theme->SetVoiceDirectory(dir_.filePath(QStringLiteral("voice")));
        RecordVoiceFile = dir_.filePath(QStringLiteral("song.wav"));
        TakeFile = dir_.filePath(QStringLiteral("take.wav"));
    }
    // A take of `frames` frames, each sample 1000 + its frame number.
    void take(int channels, int rate, int frames) {
        std::vector<qint16> samples;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                samples.push_back(static_cast<qint16>(1000 + i));
        ASSERT_TRUE(WriteWav(TakeFile, channels, rate, samples));
    }
};

TEST(VoiceBlock, SizesForTheOfferedFormats) {
    // Mono blocks hold a tenth of a second and stereo blocks a fifth. At 11025 Hz mono a tenth is
    // 2205 bytes, which becomes 2204 so that no 16-bit sample is split.
    const struct {
        int channels, rate, bytes;
    } cases[] = {{1, 11025, 2204}, {2, 11025, 8820}, {1, 22050, 4410},
                 {2, 22050, 17640}, {1, 44100, 8820}, {2, 44100, 35280}};
    for (const auto& c : cases)
        EXPECT_EQ(VoiceBlockSize(c.channels, c.rate), c.bytes) << c.channels << " " << c.rate;
}

TEST(VoiceBlock, AddSlash) {
    EXPECT_EQ(AddSlash(QString()), QStringLiteral("/"));
    EXPECT_EQ(AddSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(AddSlash(QStringLiteral("/a/")), QStringLiteral("/a/"));
}

// The take lands at its own frame: 10.1 s of stereo at 44100 Hz is frame 445410, not a block
// earlier; the data then runs to the song's end and the header says so.
TEST_F(VoiceFileTest, ANewVoiceFileHoldsTheTakeAtItsFrame) {
    // The fourth and fifth cases have a song shorter than the end of the take. In the fifth the
    // song ends at frame 22054, but the take runs from 22050 for 100 frames, so the file must have
    // 22150.
    const struct {
        int channels, rate;
        double start, song;
        int frames;
    } cases[] = {{2, 44100, 10.1, 12, 1000}, {1, 44100, 10.05, 11, 100}, {1, 11025, 0, 2, 50},
                 {2, 22050, 1.5, 0, 10},     {1, 22050, 1, 1.0002, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        take(c.channels, c.rate, c.frames);
        RecordStartTime = c.start;
        RecordSongLength = c.song;
        // Each case must begin without the voice file that the one before it wrote.
        QFile::remove(RecordVoiceFile);
        QString error;
        ASSERT_TRUE(WriteNew(error)) << error.toStdString();
        const QByteArray voice = ReadAll(RecordVoiceFile);
        const qint64 start = std::llround(c.start * c.rate);
        // The file lasts as long as the song or the end of the take, whichever is later, so a take
        // is not cut at the song's end.
        const qint64 frames = std::max<qint64>(std::llround(c.song * c.rate), start + c.frames);
        ASSERT_EQ(voice.size(), 44 + frames * 2 * c.channels);
        EXPECT_EQ(qFromLittleEndian<quint32>(voice.constData() + 40), frames * 2 * c.channels);
        EXPECT_EQ(qFromLittleEndian<quint32>(voice.constData() + 4), frames * 2 * c.channels + 36);
        EXPECT_EQ(qFromLittleEndian<quint16>(voice.constData() + 22), c.channels);
        EXPECT_EQ(qFromLittleEndian<quint32>(voice.constData() + 24), quint32(c.rate));
        for (int ch = 0; ch < c.channels; ++ch) {
            // A take at frame 0 has no frame before it to check for silence.
            if (start > 0) {
                EXPECT_EQ(SampleAt(voice, (start - 1) * c.channels + ch), 0);
            }
            EXPECT_EQ(SampleAt(voice, start * c.channels + ch), 1000);
            // Samples count up from 1000, so the last of 100 frames holds 1099, that is 999 plus
            // the frame count.
            EXPECT_EQ(SampleAt(voice, (start + c.frames - 1) * c.channels + ch), 999 + c.frames);
        }
    }
}

// The old voice is one second of the value 7, so any frame the take did not cover is easy to
// recognise. The same take is written twice, which works because WriteOld leaves the take file in
// place.
TEST_F(VoiceFileTest, ATakeIsLaidOverTheOldVoiceAndMayLengthenIt) {
    ASSERT_TRUE(WriteWav(RecordVoiceFile, 1, 11025, std::vector<qint16>(11025, 7)));
    take(1, 11025, 100);
    RecordStartTime = 0.5;
    QString error;
    ASSERT_TRUE(WriteOld(error)) << error.toStdString();
    QByteArray voice = ReadAll(RecordVoiceFile);
    ASSERT_EQ(voice.size(), 44 + 11025 * 2);
    EXPECT_EQ(SampleAt(voice, 5512), 7);
    EXPECT_EQ(SampleAt(voice, 5513), 1000); // 5512.5 rounded
    EXPECT_EQ(SampleAt(voice, 5612), 1099);
    EXPECT_EQ(SampleAt(voice, 5613), 7);
    // Past the end: the file grows and its header follows the data.
    RecordStartTime = 0.995;
    ASSERT_TRUE(WriteOld(error));
    voice = ReadAll(RecordVoiceFile);
    // 0.995 s is frame 10969.875, rounded to 10970; with 100 frames more the file has 11070, past
    // the old 11025.
    const qint64 frames = std::llround(0.995 * 11025) + 100;
    ASSERT_EQ(voice.size(), 44 + frames * 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(voice.constData() + 40), frames * 2);
    // An empty take leaves the voice as it was.
    take(1, 11025, 0);
    ASSERT_TRUE(WriteOld(error));
    EXPECT_EQ(ReadAll(RecordVoiceFile), voice);
}

// The voice file takes its base name from the current song: Song.mp3 gives Song.wav in the voice
// folder. As that file exists, its header replaces the chosen channels and rate, so a new take
// will fit the data already there.
TEST_F(VoiceFileTest, TheExistingFilesFormatWins) {
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(dir_.filePath(QStringLiteral("Song.mp3")));
    ASSERT_TRUE(QDir().mkpath(Theme->VoiceDirectory()));
    ASSERT_TRUE(WriteWav(Theme->VoiceDirectory() + QStringLiteral("/Song.wav"), 1, 11025, {0, 0}));
    RecordChannels = 2;
    RecordRate = 44100;
    QString error;
    ASSERT_TRUE(GetVoiceFileName(error));
    EXPECT_EQ(RecordVoiceFile, Theme->VoiceDirectory() + QStringLiteral("/Song.wav"));
    EXPECT_EQ(RecordChannels, 1);
    EXPECT_EQ(RecordRate, 11025);
    // With "rec folder" a WAV song would be its own voice file.
    Theme->SetRecordFolder(true);
    // The song is now itself a WAV in the folder where the voice would go, so both would have the
    // same path. The name is refused, because recording would overwrite the song.
    CurrentTag->setFilename(dir_.filePath(QStringLiteral("Sung.wav")));
    EXPECT_FALSE(GetVoiceFileName(error));
    EXPECT_TRUE(error.contains(QLatin1String("replace the song")));
}

// Files that are not 16-bit PCM mono or stereo WAV are refused, byte for byte untouched.
TEST_F(VoiceFileTest, MalformedVoiceFilesAreLeftAsTheyAre) {
    take(1, 11025, 10);
    RecordStartTime = 0;
    QByteArray good;
    {
        ASSERT_TRUE(WriteWav(RecordVoiceFile, 1, 11025, std::vector<qint16>(20, 3)));
        good = ReadAll(RecordVoiceFile);
    }
    // Overwrites as many bytes as it is given, so the file keeps its length and each case differs
    // from the good one in a single header field.
    auto patched = [&](int offset, QByteArray bytes) {
        QByteArray file = good;
        file.replace(offset, bytes.size(), bytes);
        return file;
    };
    // The patches state their length because they contain zero bytes, at which a plain C string
    // would end.
    const QByteArray cases[] = {
        QByteArray("not a wave file at all"),
        patched(24, QByteArray("\0\0\0\0", 4)),   // rate 0
        patched(34, QByteArray("\x08\0", 2)),     // 8-bit
        patched(22, QByteArray("\x06\0", 2)),     // 6 channels
        patched(20, QByteArray("\x03\0", 2)),     // float
        good.left(30),                            // cut inside "fmt "
    };
    for (const QByteArray& bytes : cases) {
        QFile file(RecordVoiceFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QString error;
        EXPECT_FALSE(WriteOld(error));
        // The message has to name the voice file, so the user can tell which file was refused.
        EXPECT_TRUE(error.contains(QLatin1String("song.wav"))) << error.toStdString();
        EXPECT_EQ(ReadAll(RecordVoiceFile), bytes);
        EXPECT_TRUE(QFile::exists(TakeFile));
    }
}

// A disk that fills up, or a rename that fails: the voice file is as it was and the take stays.
TEST_F(VoiceFileTest, FailingWritesKeepTheTakeAndTheOldVoice) {
    // The take holds 176400 bytes of samples, over the 100000-byte limit set below, while the old
    // voice of 4044 bytes is well under it. So it is the merged file that cannot be written.
    take(2, 44100, 44100);
    RecordStartTime = 1;
    ASSERT_TRUE(WriteWav(RecordVoiceFile, 2, 44100, std::vector<qint16>(2000, 5)));
    const QByteArray old = ReadAll(RecordVoiceFile);
    // By default this signal ends the process when a write goes over the limit. Ignored, it lets
    // the write fail with an error instead, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    small.rlim_cur = 100000;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool written = WriteOld(error);
    // The limit holds for the whole process, so it is put back before any check can write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(RecordVoiceFile), old);
    EXPECT_TRUE(QFile::exists(TakeFile));
    // The two files are the voice and the take.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2); // no part file left

    // The voice path is a folder: the new file cannot be moved there.
    RecordVoiceFile = dir_.filePath(QStringLiteral("folder"));
    // A file cannot be renamed onto a folder, and the one inside keeps this folder from being
    // empty. The new voice is therefore written but cannot take its final name.
    ASSERT_TRUE(QDir().mkpath(RecordVoiceFile + QStringLiteral("/inside")));
    // Cleared so that the text checked below comes from this write and not from the failure before
    // it.
    error.clear();
    EXPECT_FALSE(WriteNew(error));
    EXPECT_TRUE(error.contains(QLatin1String("folder"))) << error.toStdString();
    EXPECT_TRUE(QFile::exists(TakeFile));
}

} // namespace
} // namespace canterel::test
