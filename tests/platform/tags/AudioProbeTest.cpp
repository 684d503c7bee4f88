/*
 * Checks that ProbeAudioFile tells WAV, Ogg Vorbis and MPEG audio apart by content and reports
 * length, sample rate, channels and bit rate. One test has the sox program make its tones, one
 * writes small broken files, and one reads the shared test data. The tests share no state, but a
 * temporary directory has to outlive the probes of its files, because its destructor deletes them.
 */
#include "platform/tags/AudioProbe.h"

#include "support/TestData.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel::platform::tags {
namespace {

// One second of a sine tone made by sox.
QString soxTone(const QTemporaryDir& dir, const QString& name, int rate, int channels) {
    const QString path = dir.filePath(name);
    const int rc = QProcess::execute(
        QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate), QStringLiteral("-c"),
         QString::number(channels), path, QStringLiteral("synth"), QStringLiteral("1"),
         QStringLiteral("sine"), QStringLiteral("440")});
    // An empty path stands for any failure, a missing sox included, as QProcess::execute then
    // returns a negative code. The caller has to check it before probing.
    return rc == 0 ? path : QString();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // The QFile destructor closes the file on return, so the bytes are written out before the
    // caller probes the path.
    return path;
}

TEST(AudioProbe, GeneratedWavAndOgg) {
    QTemporaryDir dir;
    const QString wav = soxTone(dir, "tone.wav", 22050, 1);
    const QString ogg = soxTone(dir, "tone.ogg", 44100, 2);
    ASSERT_FALSE(wav.isEmpty());
    ASSERT_FALSE(ogg.isEmpty());

    const AudioProbe w = ProbeAudioFile(wav);
    EXPECT_EQ(w.kind, AudioKind::Wav);
    EXPECT_NEAR(w.seconds, 1.0, 0.001);
    EXPECT_EQ(w.sampleRate, 22050);
    EXPECT_EQ(w.channels, 1);

    const AudioProbe o = ProbeAudioFile(ogg);
    EXPECT_EQ(o.kind, AudioKind::OggVorbis);
    EXPECT_NEAR(o.seconds, 1.0, 0.01);
    EXPECT_EQ(o.sampleRate, 44100);
    EXPECT_EQ(o.channels, 2);
    EXPECT_GT(o.bitrateKbps, 0);
}

TEST(AudioProbe, EmptyMissingAndForeignFiles) {
    QTemporaryDir dir;
    // An empty file has a length of 0 seconds, while a missing, foreign or cut one has none and
    // gives -1. The names carry audio extensions, so a probe that went by the name would fail
    // here.
    const struct {
        QString path;
        AudioKind kind;
        double seconds;
    } cases[] = {
        {writeFile(dir, "empty.mp3", {}), AudioKind::Unknown, 0.0},
        {dir.filePath("missing.mp3"), AudioKind::Unknown, -1.0},
        {writeFile(dir, "text.mp3", "not audio at all"), AudioKind::Unknown, -1.0},
        {writeFile(dir, "cut.wav", QByteArrayLiteral("RIFF\xFF\xFF\xFF\x7FWAVEfmt ")),
         AudioKind::Unknown, -1.0},
        {writeFile(dir, "cut.ogg", QByteArrayLiteral("OggS\0\x02")), AudioKind::Unknown, -1.0},
    };
    for (const auto& c : cases) {
        const AudioProbe probe = ProbeAudioFile(c.path);
        EXPECT_EQ(probe.kind, c.kind) << c.path.toStdString();
        EXPECT_EQ(probe.seconds, c.seconds) << c.path.toStdString();
    }
}

TEST(AudioProbe, RealFiles) {
    const QString ogg = test::testData("ogg/multipage-setup.ogg");
    CANTEREL_REQUIRE_TESTDATA(ogg);
    const AudioProbe o = ProbeAudioFile(ogg);
    EXPECT_EQ(o.kind, AudioKind::OggVorbis);
    EXPECT_NEAR(o.seconds, 4.13, 0.01);
    EXPECT_EQ(o.oggTitle, "Burst");
    EXPECT_EQ(o.oggArtist, "UVERworld");

    const AudioProbe w = ProbeAudioFile(test::testData("wav/question.wav"));
    EXPECT_EQ(w.kind, AudioKind::Wav);
    EXPECT_EQ(w.sampleRate, 44100);

    const AudioProbe m = ProbeAudioFile(test::testData("mp3/empty_10sec.mp3"));
    EXPECT_EQ(m.kind, AudioKind::Mpeg);
    // 142 frames of 576 samples at 8000 Hz last 10.224 seconds, which is within the tolerance.
    EXPECT_NEAR(m.seconds, 10.2, 0.05);
    EXPECT_EQ(m.bitrateKbps, 8);
    ASSERT_TRUE(m.mpeg);

    EXPECT_EQ(ProbeAudioFile(test::testData("kar/twinkle.kar")).kind, AudioKind::Unknown);
}

} // namespace
} // namespace canterel::platform::tags
