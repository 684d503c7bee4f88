// canterel-tool midi: a rendered song sounds the file's notes, moved by --key and shortened by
// --tempo; --info prints the information window's texts.
#include "platform/midi/SmfFile.h"
#include "ToolRun.h"
#include "support/TestData.h"
#include "support/PrivateSoundCards.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <sndfile.h>
#include <vector>

namespace {

namespace midi = canterel::platform::midi;
// A failed run gives a null string, so the callers' checks for printed text fail too. What the
// tool wrote to stderr is dropped.
QString runRender(const QStringList& arguments) {
    const canterel::test::ToolRun result = canterel::test::RunTool(arguments);
    return result.exitCode == 0 ? result.out : QString();
}

struct Wav {
    int rate = 0;
    std::vector<float> left;
};

// A file that cannot be opened gives rate 0 and no samples. Callers check the rate before they
// measure, as strength() divides by it.
Wav readWav(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    Wav wav;
    if (!file) return wav;
    // libsndfile hands out frames interleaved, one sample per channel, so the buffer holds frames
    // times channels and the left channel is each channels-th sample from 0.
    std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    wav.rate = info.samplerate;
    for (sf_count_t i = 0; i < info.frames; ++i)
        wav.left.push_back(frames[static_cast<size_t>(i) * info.channels]);
    return wav;
}

// The strength of one frequency in a stretch of samples (Goertzel), with a Hann window.
double strength(const Wav& wav, size_t from, size_t count, double hz) {
    // The angle the tone turns through from one sample to the next, in radians.
    const double w = 2 * M_PI * hz / wav.rate;
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < count; ++i) {
        // The window falls to 0 at both ends, so cutting the stretch out of a sounding note
        // spreads less of it onto the neighbouring semitones. count must be above 1, and from +
        // count within the samples.
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / (count - 1));
        const double s = wav.left[from + i] * hann + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The magnitude follows from the last two states alone. It grows with count and is not scaled,
    // so only stretches of equal length compare.
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2);
}

// MIDI note 69 is A at 440 Hz and 12 semitones double the frequency: 81 gives 880 Hz.
double noteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The whole-semitone shift (-4 ... 4) at which the notes sound loudest in the stretch.
int bestShift(const Wav& wav, double fromSeconds, double seconds, const std::set<int>& notes) {
    const auto from = static_cast<size_t>(fromSeconds * wav.rate);
    const auto count = static_cast<size_t>(seconds * wav.rate);
    int best = 0;
    // Strengths are never negative, so -1 lets the first shift win at once, and a tie keeps the
    // lower shift. A silent stretch scores 0 throughout and gives -4, which is neither of the keys
    // tested.
    double bestScore = -1;
    for (int shift = -4; shift <= 4; ++shift) {
        double score = 0;
        for (int note : notes)
            score += strength(wav, from, count, noteHz(note + shift));
        if (score > bestScore) {
            bestScore = score;
            best = shift;
        }
    }
    return best;
}

// The notes of the file's melodic channels that sound from `from` to `to` seconds.
std::set<int> notesSounding(const midi::SmfFile& song, double from, double to) {
    // Note-offs are not looked at: a note counts when it starts no earlier than half a second
    // before `from` and no later than `to`. For 2.0 to 2.3 that is 1.5 to 2.3 s, which takes in
    // the chord at 1.92 s. Channel 9, counted from 0, is the drums, whose note numbers choose
    // instruments and not pitches.
    const midi::TempoMap map = song.tempoMap();
    std::set<int> notes;
    for (const midi::SmfEvent& e : song.mergedEvents())
        if (e.isNoteOn() && (e.status & 0x0F) != 9 && map.secondsAt(e.tick) <= to &&
            map.secondsAt(e.tick) >= from - 0.5)
            notes.insert(static_cast<quint8>(e.data[0]));
    return notes;
}

class MidiRenderTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        twinkle_ = canterel::test::testData(QStringLiteral("kar/twinkle.kar"));
    }
    QTemporaryDir dir_;
    QString twinkle_;
};

TEST_F(MidiRenderTool, TheTuneSoundsItsNotesAndTheKeyMovesThem) {
    CANTEREL_REQUIRE_TESTDATA(twinkle_);
    const auto song = midi::readSmfFile(twinkle_).file;
    ASSERT_TRUE(song);
    // The first chord of the tune comes in at 1.92 s, after four drum beats.
    const std::set<int> notes = notesSounding(*song, 2.0, 2.3);
    ASSERT_FALSE(notes.empty());
    // Key 0 is the control: it shows that the measurement finds the file's own notes before key 2
    // has to move them.
    for (int key : {0, 2}) {
        SCOPED_TRACE(key);
        const QString out = dir_.filePath(QStringLiteral("twinkle%1.wav").arg(key));
        const QString printed = runRender({"midi", twinkle_, "--render", out, "--seconds", "3", "--key",
                                     QString::number(key)});
        EXPECT_TRUE(printed.contains(QStringLiteral("semitones: %1\n").arg(key))) << printed.toStdString();
        const Wav wav = readWav(out);
        ASSERT_EQ(wav.rate, 44100);
        // The stretch measured ends at 2.3 s. A shorter rendering would make strength() read past
        // the end of the samples.
        ASSERT_GE(wav.left.size(), size_t(3 * 44100));
        EXPECT_EQ(bestShift(wav, 2.0, 0.3, notes), key);
    }
}

TEST_F(MidiRenderTool, TwiceTheTempoHalvesTheLength) {
    const QString file = canterel::test::testData(QStringLiteral("midi/test.mid"));
    CANTEREL_REQUIRE_TESTDATA(file);
    std::vector<size_t> frames;
    for (const char* tempo : {"100", "200"}) {
        const QString out = dir_.filePath(QStringLiteral("test%1.wav").arg(tempo));
        const QString printed = runRender({"midi", file, "--render", out, "--tempo", tempo});
        EXPECT_TRUE(printed.contains(QStringLiteral("tempo factor: %1\n")
                                         .arg(QString::number(std::atof(tempo) / 100, 'f', 3))))
            << printed.toStdString();
        frames.push_back(readWav(out).left.size());
    }
    // A rendering that could not be read counts 0 frames. More than a second of sound is asked
    // for, so the division is sound and a few frames more or less do not sway the ratio.
    ASSERT_GT(frames[0], 44100u);
    EXPECT_NEAR(double(frames[1]) / frames[0], 0.5, 0.01);
}

TEST_F(MidiRenderTool, InfoPrintsTheWindowsTexts) {
    CANTEREL_REQUIRE_TESTDATA(twinkle_);
    const QString printed = runRender({"midi", twinkle_, "--info"});
    EXPECT_TRUE(printed.contains("Title1: Twinkle, Twinkle, Little Star\n")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Music Tempo: 250.00\n"));
    EXPECT_TRUE(printed.contains("Tempo Mesure : 4/4\n"));
    EXPECT_TRUE(printed.contains("BitLabel: Tempo: 250.00\n"));
}

// Without the synthesizer's library a MIDI song says so and the commands that would play it fail;
// nothing crashes.
TEST_F(MidiRenderTool, WithoutTheSynthesizerAMidiSongSaysSoAndFails) {
    const QString kar = canterel::test::testData(QStringLiteral("kar/twinkle.kar"));
    CANTEREL_REQUIRE_TESTDATA(kar);
    QTemporaryDir dir;
    const QByteArray missing("libcanterel-no-such-synthesizer.so.1");
    // Set for the rest of the test, so that both runs look for a library that does not exist. The
    // message has to name the library asked for.
    const canterel::test::ScopedEnv noSynthesizer("CANTEREL_FLUIDSYNTH_LIBRARY", &missing);
    const QList<QStringList> runs = {
        {QStringLiteral("midi"), kar, QStringLiteral("--render"),
         dir.filePath(QStringLiteral("heard.wav")), QStringLiteral("--seconds"),
         QStringLiteral("1")},
        {QStringLiteral("karaoke"), kar, QStringLiteral("--at"), QStringLiteral("2"),
         dir.filePath(QStringLiteral("frame.png"))},
    };
    for (const QStringList& arguments : runs) {
        const canterel::test::ToolRun result = canterel::test::RunTool(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.first().toStdString();
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("MIDI songs cannot be played: the synthesizer library "
                           "libcanterel-no-such-synthesizer.so.1 cannot be loaded")))
            << result.err.toStdString();
    }
}

} // namespace
