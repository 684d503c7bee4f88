// The controls window's voice page and tone and effects page: thumbs, LEDs, the level meter, the
// microphone switch, the recording input, the voice effects and the song's tone and balance.
#include "engine/MidiPlayerFixture.h"
#include "settings/VoiceEffectSlots.h"
#include "engine/AudioPosition.h"
#include "engine/CentreCancel.h"
#include "engine/MicrophoneCapture.h"
#include "engine/VoiceEffectParameters.h"
#include "engine/VoicePlayback.h"
#include "engine/VoiceRecorder.h"
#include "engine/clsVolume.h"
#include "controls/advance.h"
#include "controls/equalizer.h"
#include "platform/mixer/FakeMixer.h"
#include "platform/mixer/RecordingInputs.h"
#include "platform/midi/SongBuilder.h"
#include "support/PrivateSoundCards.h"
#include "player/MENUS.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAction>
#include <QSignalSpy>
#include <functional>
#include <optional>

namespace canterel::test {
namespace {

namespace midi = platform::midi;

// Makes one mixer control with playback volume and switch. Its capture side exists only when asked
// for, with a range of 0 otherwise. The tone controls are made with a range of 100, so their
// levels read as percent.
platform::SimpleElement element(const char* name, bool capture, long max = 31) {
    platform::SimpleElement e;
    e.name = QString::fromLatin1(name);
    e.playbackVolume = e.playbackSwitch = true;
    e.playbackMax = max;
    e.captureVolume = e.captureSwitch = capture;
    e.captureMax = capture ? max : 0;
    return e;
}

void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    // A release reports no button as still held, while a press or a move carries the button in
    // both fields.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // sendEvent delivers the event before it returns, so a check on the next line already sees its
    // effect.
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void click(QWidget* target) {
    // The point (4, 4) lies inside the lamps, which are 9 by 9 pixels.
    mouse(target, QEvent::MouseButtonPress, QPointF(4, 4));
    mouse(target, QEvent::MouseButtonRelease, QPointF(4, 4));
}

// Pressed at its middle, moved by `by`, released.
void dragWith(QWidget* target, QPoint by, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF middle(target->width() / 2, target->height() / 2);
    mouse(target, QEvent::MouseButtonPress, middle, button);
    mouse(target, QEvent::MouseMove, middle + by, button);
    mouse(target, QEvent::MouseButtonRelease, middle + by, button);
}

// Turns a wanted place in the parent into a movement: the bass thumb at (246, 59) sent to top 30
// is dragged by (0, -29). A target beyond the track is allowed, and the tests use it to check that
// the thumb stops at the end.
void dragTo(QWidget* thumb, int left, int top) {
    dragWith(thumb, QPoint(left - thumb->x(), top - thumb->y()));
}

class VoicePanelsTest : public MidiPlayerFixture {
protected:
    void SetUp() override {
        MidiPlayerFixture::SetUp();
        // The slots count from 0 but the effects from 1, hence i + 1. Each starts switched off at
        // level 50, with the value that belongs to that level.
        for (int i = 0; i < 4; ++i)
            VoiceEffectSlots[size_t(i)] = {false, 50, VoiceEffectValue(i + 1, 50)};
    }

    // Puts back the globals that outlive a test. The capture is closed first, and VolumeMixer goes
    // before scope_, because it was made while the fake backend was in place.
    void TearDown() override {
        StopWaveIn();
        MicrophoneOn = false;
        VoiceOffset = 0;
        VoiceEffectSlots = {};
        MidiPlayerFixture::TearDown();
        VolumeMixer.reset();
        scope_.reset();
        platform::SetRecordCard(0);
    }

    // The sound card the panels see: playback lines with bass and treble when `tone`, and the
    // recording inputs named.
    void card(std::vector<const char*> inputs, bool tone = false) {
        // Master and Capture come with every card. The inputs named by a test follow them, and the
        // tests number these from 0 in the order given, without counting Capture.
        std::vector<platform::SimpleElement> elements = {element("Master", false),
                                                         element("Capture", true)};
        if (tone) {
            elements.push_back(element("Bass", false, 100));
            elements.push_back(element("Treble", false, 100));
        }
        for (const char* name : inputs)
            elements.push_back(element(name, true));
        card_ = backend_.addCard(QStringLiteral("Card"), elements);
        scope_.emplace(backend_);
        Theme->SetAudioDevice(qint16(card_));
        platform::SetRecordCard(card_);
        // Made last, once the fake backend is in place and the card is chosen.
        VolumeMixer = std::make_unique<clsVolume>();
    }

    equalizer& equ() { return form<MidiEq>().Equ(); }
    canterel::advance& advan() { return form<MidiEq>().advan(); }
    // Reads the capture switch straight from the fake card, under the key "name/capture", so it
    // shows what reached the card and not what the panel believes.
    bool inputOn(const char* name) {
        return backend_.card(card_).switches.value(QString::fromLatin1(name) + "/capture");
    }

    platform::FakeMixerBackend backend_;
    // Optional, so that a test can drop the backend and call card() again. It is declared after
    // backend_, which it refers to, and so is destroyed before it.
    std::optional<platform::ScopedMixerBackend> scope_;
    int card_ = 0;
};

// The places follow from the starting values: SYNC stands at 62, the middle of its track from 33
// to 91, and bass 50 at 59, the middle of 30 to 88.
TEST_F(VoicePanelsTest, PanelsStandWhereTheWindowShowsThem) {
    card({"Mic"});
    EXPECT_EQ(equ().geometry(), QRect(13, 20, 325, 143));
    EXPECT_EQ(advan().geometry(), QRect(13, 20, 325, 143));
    EXPECT_EQ(equ().met()->geometry(), QRect(21, 36, 8, 63));
    EXPECT_EQ(equ().mic()->geometry(), QRect(21, 113, 9, 9));
    EXPECT_EQ(equ().efo(3)->geometry(), QRect(155, 89, 9, 9));
    EXPECT_EQ(equ().remver()->geometry(), QRect(281, 114, 9, 9));
    EXPECT_EQ(equ().time_tmb()->geometry(), QRect(288, 62, 13, 8));
    EXPECT_EQ(equ().vol_tmb()->geometry(), QRect(248, 33, 13, 8)) << "\"voice volume\" 33";
    EXPECT_EQ(advan().bass_tmb()->geometry(), QRect(246, 59, 13, 8)) << "bass 50";
    EXPECT_EQ(advan().balance_tmb()->geometry(), QRect(267, 120, 17, 9));
    EXPECT_EQ(advan().ef(4)->size(), QSize(17, 9));
    EXPECT_EQ(advan().efo(2)->pos(), QPoint(9, 66));
    EXPECT_FALSE(equ().MicrophoneShownOn());
}

// Stored values outside the tracks put the thumbs at the ends.
TEST_F(VoicePanelsTest, StoredValuesOutsideTheTracksStopAtTheirEnds) {
    card({"Mic"});
    Theme->SetVoiceVolume(500);
    Theme->SetCustomBass(-40);
    Theme->SetCustomTreble(250);
    VoiceEffectSlots[0].Level = 300;
    VoiceEffectSlots[1].Level = -7;
    // Turns to the tone and effects page, whose thumbs are checked below. Bass and treble grow
    // upwards, so -40 ends at the bottom, 88, and 250 at the top, 30. Effect levels grow to the
    // right from 83, one pixel a step, so 300 ends at 183 and -7 at 83.
    form<MidiEq>().ef_button_Click();
    EXPECT_EQ(equ().vol_tmb()->y(), 91);
    EXPECT_EQ(equ().readVol(), 0);
    EXPECT_EQ(advan().bass_tmb()->y(), 88);
    EXPECT_EQ(advan().treble_tmb()->y(), 30);
    EXPECT_EQ(advan().ef(1)->x(), 183);
    EXPECT_EQ(advan().ef(2)->x(), 83);
}

TEST_F(VoicePanelsTest, InOutAndVolThumbsSetTheirLevels) {
    card({"Mic"});
    Theme->SetRecordDevice(0);
    equalizer& panel = equ();
    // Puts the input chosen just above into use before its level is set through the IN thumb.
    panel.ChangeSource();
    const struct {
        int top;
        qint32 in, vol;
    } cases[] = {{33, 100, 95}, {91, 0, 0}};
    for (const auto& c : cases) {
        panel.MoveThumb(panel.in_tmb(), c.top);
        panel.MoveThumb(panel.vol_tmb(), c.top);
        // The level is in the low 16 bits; whatever stands above them is masked away.
        EXPECT_EQ(platform::RecordGetInput(0) & 0xFFFF, c.in) << c.top;
        EXPECT_EQ(panel.readVol(), c.vol) << c.top;
        // The setting keeps the thumb's top and not the level: 33 is stored where readVol gives
        // 95.
        EXPECT_EQ(Theme->VoiceVolume(), c.top);
    }
    dragTo(panel.out_tmb(), panel.out_tmb()->x(), -40);
    EXPECT_EQ(panel.out_tmb()->y(), 33) << "stops at the top of its track";
    EXPECT_EQ(UseVolumeMixer().VolumeCurrent(), 100);
    dragTo(panel.in_tmb(), panel.in_tmb()->x(), 400);
    EXPECT_EQ(panel.in_tmb()->y(), 91);
    // The input's level is 0 after the drag to the bottom, so placing the thumb from it must leave
    // the thumb at 91.
    panel.setRecordLevel();
    EXPECT_EQ(panel.in_tmb()->y(), 91) << "placed from the input's level";
}

TEST_F(VoicePanelsTest, SyncSetsTheOffsetWithinItsRange) {
    card({"Mic"});
    equalizer& panel = equ();
    const struct {
        int range, top;
        float offset;
    } cases[] = {{1, 33, 1}, {1, 91, -1}, {1, 62, 0}, {2, 33, 2}};
    // The offset is the range times the distance above the middle, 62, over the 29 pixels of half
    // the track: top 33 with range 2 gives 2 * 29 / 29 = 2, and top 91 with range 1 gives -1.
    for (const auto& c : cases) {
        Theme->SetRecordSynchro(qint16(c.range));
        panel.MoveThumb(panel.time_tmb(), c.top);
        EXPECT_FLOAT_EQ(VoiceOffset, c.offset) << c.range << " " << c.top;
    }
    // Moves only the thumb back to the middle. The offset of 2 from the last case is still in
    // force.
    form<MidiEq>().ZeroSync();
    EXPECT_EQ(panel.time_tmb()->y(), 62);
    EXPECT_FLOAT_EQ(VoiceOffset, 2) << "the offset stays until the thumb moves";
}

TEST_F(VoicePanelsTest, TheMeterRisesAtOnceAndFallsByStepsOf500) {
    card({"Mic"});
    equalizer& panel = equ();
    MidiEq& window = form<MidiEq>();
    const qint16 loud[] = {-32768, -32768}, quiet[] = {0, 0};
    // The length is in bytes: two 16-bit samples make 4.
    window.callBackWave(loud, 4);
    EXPECT_EQ(panel.met()->LitRows(), 0) << "nothing while the capture is closed";
    panel.SetMicro();
    ASSERT_TRUE(WaveInOpen);
    window.callBackWave(loud, 4);
    EXPECT_EQ(panel.met()->LitRows(), 63);
    // The two loud samples add up to 65536, and each quiet buffer takes 1000 off that sum. Of 63
    // rows this leaves 62, 61 and 60 after one, two and three buffers, by whole-number division by
    // 65000.
    for (int k = 1; k <= 3; ++k) {
        window.callBackWave(quiet, 4);
        EXPECT_EQ(panel.met()->LitRows(), (65536 - 1000 * k) * 63 / 65000) << k;
    }
    // Only 2 bytes are announced. Had they counted, the loud samples would have lifted the meter
    // to 63 again instead of leaving it at 60.
    window.callBackWave(loud, 2);
    EXPECT_EQ(panel.met()->LitRows(), (65536 - 3000) * 63 / 65000) << "a short buffer is ignored";
    // Amplitud takes the low byte first: 0x00 and 0x80 make 0x8000, which is -32768 as a signed
    // 16-bit number.
    EXPECT_EQ(equalizer::Amplitud(0x00, 0x80), -32768);
    EXPECT_EQ(equalizer::Amplitud(0xFF, 0x7F), 32767);
    panel.SetMicro();
    EXPECT_EQ(panel.met()->LitRows(), 0) << "cleared when the microphone goes off";
}

TEST_F(VoicePanelsTest, TheMicrophoneSwitchOpensTheCaptureAndLightsThePlayer) {
    card({"Mic"});
    Theme->SetRecordDevice(0);
    equalizer& panel = equ();
    // Empties the list of lamp changes made so far, so the next call returns only what the
    // microphone switch did.
    takeLamps();
    panel.SetMicro();
    EXPECT_TRUE(MicrophoneOn && WaveInOpen && panel.MicrophoneShownOn());
    EXPECT_FALSE(UseVolumeMixer().CurrentMute()) << "the monitor line heard";
    EXPECT_EQ(takeLamps(), (Lamps{{3, 1}}));
    // Set by hand, without a real recording: both the switch and the M key must then do nothing.
    IsRecording = true;
    panel.SetMicro();
    QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    QCoreApplication::sendEvent(&panel, &m);
    EXPECT_TRUE(MicrophoneOn && WaveInOpen) << "unchanged while recording";
    IsRecording = false;
    QCoreApplication::sendEvent(&panel, &m);
    EXPECT_FALSE(MicrophoneOn || WaveInOpen || panel.MicrophoneShownOn());
    EXPECT_TRUE(UseVolumeMixer().CurrentMute());
    // One entry only: the two attempts refused during the recording did not touch the lamp.
    EXPECT_EQ(takeLamps(), (Lamps{{3, 0}}));
    click(panel.mic());
    EXPECT_TRUE(MicrophoneOn);
}

// The player's microphone button, its M key and menu item, the karaoke and playlist windows' M.
TEST_F(VoicePanelsTest, ThePlayerAndTheKaraokeWindowSwitchTheMicrophone) {
    card({"Mic"});
    const std::function<void()> switches[] = {
        [] { form<Player>().FireButton(qint16(PlayerButton::SwitchMicrophone)); },
        [] { form<Player>().KeyDown('M', 0); },
        [] { form<MENUS>().mnuPlayer(13)->trigger(); },
        [] { form<Lyric>().Form_KeyDown('M', 0); },
        [] {
            QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
            QCoreApplication::sendEvent(&form<UserList>(), &m);
        },
    };
    // Each way in is pressed three times: on, refused while recording, off. The microphone is off
    // again at the end, as the next way in needs it.
    for (const auto& press : switches) {
        press();
        EXPECT_TRUE(MicrophoneOn);
        IsRecording = true;
        press();
        EXPECT_TRUE(MicrophoneOn) << "not while recording";
        IsRecording = false;
        press();
        EXPECT_FALSE(MicrophoneOn);
    }
}

// "rec mode" 1 records mono, anything else stereo; rates the settings do not offer give 22050.
TEST_F(VoicePanelsTest, TheCaptureFormatFollowsTheRecordingSettings) {
    const struct {
        qint16 mode;
        qint32 quality, rate;
        bool stereo;
    } cases[] = {{1, 44100, 44100, false}, {2, 11025, 11025, true}, {0, 12345, 22050, true}};
    // The last case takes both fallbacks at once: mode 0 is not 1 and so gives stereo, and the
    // rate 12345 becomes 22050.
    for (const auto& c : cases) {
        Theme->SetRecordMode(c.mode);
        Theme->SetRecordQuality(c.quality);
        EXPECT_EQ(SettingsCaptureFormat().rate, c.rate) << c.quality;
        EXPECT_EQ(SettingsCaptureFormat().stereo, c.stereo) << c.mode;
    }
}

TEST_F(VoicePanelsTest, ChangeCardChoosesTheLastMicrophone) {
    card({"Mic", "Line", "Front Mic"});
    Theme->SetRecordDevice(1);
    equalizer& panel = equ();
    // Two inputs have "Mic" in their names, numbers 0 and 2. The later one wins and replaces the
    // stored 1, and the other inputs are switched off.
    panel.ChangeCard();
    EXPECT_EQ(Theme->RecordDevice(), 2);
    EXPECT_TRUE(inputOn("Front Mic"));
    EXPECT_FALSE(inputOn("Mic") || inputOn("Line"));
    Theme->SetRecordDevice(1);
    // Unlike ChangeCard, this keeps the stored number: input 1 is Line, so Line goes on and Front
    // Mic off.
    panel.ChangeSource();
    EXPECT_TRUE(inputOn("Line"));
    EXPECT_FALSE(inputOn("Front Mic"));
}

// A loud 440 Hz tone, 16-bit stereo at 44.1 kHz.
bool WriteToneWav(const QString& path, double seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    // Two samples for every frame, one for each channel.
    std::vector<short> data(size_t(seconds * 44100) * 2);
    // i / 2 is a whole-number division, so both channels of a frame get the same sample. The peak
    // of 12000 is about 0.37 of full scale, well above the 0.1 that the tests count as loud.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = short(12000 * std::sin(2 * M_PI * 440.0 * double(i / 2) / 44100));
    // libsndfile's writef functions count frames and not samples, so the size is halved and the
    // result compared with frames.
    const auto frames = sf_count_t(data.size() / 2);
    const bool written = sf_writef_short(file, data.data(), frames) == frames;
    sf_close(file);
    return written;
}

// Waits until the song has played past `seconds`; false after a minute.
bool PlayedPast(double seconds) {
    // The wait sleeps in steps of 10 ms and handles no Qt events, so the song has to advance
    // without them. The limit keeps a song that has stopped from hanging the test.
    const QDeadlineTimer limit(60000);
    while (GetAudioPosition() <= seconds) {
        if (limit.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

// On the desktop's default sound device, a 4-second tone plays for 0.3 s.
void playToneOnTheDefaultDevice(const QTemporaryDir& dir) {
    // A failed ASSERT leaves only this function. Callers must ask HasFatalFailure() afterwards, or
    // they would go on without a playing song.
    ASSERT_TRUE(platform::audio::OpenOutput(platform::audio::OutputChoice::Default));
    ProbeFloatSamples();
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(WriteToneWav(tone, 4));
    ASSERT_TRUE(OpenName(tone, true));
    ASSERT_EQ(PlayState, StatePlaying);
    ASSERT_TRUE(PlayedPast(0.3));
}

// The card chosen in the preferences takes the song that plays: its sound arrives at the new
// card's device, and the song goes on from where it was.
TEST_F(VoicePanelsTest, ChangeCardTakesThePlayingSongToTheNewCard) {
    card({"Mic"});
    // Set up before the output is opened, which happens in playToneOnTheDefaultDevice.
    const PrivateSoundCards cards;
    ASSERT_TRUE(cards.valid());
    playToneOnTheDefaultDevice(dir_);
    if (HasFatalFailure()) return;
    const double before = GetAudioPosition();
    // Storing the card changes nothing by itself here; ChangeCard is what takes the song over to
    // it.
    Theme->SetAudioDevice(1);
    equ().ChangeCard();
    EXPECT_EQ(platform::audio::GetOutputReport().card, 1);
    EXPECT_GE(GetAudioPosition(), before) << "the song starts again on the new card";
    // Measured from the present position, so 0.4 s must really be played after the change.
    ASSERT_TRUE(PlayedPast(GetAudioPosition() + 0.4)) << "the song stopped";
    const std::vector<float> played = cards.read(1);
    // Counts single samples above 0.1 in either direction. Silence gives none, so the sum shows
    // that the tone itself reached card 1, not merely that the device was opened.
    const auto loud = std::count_if(played.begin(), played.end(), [](float v) { return std::abs(v) > 0.1f; });
    EXPECT_GT(loud, 44100 / 10) << "too little of the song arrived at the second card";
    // Together with the check against before, this holds the position within 2 seconds of where
    // the song stood.
    EXPECT_LT(GetAudioPosition(), before + 2) << "the song jumped ahead";
    StopSong();
}

// On a desktop whose sound goes through a server, a card that does not open is told once,
// however often it is asked for, and the song plays on where it was.
TEST_F(VoicePanelsTest, ACardThatDoesNotOpenIsToldOnceAndTheSongPlaysOn) {
    card({"Mic"});
    const ServerSoundCards cards(false);
    ASSERT_TRUE(cards.valid());
    playToneOnTheDefaultDevice(dir_);
    if (HasFatalFailure()) return;
    const double before = GetAudioPosition();
    Theme->SetAudioDevice(1);
    // The same card is asked for twice in a row, and only the first refusal may open a message
    // box.
    equ().ChangeCard();
    equ().ChangeCard();
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("ErrorOutputCard")).arg(1));
    // -1 stands for no particular card: the output is still the default one that the song began
    // on.
    EXPECT_EQ(platform::audio::GetOutputReport().card, -1);
    EXPECT_TRUE(PlayedPast(before + 0.3)) << "the song stopped";
    StopSong();
    const std::vector<float> played = cards.server();
    EXPECT_GT(std::count_if(played.begin(), played.end(), [](float v) { return std::abs(v) > 0.1f; }),
              44100 / 4);
}

// Neither name is that of a microphone, so ChangeCard finds nothing better, leaves the stored 1
// alone and switches that input, Aux, on.
TEST_F(VoicePanelsTest, ACardWithoutMicrophoneKeepsTheChosenInput) {
    card({"Line", "Aux"});
    Theme->SetRecordDevice(1);
    equ().ChangeCard();
    EXPECT_EQ(Theme->RecordDevice(), 1);
    EXPECT_TRUE(inputOn("Aux"));
}

TEST_F(VoicePanelsTest, EffectSwitchesAndLevelsAreSharedAndStored) {
    card({"Mic"});
    equalizer& voice = equ();
    canterel::advance& tone = advan();
    click(voice.efo(0));
    EXPECT_TRUE(VoiceEffectSlots[0].On);
    // Brings the tone page up to date with the switch just clicked on the voice page.
    tone.SetEffects();
    dragTo(tone.ef(1), 83 + 30, tone.ef(1)->y());
    // The setting holds a switch and a level for each of the four effects in turn: effect 1 is on
    // at 30, the others are off at 50.
    EXPECT_EQ(Theme->DspOut(), "1,30,0,50,0,50,0,50");
    // Effect 1 runs backwards, from 20 at level 0 to 0 at level 100, so level 30 gives 20 - 30 / 5
    // = 14.
    EXPECT_EQ(VoiceEffectSlots[0].Value, 14);
    const struct {
        int effect, left, level, value;
    } cases[] = {{1, 500, 100, 0}, {1, 0, 0, 20}, {4, 83 + 55, 55, 5}, {2, 83 + 41, 41, 20}};
    for (const auto& c : cases) {
        // The thumb of an effect that is off does not move, so it is switched on first. One that
        // is on must not be clicked, as that would switch it off. For effect 2, level 41 gives 20,
        // half of it rounded down.
        if (!VoiceEffectSlots[size_t(c.effect - 1)].On) click(tone.efo(c.effect));
        dragTo(tone.ef(c.effect), c.left, tone.ef(c.effect)->y());
        EXPECT_EQ(VoiceEffectSlots[size_t(c.effect - 1)].Level, c.level) << c.effect;
        EXPECT_EQ(VoiceEffectSlots[size_t(c.effect - 1)].Value, c.value) << c.effect;
    }
    EXPECT_EQ(Theme->DspOut(), "1,0,1,41,0,50,1,55");
    form<MidiEq>().co_button_Click();
    // Equal cache keys mean the same picture. The voice page counts its lamps from 0 and the tone
    // page from 1, so efo(3) here is effect 4, compared with effect 1, which is on too.
    EXPECT_TRUE(voice.efo(3)->pixmap().cacheKey() == voice.efo(0)->pixmap().cacheKey())
        << "the voice page shows the flanger switched on";
    click(voice.efo(1));
    EXPECT_FALSE(VoiceEffectSlots[1].On);
    EXPECT_EQ(Theme->DspOut(), "1,0,0,41,0,50,1,55");
}

TEST_F(VoicePanelsTest, AnEffectSwitchedOffNeitherMovesNorShowsItsTip) {
    card({"Mic"});
    canterel::advance& tone = advan();
    tone.SetEffects();
    const int left = tone.ef(2)->x();
    mouse(tone.ef(2), QEvent::MouseButtonPress, QPointF(8, 4));
    mouse(tone.ef(2), QEvent::MouseMove, QPointF(30, 4));
    EXPECT_EQ(tone.ef(2)->x(), left);
    EXPECT_TRUE(tone.TIPP()->isHidden());
    // Ends the first press before the effect is switched on, so the next press begins afresh.
    mouse(tone.ef(2), QEvent::MouseButtonRelease, QPointF(30, 4));
    click(tone.efo(2));
    mouse(tone.ef(2), QEvent::MouseButtonPress, QPointF(8, 4), Qt::RightButton);
    EXPECT_FALSE(tone.TIPP()->isHidden()) << "any button shows the level";
    EXPECT_EQ(tone.par()->text(), "50");
    // At level 50 the thumb's left is 83 + 50 = 133, which puts the tip at (129, 47).
    EXPECT_EQ(tone.TIPP()->pos(), QPoint(left - 4, 65 - 18));
    mouse(tone.ef(2), QEvent::MouseButtonRelease, QPointF(8, 4), Qt::RightButton);
    EXPECT_TRUE(tone.TIPP()->isHidden());
}

TEST_F(VoicePanelsTest, BassAndTrebleSetTheSongsEqualiser) {
    card({"Mic"}); // no tone controls on this card
    // The audio song brings its own equaliser effects, read below through BassEqFx and TrebleEqFx,
    // so the thumbs work although the card has no tone controls.
    ASSERT_TRUE(OpenName(song("a.wav"), true));
    canterel::advance& tone = advan();
    const struct {
        int top;
        float gain;
        qint32 level;
    } cases[] = {{30, 15, 100}, {59, 0, 50}, {88, -15, 0}};
    // The middle of the track, 59, is gain 0 and level 50. The 29 pixels to either end are worth
    // 15 in gain and 50 in level, so top 30 gives 15 and 100.
    for (const auto& c : cases) {
        dragTo(tone.bass_tmb(), tone.bass_tmb()->x(), c.top);
        dragTo(tone.treble_tmb(), tone.treble_tmb()->x(), c.top);
        audio::EffectParameters bass, treble;
        ASSERT_TRUE(audio::GetEffectParameters(BassEqFx, bass));
        ASSERT_TRUE(audio::GetEffectParameters(TrebleEqFx, treble));
        EXPECT_EQ(std::get<audio::ParamEqParameters>(bass).gain, c.gain) << c.top;
        EXPECT_EQ(std::get<audio::ParamEqParameters>(bass).center, 125);
        EXPECT_EQ(std::get<audio::ParamEqParameters>(treble).gain, c.gain) << c.top;
        EXPECT_EQ(std::get<audio::ParamEqParameters>(treble).center, 10000);
        EXPECT_EQ(Theme->CustomBass(), c.level);
        EXPECT_EQ(Theme->CustomTreble(), c.level);
    }
}

TEST_F(VoicePanelsTest, OnMidiSongsBassMovesTheCardsToneOnlyWhereItHasOne) {
    for (const bool tone : {false, true}) {
        card({"Mic"}, tone);
        open(write("song.mid", midi::test::SongBuilder(768).note(0, 768, 60).end(768).bytes()));
        canterel::advance& panel = advan();
        Theme->SetCustomBass(50);
        dragTo(panel.bass_tmb(), panel.bass_tmb()->x(), 30);
        // Without a tone control the thumb returns to 59, the place of the stored 50, and the
        // setting does not change.
        EXPECT_EQ(panel.bass_tmb()->y(), tone ? 30 : 59) << tone;
        EXPECT_EQ(Theme->CustomBass(), tone ? 100 : 50);
        if (tone) {
            EXPECT_EQ(UseVolumeMixer().VolumeLevelBass(), 100);
        }
        // Undoes the pass so that card() can run again: playback stops, the window goes, then the
        // mixer, and the backend it was made under goes last.
        ResetPlayback();
        unload<MidiEq>();
        VolumeMixer.reset();
        scope_.reset();
    }
}

TEST_F(VoicePanelsTest, BalanceReportsItsPlaceAndShowsTheDeviation) {
    card({"Mic"});
    canterel::advance& tone = advan();
    QSignalSpy raised(&tone, &canterel::advance::BalanceChanged);
    const struct {
        int left;
        double value;
        const char* label;
        int red;
    } cases[] = {{100, 0, "10", 255}, {251, 5000, "5", 128}, {267, 10000, "0", 0}, {400, 20000, "10", 255}};
    // 267 is the middle, 10000. The 16 pixels from there to 251 take off 5000, and drags past the
    // ends give 0 and 20000. The label is the distance from the middle in thousands, and red grows
    // with it: half way is 128 of 255.
    for (const auto& c : cases) {
        dragTo(tone.balance_tmb(), c.left, 120);
        ASSERT_FALSE(raised.isEmpty());
        // One drag may raise the signal more than once; the last value is the one that belongs to
        // the thumb's final place.
        EXPECT_DOUBLE_EQ(raised.takeLast().at(0).toDouble(), c.value) << c.left;
        EXPECT_EQ(tone.v_lab()->text(), c.label);
        EXPECT_EQ(tone.bbg()->palette().color(QPalette::Window), QColor(c.red, 0, 0));
    }
    raised.clear();
    // Puts the thumb and the label back without raising BalanceChanged, so a caller gets no new
    // value from it.
    tone.ResetBalance();
    EXPECT_EQ(tone.balance_tmb()->x(), 267);
    EXPECT_EQ(tone.v_lab()->text(), "0");
    EXPECT_TRUE(raised.isEmpty());
}

// VOL, SYNC and the effect switches and levels reach a voice that plays at once; the echo too.
TEST_F(VoicePanelsTest, WhileTheVoicePlaysThePanelsChangeItAtOnce) {
    card({"Mic"});
    Theme->SetVoiceDirectory(dir_.filePath(QStringLiteral("voice")));
    ASSERT_TRUE(QDir().mkpath(Theme->VoiceDirectory()));
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav"), 20), false));
    // The voice recording has the same file name as the song, but lies in the voice directory.
    ASSERT_TRUE(WriteSilentWav(Theme->VoiceDirectory() + QStringLiteral("/song.wav"), 20, 1));
    StartVoice();
    ASSERT_TRUE(VoicePlaying);
    equalizer& voice = equ();
    voice.MoveThumb(voice.vol_tmb(), 33);
    int frequency = 0, volume = 0, pan = 0;
    ASSERT_TRUE(audio::GetChannelAttributes(VoiceStream, frequency, volume, pan));
    EXPECT_EQ(volume, 95);
    // The top of the SYNC track is an offset of 1 second, and the playing voice is moved there at
    // once.
    voice.MoveThumb(voice.time_tmb(), 33);
    EXPECT_NEAR(audio::BytesToSeconds(VoiceStream, audio::ChannelPosition(VoiceStream)), 1.0, 0.001);
    // Slots are numbered from 1 and the handles from 0. EXPECT is used because ASSERT cannot stand
    // in a function that returns a value.
    const auto parameters = [](int slot) {
        audio::EffectParameters now;
        EXPECT_TRUE(audio::GetEffectParameters(VoiceFxHandles[size_t(slot - 1)], now));
        return now;
    };
    // Read before any effect is switched on. Both helpers below take these parameters as their
    // starting point, so the comparisons cover the whole set.
    const audio::EffectParameters neutral = parameters(1);
    click(voice.efo(0));
    EXPECT_EQ(parameters(1), ActiveVoiceEffect(1, VoiceEffectValue(1, 50), neutral));
    click(voice.efo(0));
    EXPECT_EQ(parameters(1), NeutralVoiceEffect(1, neutral));
    canterel::advance& tone = advan();
    tone.SetEffects();
    click(tone.efo(2));
    dragTo(tone.ef(2), 83 + 20, tone.ef(2)->y());
    // Effect 2's value is half its level, so level 20 must arrive as 10.
    EXPECT_EQ(parameters(2), ActiveVoiceEffect(2, 10, parameters(2))) << "echo at level 20";
    StopVoice();
}

TEST_F(VoicePanelsTest, TheVocalRemoverActsOnlyOnAStereoAudioSong) {
    card({"Mic"});
    equalizer& panel = equ();
    const QPixmap unlit = panel.remver()->pixmap();
    // No song is open yet, so the click must change neither VocalCut nor the lamp.
    click(panel.remver());
    EXPECT_FALSE(VocalCut);
    EXPECT_EQ(panel.remver()->pixmap().cacheKey(), unlit.cacheKey());
    ASSERT_TRUE(OpenName(song("a.wav"), true));
    click(panel.remver());
    EXPECT_TRUE(VocalCut);
    EXPECT_NE(panel.remver()->pixmap().cacheKey(), unlit.cacheKey());
    click(panel.remver());
    EXPECT_FALSE(VocalCut);
    // Switched on once more, so that ResetRemover has a lit lamp to put out.
    click(panel.remver());
    form<MidiEq>().ResetRemover();
    EXPECT_EQ(panel.remver()->pixmap().cacheKey(), unlit.cacheKey());
}

} // namespace
} // namespace canterel::test
