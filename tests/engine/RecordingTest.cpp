#include "ClickWav.h"
#include "TransportFixture.h"
#include "engine/AudioPosition.h"
#include "engine/MicrophoneCapture.h"
#include "engine/RecordingControl.h"
#include "engine/VoiceFile.h"
#include "engine/VoiceRecorder.h"
#include "controls/MidiEq.h"
#include "platform/audio/Capture.h"
#include "support/TestData.h"

#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <sndfile.h>
#include <sys/resource.h>

namespace canterel::test {
namespace {

// The times where bursts begin in a 16-bit voice file (channel 0).
std::vector<double> ClickTimes(const QString& path) {
    QString reason;
    const auto format = ReadVoiceFormat(path, reason);
    if (!format) return {};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    file.seek(format->dataOffset);
    const QByteArray data = file.read(format->dataBytes);
    std::vector<double> times;
    qint64 quietUntil = 0;
    const qint64 frames = data.size() / 2 / format->channels;
    for (qint64 i = 0; i < frames; ++i) {
        const qint16 s = qFromLittleEndian<qint16>(data.constData() + 2 * i * format->channels);
        if (std::abs(s) > 2000 && i >= quietUntil) times.push_back(double(i) / format->rate);
        if (std::abs(s) > 2000) quietUntil = i + format->rate / 10;
    }
    return times;
}

class RecordingTest : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        Theme->SetVoiceDirectory(dir_.filePath(QStringLiteral("voice")));
        form<MidiEq>(); // puts the recorder's sink in place
        MicrophoneOn = true;
    }
    void TearDown() override {
        audio::SetCaptureSource({});
        TransportFixture::TearDown();
    }

    // The singer sings `capture` in time with the song.
    void sing(const QString& capture, double inLatency = 0) {
        audio::SetCaptureSource({audio::CaptureChoice::Wav, capture, inLatency, SongTimeAt});
    }
    // Song time passes, the captured buffers reaching the GUI thread as they come.
    void play(double seconds) {
        for (double done = 0; done < seconds; done += 0.05) {
            advance(0.05);
            DeliverCapturedBuffers();
        }
    }
    QString voiceFile() const { return Theme->VoiceDirectory() + QStringLiteral("/song.wav"); }
};

TEST_F(RecordingTest, RefusedWithoutASongOrAMicrophone) {
    StartRecord();
    EXPECT_FALSE(IsRecording);
    OpenName(song(QStringLiteral("song.wav")), false);
    MicrophoneOn = false;
    StartRecord();
    EXPECT_FALSE(IsRecording);
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("SwitchMicrophone")));
}

// Armed while stopped: the lamp, the button and the blinking indicator; the take begins with play.
TEST_F(RecordingTest, AnArmedRecordingStartsWhenTheSongPlays) {
    OpenName(song(QStringLiteral("song.wav")), false);
    sing(song(QStringLiteral("capture.wav")));
    takeLamps();
    StartRecord();
    EXPECT_TRUE(IsRecording);
    EXPECT_EQ(takeLamps(), (Lamps{{4, 1}}));
    EXPECT_TRUE(form<Lyric>().RecTimer()->isActive());
    EXPECT_FALSE(RecorderOpen);
    EXPECT_FALSE(QDir(Theme->VoiceDirectory()).exists());
    PlaySong();
    EXPECT_TRUE(RecorderOpen);
    play(1);
    PauseSong(); // refused while recording
    EXPECT_EQ(PlayState, StatePlaying);
    StopSong();
    EXPECT_FALSE(IsRecording);
    EXPECT_FALSE(form<Lyric>().RecTimer()->isActive());
    EXPECT_FALSE(form<Lyric>().pRec()->isVisible());
    EXPECT_TRUE(QFile::exists(voiceFile()));
    // Only the voice file stays in the folder: the take was deleted.
    EXPECT_EQ(QDir(Theme->VoiceDirectory()).entryList(QDir::Files),
              QStringList{QStringLiteral("song.wav")});
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// Next song: the take is merged, the recording stays armed and the next play records again.
TEST_F(RecordingTest, ClosingTheSongMergesAndStaysArmed) {
    const QString first = song(QStringLiteral("song.wav"));
    OpenName(first, true);
    sing(song(QStringLiteral("capture.wav")));
    StartRecord();
    play(0.5);
    CloseSong();
    EXPECT_TRUE(IsRecording);
    EXPECT_FALSE(RecorderOpen);
    EXPECT_TRUE(QFile::exists(voiceFile()));
    OpenName(song(QStringLiteral("other.wav")), true);
    EXPECT_TRUE(RecorderOpen);
    play(0.5);
    StopRecord();
    EXPECT_TRUE(QFile::exists(Theme->VoiceDirectory() + QStringLiteral("/other.wav")));
}

// A recording armed through a change of song records the next song too, a MIDI song as well as
// an audio one: the record lamp is lit only while a take is made.
TEST_F(RecordingTest, AnArmedRecordingGoesOnIntoAMidiSong) {
    const QString midi = testData("kar/twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(midi);
    OpenName(song(QStringLiteral("song.wav")), true);
    sing(song(QStringLiteral("capture.wav")));
    StartRecord();
    play(0.5);
    takeLamps();
    ASSERT_TRUE(OpenName(midi, true));
    ASSERT_TRUE(MidiMode);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_TRUE(IsRecording);
    EXPECT_TRUE(RecorderOpen);
    EXPECT_TRUE(form<Lyric>().RecTimer()->isActive());
    const Lamps lamps = takeLamps();
    EXPECT_EQ(std::count(lamps.begin(), lamps.end(), std::pair<qint16, qint16>(4, 0)), 0);
    play(0.5);
    StopRecord();
    EXPECT_TRUE(QFile::exists(Theme->VoiceDirectory() + QStringLiteral("/twinkle.wav")));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// A recording that runs from a lyrics song into a CD+G song blinks on the CD+G window only, and
// a stop there leaves no indicator on either window.
TEST_F(RecordingTest, TheIndicatorFollowsTheRecordingIntoACdgSongAndOutOfIt) {
    const QString cdgSong = testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(cdgSong);
    Lyric& lyric = form<Lyric>();
    CDG& cdg = form<CDG>();
    const auto blinking = [&] {
        return std::pair{lyric.RecTimer()->isActive(), cdg.RecTimer()->isActive()};
    };
    OpenName(song(QStringLiteral("song.wav")), true);
    sing(song(QStringLiteral("capture.wav")));
    StartRecord();
    play(0.5);
    EXPECT_EQ(blinking(), std::pair(true, false));
    lyric.pRec()->show(); // half way through a blink
    ASSERT_TRUE(OpenName(cdgSong, true));
    StartOpenedSong();
    ASSERT_TRUE(IsRecording);
    EXPECT_EQ(blinking(), std::pair(false, true));
    EXPECT_TRUE(lyric.pRec()->isHidden());
    StopRecord();
    EXPECT_EQ(blinking(), std::pair(false, false));
    EXPECT_TRUE(lyric.pRec()->isHidden());
    EXPECT_TRUE(cdg.pRec()->isHidden());
}

// Bursts sung 1.0, 2.5 and 7.25 s into a take land at their song time in the voice file.
TEST_F(RecordingTest, TheTakeLinesUpWithTheSong) {
    const struct {
        int channels, rate;
        double start, inLatency, outLatency;
    } cases[] = {{2, 44100, 0, 0, 0},         {1, 11025, 10.1, 0.015, 0.025},
                 {2, 22050, 10.1, 0.015, 0.025}, {1, 44100, 0, 0.015, 0.025}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz from " << c.start);
        ASSERT_TRUE(audio::OpenOutput(audio::OutputChoice::Manual, c.outLatency));
        Theme->SetRecordMode(static_cast<qint16>(c.channels));
        Theme->SetRecordQuality(c.rate);
        QDir(Theme->VoiceDirectory()).removeRecursively();
        const std::vector<double> clicks{c.start + 1.0, c.start + 2.5, c.start + 7.25};
        const QString capture = dir_.filePath(QStringLiteral("clicks.wav"));
        ASSERT_TRUE(WriteClicks(capture, c.rate, c.channels, 20, clicks));
        OpenName(song(QStringLiteral("song.wav"), 20), false);
        SetChannelPosition(Stream, qint32(c.start * 44100) * 4);
        sing(capture, c.inLatency);
        StartRecord();
        PlaySong();
        play(8);
        StopSong();
        const std::vector<double> heard = ClickTimes(voiceFile());
        ASSERT_EQ(heard.size(), clicks.size());
        for (size_t i = 0; i < clicks.size(); ++i)
            EXPECT_NEAR(heard[i], clicks[i], 0.001) << i;
        EXPECT_EQ(dialogs_.messageCount(), 0);
    }
}

// At another tempo the take is sung slower or faster than the song's own time: it is brought back
// to song time when merged (the stretcher shifts such bursts by a few ms).
TEST_F(RecordingTest, ATakeAtAnotherTempoIsMergedInSongTime) {
    Theme->SetRecordMode(1);
    Theme->SetRecordQuality(22050);
    const std::vector<double> clicks{1.0, 2.5, 7.25};
    const QString capture = dir_.filePath(QStringLiteral("clicks.wav"));
    ASSERT_TRUE(WriteClicks(capture, 22050, 1, 12, clicks));
    OpenName(song(QStringLiteral("song.wav"), 12), false);
    ASSERT_TRUE(audio::SetTempo(Stream, 80));
    sing(capture);
    StartRecord();
    PlaySong();
    play(8 / 0.8);
    StopSong();
    const std::vector<double> heard = ClickTimes(voiceFile());
    ASSERT_EQ(heard.size(), clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i)
        EXPECT_NEAR(heard[i], clicks[i], 0.02) << i;
}

// The disk fills up during the take: the recording ends with one message, and what was sung
// is kept (here in the take, as the voice file cannot be written either).
TEST_F(RecordingTest, AFullDiskEndsTheRecordingWithOneMessage) {
    OpenName(song(QStringLiteral("song.wav")), false);
    sing(song(QStringLiteral("capture.wav")));
    StartRecord();
    PlaySong();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 200000;
    setrlimit(RLIMIT_FSIZE, &small);
    play(4);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(IsRecording);
    EXPECT_EQ(PlayState, StatePlaying);
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_TRUE(dialogs_.calls[0].text.startsWith(GetText(QStringLiteral("ErrorWriteWav"))));
    EXPECT_TRUE(dialogs_.calls[0].text.contains(QLatin1String(" take "))) << dialogs_.calls[0].text.toStdString();
    const QStringList kept = QDir(Theme->VoiceDirectory()).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith(QLatin1String("song take ")));
    QString reason;
    const auto take = ReadVoiceFormat(Theme->VoiceDirectory() + QLatin1Char('/') + kept[0], reason);
    ASSERT_TRUE(take);
    EXPECT_GT(take->dataBytes, 150000);
}

} // namespace
} // namespace canterel::test
