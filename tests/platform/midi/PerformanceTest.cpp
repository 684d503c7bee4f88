// The synthesizer in the mixer: song time from the frames heard, tempo, stop, chase on play,
// the channel rules, and messages read back from the synthesizer.
#include "AudioMeasures.h"
#include "SongBuilder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/midi/Performance.h"
#include "platform/midi/SongPresets.h"
#include "platform/midi/SoundFont.h"
#include "support/ReadCalls.h"
#include "support/PrivateSoundCards.h"

#include <gtest/gtest.h>
#include <thread>

namespace canterel::platform::midi {
namespace {

using test::PeakDb;
using test::PitchHz;
using test::Semitones;
using Fixed = ChannelRules::Fixed;
constexpr int Rate = audio::OutputRate;
constexpr int Flute = 73;
constexpr int Trumpet = 56;

// The output is opened in manual mode, so the tests pull the sound themselves with advance() and
// song time does not depend on the clock. Sound from successive calls lies end to end in heard_,
// so a frame's index there divided by Rate is the seconds rendered since the test began.
class PerformanceTest : public ::testing::Test {
protected:
    // The output is opened before the performance is added to it as a render source, and an id of
    // 0 means it was not taken. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(audio::OpenOutput(audio::OutputChoice::Manual));
        QString error;
        performance_ = Performance::Create({FindSoundFont(), false}, error);
        ASSERT_TRUE(performance_) << error.toStdString();
        ASSERT_NE(audio::AddRenderSource(performance_), 0u);
    }
    // TearDown runs before the fixture's members are destroyed, so the output is closed while
    // performance_ is still held.
    void TearDown() override { audio::CloseOutput(); }

    // Renders `seconds` more of the mix, appended to heard_.
    void advance(double seconds) {
        // The cast drops a part frame, so a time that is not a whole number of frames comes out
        // slightly short.
        const auto frames = static_cast<int>(seconds * Rate);
        // The old size is where the new sound begins. The buffer is resized before data() is
        // taken, because growing it may move it; each frame takes two floats, left and right.
        const size_t at = heard_.size();
        heard_.resize(at + 2 * static_cast<size_t>(frames));
        audio::AdvanceOutput(frames, heard_.data() + at);
    }
    // Two floats make a frame. Tests note this count before advancing, to know where the next
    // stretch of sound begins.
    size_t framesHeard() const { return heard_.size() / 2; }

    std::shared_ptr<Performance> performance_;
    std::vector<float> heard_;
};

// One note spans the whole song and no tempo event is given, so the expected ticks follow from the
// default 120 bpm: 480 ticks a beat and two beats a second.
TEST_F(PerformanceTest, PositionIsTheTickOfTheFramesRenderedAtAnyTempo) {
    ASSERT_TRUE(performance_->load(test::SongBuilder(480).note(0, 9600, 60).end(9600).bytes()));
    EXPECT_EQ(performance_->lengthTicks(), 9600u);
    EXPECT_EQ(performance_->division(), 480);
    performance_->play(0);
    advance(1.0);
    EXPECT_EQ(performance_->position(), 960u); // 120 bpm: 960 ticks a second
    EXPECT_NEAR(performance_->songSeconds(), 1.0, 1e-9);
    performance_->setTempoFactor(2.0);
    advance(1.0);
    // The new factor counts only for frames rendered after it: one second at 960 ticks, then one
    // at 1920, gives 2880. Applying it to the whole time since play would give 3840.
    EXPECT_EQ(performance_->position(), 960u + 1920u);
    performance_->stop();
    advance(1.0);
    EXPECT_EQ(performance_->position(), 2880u) << "stop keeps the position";
    performance_->play(4800);
    EXPECT_EQ(performance_->position(), 4800u) << "before any frame is rendered";
    advance(0.5);
    // The factor of 2 outlasts stop and play: half a second at 1920 ticks a second is 960 ticks
    // past the new start.
    EXPECT_EQ(performance_->position(), 4800u + 960u);
}

TEST_F(PerformanceTest, PositionLeavesOutTheFramesNotYetHeard) {
    ASSERT_TRUE(performance_->load(test::SongBuilder(480).note(0, 9600, 60).end(9600).bytes()));
    performance_->setOutputLatency(0.25);
    // Tick 960 is one second into the song at 120 bpm, so the expected song times below all start
    // from 1.0.
    performance_->play(960);
    advance(0.1);
    EXPECT_EQ(performance_->position(), 960u) << "nothing heard yet: the start of play";
    advance(0.9);
    // One second has been rendered in all, of which the last 0.25 is still unheard: 1.0 + 1.0 -
    // 0.25 = 1.75.
    EXPECT_NEAR(performance_->songSeconds(), 1.75, 1e-9);
    performance_->setTempoFactor(2.0);
    advance(1.0);
    // The start, one second at normal tempo and one at double tempo make 4.0. The unheard 0.25
    // seconds were rendered at double tempo, so they hold 0.5 seconds of song, which leaves 3.5.
    EXPECT_NEAR(performance_->songSeconds(), 1.0 + 1.0 + 2.0 - 0.5, 1e-9);
    performance_->stop();
    // Once stopped, the position counts the frames still waiting to be heard as well, so it moves
    // from 3.5 to the full 4.0.
    EXPECT_NEAR(performance_->songSeconds(), 4.0, 1e-9) << "the frames made still sound";
}

TEST_F(PerformanceTest, StopMidNoteFallsSilentWithinHalfASecond) {
    // The pedal is down from the first tick, and a sustained note goes on after a plain note-off.
    // Stop therefore has to do more than release the key for this test to pass.
    ASSERT_TRUE(performance_->load(test::SongBuilder()
                                       .channel(0, {0xB0, ControllerSustain, 127})
                                       .note(0, 19200, 60)
                                       .end(19200)
                                       .bytes()));
    performance_->play(0);
    advance(1.0);
    EXPECT_GT(PeakDb(heard_, Rate / 2, Rate), -50) << "the note sounds";
    performance_->stop();
    const size_t stopped = framesHeard();
    advance(1.0);
    // The first half second after stop is left out, as the sound may die away there; what follows
    // must be below -60 dBFS.
    EXPECT_LT(PeakDb(heard_, stopped + Rate / 2, framesHeard()), -60);
}

TEST_F(PerformanceTest, PlayChasesProgramsAndControllersInForceAtTheTick) {
    ASSERT_TRUE(performance_->load(test::SongBuilder()
                                       .channel(0, {0xC0, 10})
                                       .channel(0, {0xB0, 7, 80})
                                       .channel(1920, {0xC0, 20})
                                       .channel(1920, {0xB0, 7, 50})
                                       .note(0, 3840, 60)
                                       .end(3840)
                                       .bytes()));
    struct Case {
        std::uint32_t tick;
        int program, volume;
    };
    // The last case goes back to before the changes at tick 1920. Play must then restore program
    // 10 and volume 80 from the song's start rather than keep the 20 and 50 of the case before.
    for (const Case c : {Case{1000, 10, 80}, Case{3000, 20, 50}, Case{500, 10, 80}}) {
        SCOPED_TRACE(c.tick);
        performance_->play(c.tick);
        // These are read before a frame is rendered, so play itself must have sent the values in
        // force. The same checks after advance() show that rendering leaves them alone.
        EXPECT_EQ(performance_->program(0), c.program);
        EXPECT_EQ(performance_->controller(0, ControllerVolume), c.volume);
        advance(0.1);
        EXPECT_EQ(performance_->program(0), c.program);
        EXPECT_EQ(performance_->controller(0, ControllerVolume), c.volume);
    }
    performance_->fix(0, Fixed::Program, 30);
    performance_->fix(0, Fixed::Volume, 128);
    performance_->play(1000);
    EXPECT_EQ(performance_->program(0), 30) << "the caller's instrument wins";
    EXPECT_EQ(performance_->controller(0, ControllerVolume), 127) << "128 is sent as 127";
    // Rendering over the song's own program and volume changes shows that fixed values hold
    // against messages met while playing, not only against those chased at play.
    advance(1.5); // past the song's changes at tick 1920
    EXPECT_EQ(performance_->program(0), 30);
    EXPECT_EQ(performance_->controller(0, ControllerVolume), 127);
}

TEST_F(PerformanceTest, SilencedChannelStaysSilentWhenTheSongRaisesItsVolume) {
    ASSERT_TRUE(performance_->load(test::SongBuilder()
                                       .channel(0, {0xB0, 7, 0})
                                       .channel(480, {0xB0, 7, 127})
                                       .note(480, 3840, 60)
                                       .note(480, 3840, 64, 1)
                                       .end(3840)
                                       .bytes()));
    // Channel 0 has its volume raised to 127 by the song just as its note starts, while channel 1
    // has no volume message at all. Silence needs the fixed 0 to be sent unasked on the one and to
    // replace the song's value on the other.
    performance_->fix(0, Fixed::Volume, 0);
    performance_->fix(1, Fixed::Volume, 0);
    performance_->play(0);
    advance(2.0);
    EXPECT_LT(PeakDb(heard_, 0, framesHeard()), -60);
}

TEST_F(PerformanceTest, TranspositionMovesNotesAndReleasesThemAtTheirOwnKey) {
    ASSERT_TRUE(performance_->load(test::SongBuilder()
                                       .channel(0, {0xC0, Flute})
                                       .note(0, 960, 69)
                                       .note(1920, 2880, 69)
                                       .end(3840)
                                       .bytes()));
    performance_->play(0);
    advance(0.5);
    // The measurement starts a quarter second in, past the note's attack. Key 69 is A at 440 Hz,
    // and 0.2 semitones allows about 5 Hz either way.
    const double a4 = PitchHz(heard_, Rate / 4, 4096, Rate);
    EXPECT_NEAR(Semitones(a4, 440.0), 0, 0.2) << a4 << " Hz";
    // The sounding note went out as key 69. If its note-off were moved by the new transposition it
    // would go out as key 74, and key 69 would never be released.
    performance_->setTransposition(0, 5); // while the note sounds
    // This brings the time rendered to two seconds, past the first note's end; the voice count is
    // read before the second note is rendered.
    advance(1.5);
    EXPECT_EQ(performance_->activeVoices(), 0) << "the note-off found the note-on's key";
    const size_t second = framesHeard();
    advance(0.5);
    const double moved = PitchHz(heard_, second + Rate / 4, 4096, Rate);
    // The second note is also key 69 in the song but starts after the change, so it must sound as
    // key 74, about 587 Hz.
    EXPECT_NEAR(Semitones(moved, 440.0), 5, 0.2) << moved << " Hz";
}

// A synthesizer made ahead on a thread of its own is the one the next Create with its settings
// gives, and it sounds as one made on the spot; the song it was made for has its instruments'
// samples read there, so that its load reads nothing. It is made once a program.
TEST_F(PerformanceTest, ASynthesizerMadeAheadIsTakenByTheNextCreateAndSounds) {
    const SynthSettings settings{FindSoundFont(), false};
    const QByteArray song = test::SongBuilder(480)
                                .channel(0, {0xB0, ControllerBank, 8})
                                .channel(0, {0xC0, Trumpet})
                                .note(0, 960, 60)
                                .end(960)
                                .bytes();
    // Written by the callback on the other thread and read here only after Create has returned.
    // The callback also holds `song` by reference, so both must outlive the preparation.
    std::thread::id askedOn;
    Performance::Prepare(settings, [&] {
        askedOn = std::this_thread::get_id();
        return SongPresets(readSmf(song).file->mergedEvents());
    });
    QString error;
    const std::shared_ptr<Performance> ahead = Performance::Create(settings, error);
    ASSERT_TRUE(ahead) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_NE(askedOn, std::this_thread::get_id());
    ASSERT_NE(audio::AddRenderSource(ahead), 0u);
    // Asking for the count may itself add to it, so it is asked twice in a row to learn that cost.
    // If one asking costs 1, `before - counting` is 1, and the difference across the load must be
    // 1 as well.
    const qint64 counting = canterel::test::ThreadReadCalls();
    const qint64 before = canterel::test::ThreadReadCalls();
    ASSERT_TRUE(ahead->load(song));
    EXPECT_EQ(canterel::test::ThreadReadCalls() - before, before - counting) << "samples read at the load";
    ahead->play(0);
    // The fixture's own performance is in the mix too, but no song was loaded into it here, so the
    // sound heard comes from `ahead`.
    advance(0.5);
    EXPECT_GT(PeakDb(heard_, 0, framesHeard()), -50) << "the note sounds";
    Performance::Prepare(settings);
    const std::shared_ptr<Performance> later = Performance::Create(settings, error);
    ASSERT_TRUE(later);
    EXPECT_NE(later, ahead) << "a second one is made on the spot";
}

// The SoundFont's instrument list is read in large pieces: the synthesizer library's own reader
// made some 150 reads of it, and as many more system calls for its place.
TEST_F(PerformanceTest, TheSoundFontIsReadInLargePieces) {
    const qint64 counting = canterel::test::ThreadReadCalls();
    const qint64 before = canterel::test::ThreadReadCalls();
    QString error;
    const std::shared_ptr<Performance> made = Performance::Create({FindSoundFont(), false}, error);
    ASSERT_TRUE(made) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The difference across Create, less the cost of asking for the count once, leaves the reads
    // of this thread alone.
    EXPECT_LT(canterel::test::ThreadReadCalls() - before - (before - counting), 20);
}

// A song already read plays as its one-track copy does: the same ticks, tempo and programs.
TEST_F(PerformanceTest, AReadSongPlaysAsItsOneTrackCopy) {
    // Builds an event from its status byte and data. For a meta event the second byte is the type
    // and no length follows, so the 0x03 in the tempo event below is the top byte of 0x03D090, not
    // a count of three.
    const auto event = [](std::uint32_t tick, int track, std::initializer_list<int> bytes) {
        SmfEvent e;
        e.tick = tick;
        e.track = track;
        auto it = bytes.begin();
        e.status = static_cast<std::uint8_t>(*it++);
        if (e.status == 0xFF) e.metaType = static_cast<std::uint8_t>(*it++);
        for (; it != bytes.end(); ++it)
            e.data.append(static_cast<char>(*it));
        return e;
    };
    // The tempo stands in one track and the notes in the other, so the right timing needs the
    // tracks merged by tick. The end at 3840 is in the tempo track, later than the end of the note
    // track at 2880, and sets the song's length.
    SmfFile song;
    song.format = 1;
    song.declaredTracks = 2;
    song.division = 480;
    song.tracks = {{event(960, 0, {0xFF, MetaTempo, 0x03, 0xD0, 0x90}), // 250000 us: 240 bpm
                    event(3840, 0, {0xFF, MetaEndOfTrack})},
                   {event(0, 1, {0xC0, Flute}), event(0, 1, {0x90, 69, 100}),
                    event(1920, 1, {0xC0, Trumpet}), event(2880, 1, {0x80, 69, 0}),
                    event(2880, 1, {0xFF, MetaEndOfTrack})}};
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "read" : "copy");
        ASSERT_TRUE(read ? performance_->load(song) : performance_->load(writeSmfFormat0(song)));
        EXPECT_EQ(performance_->division(), 480);
        EXPECT_EQ(performance_->lengthTicks(), 3840u);
        performance_->play(0);
        EXPECT_EQ(performance_->program(0), Flute);
        advance(1.75); // 960 ticks in the first second at 120 bpm, then 1920 a second
        EXPECT_EQ(performance_->position(), 960u + 1440u);
        EXPECT_EQ(performance_->program(0), Trumpet);
        // Playing is ended before the next pass loads its song into the same performance.
        performance_->stop();
    }
}

// The SoundFont's samples are read preset by preset: a song's load reads those its instruments
// need, so that rendering it (on the device's thread) reads nothing from the disk, even while the
// synthesizer is just made; and every instrument sounds, the ones it changes to midway too.
TEST_F(PerformanceTest, RenderingASongReadsNoFileAndEveryInstrumentSounds) {
    // The three notes start at ticks 0, 960 and 1920, each after its own program change. The bank
    // is chosen before the second program change, since a bank select takes effect with the
    // program change that follows it.
    ASSERT_TRUE(performance_->load(test::SongBuilder()
                                       .channel(0, {0xC0, Flute})
                                       .note(0, 480, 69)
                                       .channel(960, {0xB0, ControllerBank, 8})
                                       .channel(960, {0xC0, Trumpet})
                                       .note(960, 1440, 69)
                                       .channel(1920, {0xC9, 16})
                                       .note(1920, 2400, 38, DrumChannel)
                                       .end(2880)
                                       .bytes()));
    performance_->play(0);
    const qint64 counting = canterel::test::ThreadReadCalls();
    const qint64 before = canterel::test::ThreadReadCalls();
    // A negative count ends the test here, before the comparison below is made.
    ASSERT_GE(counting, 0);
    advance(3.0);
    EXPECT_EQ(canterel::test::ThreadReadCalls() - before, before - counting) << "samples read while rendering";
    // No sound was rendered before play, so these are both seconds of the song and places in
    // heard_. Each check covers the half second from a note's start.
    for (double second : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(second);
        const auto at = static_cast<size_t>(second * Rate);
        EXPECT_GT(PeakDb(heard_, at, at + Rate / 2), -40) << "the instrument sounds";
    }
}

// The expected list is each program crossed with each bank, whichever channel chose it, sorted and
// without repeats. Program 0 and banks 0 and 128 are always in it: with programs 25 and 40 that
// makes 3 x 2 = 6 presets, and choosing bank 8 with program 20 makes 2 x 3 = 6.
TEST(SongPresets, EveryProgramInEveryBankTheSongSelectsWithTheDefaults) {
    using Presets = std::vector<PresetNumber>;
    // Builds channel messages only: every byte after the status goes into the data, with no meta
    // type taken out.
    const auto event = [](std::initializer_list<int> bytes) {
        SmfEvent e;
        auto it = bytes.begin();
        e.status = static_cast<std::uint8_t>(*it++);
        for (; it != bytes.end(); ++it)
            e.data.append(static_cast<char>(*it));
        return e;
    };
    struct Case {
        const char* what;
        std::vector<SmfEvent> events;
        Presets presets;
    };
    const Case cases[] = {
        {"no event: the defaults", {}, {{0, 0}, {128, 0}}},
        {"notes and other controllers choose nothing",
         {event({0x90, 60, 100}), event({0xB0, 7, 100}), event({0xB0, 32, 5})},
         {{0, 0}, {128, 0}}},
        {"programs on any channel, in both banks",
         {event({0xC3, 40}), event({0xC9, 25}), event({0xC0, 40})},
         {{0, 0}, {0, 25}, {0, 40}, {128, 0}, {128, 25}, {128, 40}}},
        {"a bank chosen adds its own",
         {event({0xB1, 0, 8}), event({0xC1, 20})},
         {{0, 0}, {0, 20}, {8, 0}, {8, 20}, {128, 0}, {128, 20}}},
        {"values keep to seven bits", {event({0xC0, 0xFF})}, {{0, 0}, {0, 127}, {128, 0}, {128, 127}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SongPresets(c.events), c.presets) << c.what;
}

TEST(ChannelRules, NotesOutsideTheKeyboardAreDroppedWithTheirNoteOff) {
    ChannelRules rules;
    rules.setTransposition(2, 10);
    MidiMessage on{0x92, 125, 100}, off{0x82, 125, 0};
    // 125 + 10 is 135, above the highest key of 127, so apply() returns false and the message is
    // not to be sent.
    EXPECT_FALSE(rules.apply(on));
    rules.setTransposition(2, 0);
    // With the transposition back at 0 the key would fit again, so the refusal must come from
    // remembering the dropped note-on and not from the range.
    EXPECT_FALSE(rules.apply(off)) << "its note-on never sounded";
    MidiMessage again{0x92, 125, 100};
    EXPECT_TRUE(rules.apply(again));
    EXPECT_EQ(again.data1, 125);
    EXPECT_EQ(MidiMessage::controller(0, 7, 128).data2, 127);
}

TEST(SoundFont, TheEnvironmentChoosesOrDeniesIt) {
    {
        const QByteArray none("/nonexistent/none.sf2");
        // The inner braces put an end to this setting before the next one is made, so the two do
        // not overlap.
        const canterel::test::ScopedEnv denied("CANTEREL_SOUNDFONT", &none);
        EXPECT_EQ(FindSoundFont(), QString());
        QString error;
        // With no SoundFont, Create still gives a performance and reports the reason in `error`. A
        // caller must therefore not take a non-null result to mean that there is sound.
        const auto silent = Performance::Create({FindSoundFont(), false}, error);
        ASSERT_TRUE(silent) << "it still keeps a song's time";
        EXPECT_FALSE(error.isEmpty());
    }
    const canterel::test::ScopedEnv unset("CANTEREL_SOUNDFONT", nullptr);
    EXPECT_FALSE(FindSoundFont().isEmpty()) << "timgm6mb-soundfont is installed with the tools";
}

} // namespace
} // namespace canterel::platform::midi
