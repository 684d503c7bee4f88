/*
 * Runs the voice track, a second stream sounding beside the song, through the same transport calls
 * the application uses. A test writes a WAV named like the song into the voice folder or beside
 * it, opens the song, calls StartVoice, advances the output by seconds or frames and compares what
 * came out. State is global: VoiceStream, VoicePlaying, VoiceLoaded and the lamp and indicator
 * must agree after each call, and VoiceOffset shifts the voice against the song. The song has to
 * be open before StartVoice, which looks for the voice file by the song's name. The last test
 * listens to the mixed output itself rather than trusting reported positions.
 */
#include "ClickWav.h"
#include "TransportFixture.h"
#include "settings/VoiceEffectSlots.h"
#include "engine/AudioPosition.h"
#include "engine/RecordingControl.h"
#include "engine/VoiceEffectParameters.h"
#include "engine/VoicePlayback.h"
#include "controls/MidiEq.h"
#include "controls/equalizer.h"
#include "player/MySlider.h"
#include "support/TestData.h"

#include <QDir>
#include <functional>
#include <optional>
#include <cmath>

namespace canterel::test {
namespace {

class VoicePlaybackTest : public TransportFixture {
protected:
    // Puts the voice folder inside the test's own directory and creates it, since the tests write
    // files into it directly through inFolder.
    void SetUp() override {
        TransportFixture::SetUp();
        Theme->SetVoiceDirectory(dir_.filePath(QStringLiteral("voice")));
        QDir().mkpath(Theme->VoiceDirectory());
    }
    QString inFolder(const QString& name) const {
        return Theme->VoiceDirectory() + QLatin1Char('/') + name;
    }
    // The byte position is converted with the voice stream's own format, so the result can be
    // compared with song seconds even when the two files differ in rate or channels.
    static double voiceSeconds() {
        return audio::BytesToSeconds(VoiceStream, audio::ChannelPosition(VoiceStream));
    }
    // Asks whether the indicator would show if its form did, so the answer does not depend on the
    // form being on screen.
    static bool indicatorShown() { return form<Lyric>().pVocal()->isVisibleTo(&form<Lyric>()); }
};

// Adds the candidates one at a time, weakest first, so each step shows the new file taking over
// from the one before: nothing, then song.wav beside the song, then song.wav in the voice folder.
TEST_F(VoicePlaybackTest, TheVoiceFoldersFileBeatsTheOneBesideTheSongNeverTheSongItself) {
    const QString mp3 = testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    const QString song = dir_.filePath(QStringLiteral("song.mp3"));
    // The copy is named song.mp3 so that the song.wav files written below match it by base name
    // without being the song.
    ASSERT_TRUE(QFile::copy(mp3, song));
    ASSERT_TRUE(OpenName(song, false));
    EXPECT_EQ(FindVoiceFile(), QString());
    ASSERT_TRUE(WriteSilentWav(dir_.filePath(QStringLiteral("song.wav")), 1));
    EXPECT_EQ(FindVoiceFile(), dir_.filePath(QStringLiteral("song.wav")));
    ASSERT_TRUE(WriteSilentWav(inFolder(QStringLiteral("song.wav")), 1));
    EXPECT_EQ(FindVoiceFile(), inFolder(QStringLiteral("song.wav")));
    // A WAV song beside no other file, or lying in the voice folder itself, has no voice file.
    ASSERT_TRUE(OpenName(this->song(QStringLiteral("sung.wav")), false));
    EXPECT_EQ(FindVoiceFile(), QString());
    // Here the only matching file in the voice folder is the open song itself, which must not be
    // returned as its own voice.
    const QString inVoiceFolder = inFolder(QStringLiteral("own.wav"));
    ASSERT_TRUE(WriteSilentWav(inVoiceFolder, 1));
    ASSERT_TRUE(OpenName(inVoiceFolder, false));
    EXPECT_EQ(FindVoiceFile(), QString());
}

TEST_F(VoicePlaybackTest, NoVoiceFileFlashesTheLampAndSaysNothing) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    // Drops the lamp changes that opening the song caused, so the next takeLamps returns only
    // those of StartVoice.
    takeLamps();
    StartVoice();
    // Lamp 5 goes on when the start is tried and off again when no file is found; a net state
    // check alone would miss the flash.
    EXPECT_EQ(takeLamps(), (Lamps{{5, 1}, {5, 0}}));
    EXPECT_FALSE(VoicePlaying);
    EXPECT_EQ(VoiceStream, 0u);
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(VoicePlaybackTest, WhileRecordingOnlyTheMessageComes) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    // A playable voice file is present, so the refusal below can only come from the recording.
    ASSERT_TRUE(WriteSilentWav(inFolder(QStringLiteral("song.wav")), 1));
    IsRecording = true;
    takeLamps();
    StartVoice();
    // Reset before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the global flag set.
    IsRecording = false;
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("StopRecording")));
    EXPECT_TRUE(takeLamps().empty());
    EXPECT_FALSE(VoicePlaying);
    EXPECT_EQ(VoiceStream, 0u);
}

// 0.5 s ahead of a paused song at 10.0 s: the voice plays alone from 10.5 s of its file. The
// song's play takes it along; stop puts lamp, indicator and stream back.
TEST_F(VoicePlaybackTest, APausedSongsVoicePlaysAloneFromTheSongTimePlusTheOffset) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav"), 20), false));
    ASSERT_TRUE(WriteSilentWav(inFolder(QStringLiteral("song.wav")), 20, 1));
    // Positions are set in bytes of the song's stream, so 10 seconds is converted with that
    // stream's format first.
    SetChannelPosition(Stream, qint32(audio::SecondsToBytes(Stream, 10.0f)));
    VoiceOffset = 0.5f;
    takeLamps();
    StartVoice();
    EXPECT_TRUE(VoicePlaying);
    EXPECT_TRUE(VoiceLoaded);
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(takeLamps(), (Lamps{{5, 1}}));
    // Song time plus offset: 10.0 + 0.5 = 10.5.
    EXPECT_NEAR(voiceSeconds(), 10.5, 0.001);
    EXPECT_TRUE(audio::ChannelPlaying(VoiceStream));
    advance(1);
    // The voice has run one second alone, to 11.5, while the paused song still stands at 10.0.
    EXPECT_NEAR(voiceSeconds(), 11.5, 0.01);
    EXPECT_NEAR(GetAudioPosition(), 10.0, 0.001);
    PlaySong(false);
    EXPECT_NEAR(voiceSeconds(), 10.5, 0.001); // back on the song's time
    advance(1);
    // Both have moved a second, to about 11.5 and 11.0, and the gap must still be the offset.
    EXPECT_NEAR(voiceSeconds() - GetAudioPosition(), 0.5, 0.001);
    takeLamps();
    StopVoice();
    EXPECT_FALSE(VoicePlaying);
    EXPECT_FALSE(VoiceLoaded);
    EXPECT_EQ(VoiceStream, 0u);
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(takeLamps(), (Lamps{{5, 0}}));
}

// The transport ends the voice: stop, close, a recording armed (on a stopped song, so that it
// only arms).
TEST_F(VoicePlaybackTest, StopCloseAndRecordEndTheVoice) {
    const QString path = song(QStringLiteral("song.wav"));
    ASSERT_TRUE(WriteSilentWav(inFolder(QStringLiteral("song.wav")), 1));
    MicrophoneOn = true;
    // The order matters: StartRecord comes last because it leaves IsRecording set, and with that
    // set StartVoice would only show its message.
    const std::function<void()> enders[] = {[] { StopSong(); }, [] { CloseSong(); },
                                            [] { StartRecord(); }};
    for (const auto& end : enders) {
        // Opened again on each pass, since the one before may have closed the song.
        ASSERT_TRUE(OpenName(path, false));
        StartVoice();
        ASSERT_TRUE(VoicePlaying);
        end();
        EXPECT_FALSE(VoicePlaying);
        EXPECT_EQ(VoiceStream, 0u);
        EXPECT_FALSE(indicatorShown());
    }
    EXPECT_TRUE(IsRecording);
    HideRecordPanel();
    MicrophoneOn = false;
}

// Pause and play take the voice along with the song.
TEST_F(VoicePlaybackTest, PauseAndPlayTakeTheVoiceAlong) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    ASSERT_TRUE(WriteSilentWav(inFolder(QStringLiteral("song.wav")), 12));
    PlaySong(false);
    StartVoice();
    advance(1);
    PauseSong();
    EXPECT_FALSE(audio::ChannelPlaying(VoiceStream));
    advance(1);
    PlaySong(false);
    EXPECT_TRUE(audio::ChannelPlaying(VoiceStream));
    advance(1);
    // Three seconds were advanced, but the second of them was paused: 1 + 1 = 2.0 for voice and
    // song alike.
    EXPECT_NEAR(voiceSeconds(), 2.0, 0.01);
    EXPECT_NEAR(voiceSeconds(), GetAudioPosition(), 0.001);
}

// A slot switched off keeps its effect with neutral fields; on again it is set from Value; the
// fields a slot does not set keep theirs; slots 0 and 5 do nothing.
TEST_F(VoicePlaybackTest, EffectSlotsSwitchBetweenActiveAndNeutral) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    ASSERT_TRUE(WriteSilentWav(inFolder(QStringLiteral("song.wav")), 2));
    // Slots count from 1 while the array counts from 0, hence i + 1. Slots 1 and 3 start on, 2 and
    // 4 off, so StartVoice is checked for both states.
    for (int i = 0; i < 4; ++i)
        VoiceEffectSlots[size_t(i)] = {i % 2 == 0, 60, VoiceEffectValue(i + 1, 60)};
    StartVoice();
    ASSERT_NE(VoiceStream, 0u);
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        const audio::Handle effect = VoiceFxHandles[size_t(slot - 1)];
        audio::EffectParameters first;
        ASSERT_TRUE(audio::GetEffectParameters(effect, first));
        const bool on = VoiceEffectSlots[size_t(slot - 1)].On;
        // The parameters read from the effect are also passed in as the base. Fields the slot does
        // not set therefore compare equal by themselves, and only those it does set are tested.
        EXPECT_EQ(first, on ? ActiveVoiceEffect(slot, VoiceEffectValue(slot, 60), first)
                            : NeutralVoiceEffect(slot, first));
        // Called whatever the slot's On says: the effect must be active afterwards even for slots
        // 2 and 4, which began neutral.
        SetEffects(slot);
        audio::EffectParameters active;
        ASSERT_TRUE(audio::GetEffectParameters(effect, active));
        EXPECT_EQ(active, ActiveVoiceEffect(slot, VoiceEffectValue(slot, 60), first));
        RemRffect(slot);
        audio::EffectParameters neutral;
        ASSERT_TRUE(audio::GetEffectParameters(effect, neutral));
        EXPECT_EQ(neutral, NeutralVoiceEffect(slot, active));
        SetEffects(slot);
        audio::EffectParameters again;
        ASSERT_TRUE(audio::GetEffectParameters(effect, again));
        // Going through neutral and back must give exactly the earlier parameters, so switching a
        // slot off loses nothing.
        EXPECT_EQ(again, active);
    }
    // A snapshot of all four effects, to show that the slot numbers just outside 1 to 4 change
    // none of them.
    std::array<audio::EffectParameters, 4> all;
    for (size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(audio::GetEffectParameters(VoiceFxHandles[i], all[i]));
    // With slot - 1 as the index, 0 would fall before the array and 5 just past its end.
    for (int slot : {0, 5}) {
        SetEffects(slot);
        RemRffect(slot);
    }
    for (size_t i = 0; i < 4; ++i) {
        audio::EffectParameters now;
        ASSERT_TRUE(audio::GetEffectParameters(VoiceFxHandles[i], now));
        EXPECT_EQ(now, all[i]);
    }
    // With no voice stream the slots may still be changed: nothing happens, nothing is shown.
    StopVoice();
    SetEffects(1);
    RemRffect(2);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(VoicePlaybackTest, TheVoiceStartsAtTheVolThumbsVolumeWhichKeepsFrequencyAndPan) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    ASSERT_TRUE(WriteSilentWav(inFolder(QStringLiteral("song.wav")), 2));
    equalizer& panel = form<MidiEq>().Equ();
    // The thumb is moved before the voice exists, so the volume found below must have been read
    // from it by StartVoice.
    panel.MoveThumb(panel.vol_tmb(), 62);
    StartVoice();
    int frequency = 0, volume = 0, pan = 0;
    ASSERT_TRUE(audio::GetChannelAttributes(VoiceStream, frequency, volume, pan));
    // Thumb position 62 stands for volume 47; passing the position on unchanged would fail here.
    EXPECT_EQ(volume, 47);
    // Frequency and pan get unusual values, so the check below notices if SetVoiceVolume writes
    // back defaults along with the volume.
    audio::SetChannelAttributes(VoiceStream, 22050, audio::KeepVolume, 30);
    SetVoiceVolume(80);
    ASSERT_TRUE(audio::GetChannelAttributes(VoiceStream, frequency, volume, pan));
    EXPECT_EQ(std::tuple(frequency, volume, pan), std::tuple(22050, 80, 30));
}

// Voice files that do not play leave lamp and state off, as a missing file does; those that
// play are converted.
TEST_F(VoicePlaybackTest, BadVoiceFilesLeaveLampAndStateAgreeing) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    const QString voice = inFolder(QStringLiteral("song.wav"));
    ASSERT_TRUE(WriteSilentWav(voice, 1));
    QFile good(voice);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray wav = good.readAll();
    good.close();
    // No bytes at all, a file cut at 30 bytes, inside the 44 a plain WAV header takes, and bytes
    // that are no sound format.
    const QByteArray unplayable[] = {QByteArray(), wav.left(30), QByteArray("plain text, no sound")};
    for (const QByteArray& bytes : unplayable) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(WriteText(voice, bytes));
        takeLamps();
        StartVoice();
        EXPECT_FALSE(VoicePlaying);
        EXPECT_FALSE(VoiceLoaded);
        EXPECT_EQ(VoiceStream, 0u);
        EXPECT_FALSE(indicatorShown());
        EXPECT_EQ(takeLamps(), (Lamps{{5, 1}, {5, 0}}));
    }
    // Truncated in its sound, 8-bit, 6 channels at 11025 Hz: played.
    ASSERT_TRUE(WriteText(voice, wav.left(wav.size() / 2)));
    StartVoice();
    EXPECT_TRUE(VoicePlaying);
    advance(0.5);
    StopVoice();
    for (const auto& [channels, format] : {std::pair{1, SF_FORMAT_PCM_U8}, {6, SF_FORMAT_PCM_16}}) {
        SCOPED_TRACE(channels);
        SF_INFO info{};
        info.samplerate = 11025;
        // Rate, channel count and sample width must all be converted for the output, and the voice
        // file is rewritten for each combination.
        info.channels = channels;
        info.format = SF_FORMAT_WAV | format;
        SNDFILE* file = sf_open(QFile::encodeName(voice).constData(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        // One second of a constant level. 1000 of 32768 is about 0.03 of full scale, above the
        // 0.01 looked for in the output; silence could not show that anything was played.
        std::vector<short> data(size_t(11025 * channels), 1000);
        // The count is in frames, so the buffer holds 11025 times the number of channels.
        sf_writef_short(file, data.data(), 11025);
        // Closing completes the header and writes out the data, so it has to come before
        // StartVoice opens the file.
        sf_close(file);
        StartVoice();
        EXPECT_TRUE(VoicePlaying);
        EXPECT_NE(VoiceStream, 0u);
        std::vector<float> out(2 * 4410);
        audio::AdvanceOutput(4410, out.data());
        // Left sample of frame 4000, near the end of the 4410-frame block, so a short delay at the
        // start does not matter.
        EXPECT_GT(std::abs(out[2 * 4000]), 0.01f);
        StopVoice();
    }
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// Where bursts begin on each side of the mix, in seconds of output, block by block.
class Onsets {
public:
    // Takes interleaved stereo and may be called block after block. A loud sample is an onset only
    // if its side has had no loud sample for a tenth of a second, so the many swings of one burst
    // count once.
    void add(const float* stereo, int frames) {
        for (int i = 0; i < frames; ++i, ++frame_)
            for (size_t side = 0; side < 2; ++side) {
                const bool loud = std::abs(stereo[2 * i + int(side)]) > 0.2f;
                if (loud && frame_ >= quietFrom_[side])
                    times[side].push_back(double(frame_) / audio::OutputRate);
                // Every loud sample moves the limit on, not just the first, so even a burst longer
                // than a tenth of a second gives a single onset.
                if (loud) quietFrom_[side] = frame_ + audio::OutputRate / 10;
            }
    }
    // Index 0 is left, the song; index 1 is right, the voice.
    std::array<std::vector<double>, 2> times;

private:
    // Runs on across calls, so times are counted from the first block and a burst lying across a
    // block border is not counted twice.
    qint64 frame_ = 0;
    std::array<qint64, 2> quietFrom_{};
};

// The song's clicks on the left, the voice's on the right, its file's clicks lying `offset`
// later than the song's: each voice click sounds with its song click, from any start, after a
// seek or an offset change, at 90 % tempo, and after minutes of play.
TEST_F(VoicePlaybackTest, TheVoiceStaysInSongTime) {
    // A SYNC move (`syncFrom`, the offset before it) comes where a seek would.
    const struct {
        // Offset, start, seekTo and seconds are in seconds and tempo is in percent. A seekTo of -1
        // means no seek, and seconds is how much song time to play.
        double offset, tempo, start, seekTo, seconds;
        // Click times in the song file. A seek may skip some: going from 0.5 to 3 leaves out the
        // click at 1.5 on both sides.
        std::vector<double> clicks;
        std::optional<double> syncFrom = std::nullopt;
    } cases[] = {
        {0, 100, 0, -1, 8, {1.5, 2.5, 4, 6.5}},   {0.5, 100, 0, -1, 8, {1.5, 2.5, 4, 6.5}},
        {-0.3, 100, 1, -1, 7, {1.5, 2.5, 4, 6.5}}, {0.5, 100, 0, 3, 8, {1.5, 4, 6.5}},
        {0, 90, 0, -1, 8, {1.5, 2.5, 4, 6.5}},     {-0.3, 90, 1, 3, 8, {1.5, 4, 6.5}},
        {0.5, 100, 0, -1, 242, {2, 120, 239.5}},   {0.5, 100, 0, -1, 8, {1.5, 2.5, 4}, 0},
        {-0.3, 90, 2, -1, 8, {3.5, 4.5, 6}, 0.3},
    };
    const QString songPath = dir_.filePath(QStringLiteral("clicks.wav"));
    const QString voicePath = inFolder(QStringLiteral("clicks.wav"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " s at " << c.tempo << " % from " << c.start
                                        << " seek " << c.seekTo << " sync " << c.syncFrom.has_value());
        const double length = c.clicks.back() + 1;
        // Song click 1.5 with offset 0.5 lies at 2.0 in the voice file, with -0.3 at 1.2.
        std::vector<double> voiceClicks;
        for (double t : c.clicks)
            voiceClicks.push_back(t + c.offset);
        ASSERT_TRUE(WriteClicks(songPath, 22050, 2, length, c.clicks));
        // A second longer than the song's file, so the last click still fits after a positive
        // offset. The rate differs from the song's, so equal byte positions would not mean equal
        // times.
        ASSERT_TRUE(WriteClicks(voicePath, 11025, 1, length + 1, voiceClicks));
        ASSERT_TRUE(OpenName(songPath, false));
        // Set on the song alone and before StartVoice: the voice has to take over the tempo by
        // itself.
        audio::SetTempo(Stream, c.tempo);
        // Panned fully left, as the voice is panned fully right below, so Onsets can tell the two
        // apart in one mix.
        audio::SetChannelAttributes(Stream, audio::KeepFrequency, audio::KeepVolume, -100);
        SetChannelPosition(Stream, qint32(audio::SecondsToBytes(Stream, float(c.start))));
        // A SYNC case starts with the old offset, which does not match the voice file until
        // AlignVoice is called.
        VoiceOffset = float(c.syncFrom.value_or(c.offset));
        PlaySong(false);
        StartVoice();
        ASSERT_NE(VoiceStream, 0u);
        audio::SetChannelAttributes(VoiceStream, audio::KeepFrequency, audio::KeepVolume, 100);
        Onsets onsets;
        std::vector<float> block(2 * 4410);
        // One block is 0.1 s of output. At 90 % tempo, 8 s of song need 8 * 100 / 90, about 8.9 s
        // of output.
        for (int i = 0; i * 0.1 < c.seconds * 100 / c.tempo; ++i) {
            // The slider takes a fraction of the length: for 3 s in a 7.5 s file that is 0.4.
            if (i == 5 && c.seekTo > 0) form<Player>().Progress().SetValue(c.seekTo / length);
            if (i == 5 && c.syncFrom) {
                VoiceOffset = float(c.offset);
                // The clicks were laid out with `offset`, so the sides agree from here on only if
                // this moves the running voice.
                AlignVoice();
            }
            audio::AdvanceOutput(4410, block.data());
            onsets.add(block.data(), 4410);
        }
        StopSong();
        const auto& [left, right] = onsets.times;
        // Two silent sides would agree as well, so at least one click must have been heard.
        ASSERT_FALSE(left.empty());
        // With equal counts, index i means the same click on both sides.
        ASSERT_EQ(left.size(), right.size());
        // Both times are output time, so tempo changes them alike. The tolerance is 2 ms at normal
        // tempo and 20 ms when stretched.
        for (size_t i = 0; i < left.size(); ++i)
            EXPECT_NEAR(right[i], left[i], c.tempo == 100 ? 0.002 : 0.02) << "click " << i;
    }
}

} // namespace
} // namespace canterel::test
