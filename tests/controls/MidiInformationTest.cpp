// What the player and the MIDI information window tell of a song file, and the output ports.
#include "engine/MidiPlayerFixture.h"
#include "engine/MP3Class.h"
#include "controls/MIDIInfo.h"
#include "midi/MidiFileFacts.h"
#include "engine/MidiPorts.h"

#include <QLabel>

namespace canterel::test {
namespace {

using platform::midi::test::SongBuilder;

// Adds nothing to the fixture; it gives these tests a group name of their own.
class MidiInformationTest : public MidiPlayerFixture {};

TEST(MidiFileFacts, LengthsRoundToTenthsFirstAndTemposKeepTwoDigits) {
    const struct {
        double seconds;
        // The rounding has to come before the split into minutes and seconds. 59.96 becomes 60.0
        // and then 01:00.0; split first, it would read 00:60.0.
        const char* text;
    } lengths[] = {{60, "01:00.0"}, {59.96, "01:00.0"}, {125.04, "02:05.0"}, {205.4, "03:25.4"},
                   {0, "00:00.0"},  {9.94, "00:09.9"}};
    for (const auto& c : lengths)
        EXPECT_EQ(FormatMidiLength(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    EXPECT_EQ(FormatMidiTempo(120), "120.00");
    // The whole part is padded to two digits, so 8 reads 08.00, while 120 keeps its three.
    EXPECT_EQ(FormatMidiTempo(8), "08.00");
    EXPECT_EQ(FormatMidiTempo(106.004), "106.00");
}

// 92160 ticks of music time (768 a beat) at 120 bpm in 4/4 with two "@T" titles.
QByteArray minuteSong() {
    // 92160 / 768 = 120 beats, and at 500000 microseconds a beat they last exactly 60 seconds.
    QByteArray song = SongBuilder(768).tempo(0, 500000).note(0, 768, 60).end(92160).bytes();
    // The lengths are passed explicitly because each event starts with a zero delta time, where a
    // plain C string would end. They are four bytes of head plus the text, 4 + 9 = 13 and 4 + 12 =
    // 16. The last event is the time signature: 4 over 2 to the power 2.
    QByteArray titles = QByteArray("\x00\xFF\x01\x09@TMy song", 13) +
                        QByteArray("\x00\xFF\x01\x0C@Tjohn smith", 16) +
                        QByteArray("\x00\xFF\x58\x04\x04\x02\x18\x08", 8);
    // Into the one track, before its first event; its length grows by as much.
    const quint32 length = (quint8(song[18]) << 24 | quint8(song[19]) << 16 |
                            quint8(song[20]) << 8 | quint8(song[21])) + titles.size();
    // The length is big-endian in bytes 18 to 21, after the 14 bytes of the file header and the
    // four letters of the track's tag. The events start at 22.
    for (int i = 0; i < 4; ++i)
        song[18 + i] = static_cast<char>((length >> (8 * (3 - i))) & 0xFF);
    return song.insert(22, titles);
}

TEST_F(MidiInformationTest, AMinuteSongReadsAsOneMinuteEverywhere) {
    const QString path = write("minute.kar", minuteSong());
    open(path);
    EXPECT_DOUBLE_EQ(SongLength, 60.0);
    EXPECT_DOUBLE_EQ(CurrentTag->Length(), 60.0);
    EXPECT_EQ(form<Player>().BitLabel()->text(), "Tempo: 120.00");

    MIDIInfo& window = form<MIDIInfo>();
    window.Load(path);
    EXPECT_EQ(window.windowTitle(), "MIDI Info");
    EXPECT_EQ(window.lblLength()->text(), "Total Length: 01:00.0");
    EXPECT_EQ(window.lblTempo()->text(), "Music Tempo: 120.00");
    EXPECT_EQ(window.lblMeasure()->text(), "Tempo Mesure : 4/4");
    // The "@T" mark is dropped and each word gets a capital, so "My song" is shown as "My Song".
    // The third label keeps its caption with nothing behind it.
    EXPECT_EQ(window.lT(0)->text(), "Title1: My Song");
    EXPECT_EQ(window.lT(1)->text(), "Title2: John Smith");
    EXPECT_EQ(window.lT(2)->text(), "Title3: ");
    unload<MIDIInfo>();
}

TEST_F(MidiInformationTest, AnUnreadableFileIsReportedAndKeepsTheDesignTexts) {
    const QString path = write("not.mid", "not a midi file");
    // With no song given, the length is 0 and one message appears. The count of 2 further down
    // includes it.
    EXPECT_EQ(midi().GetMidiAll(nullptr), 0.0);
    EXPECT_EQ(dialogs_.messageCount(), 1);
    MIDIInfo& window = form<MIDIInfo>();
    window.Load(path);
    // A failed load leaves the labels with the texts they were designed with, not with half of a
    // result.
    EXPECT_EQ(window.lblLength()->text(), "lblLength");
    EXPECT_EQ(window.lT(0)->text(), "Label1");
    EXPECT_EQ(dialogs_.messageCount(), 2);
    unload<MIDIInfo>();
}

TEST_F(MidiInformationTest, PathsAreShortenedToTheirLabel) {
    MIDIInfo& window = form<MIDIInfo>();
    // Measured in the label's own font, so the limit of 265 pixels holds for the text as it is
    // drawn.
    const QFontMetrics metrics(window.Filepath()->font());
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= 265; };
    EXPECT_EQ(window.ShortenPath("/a/song.kar"), "/a/song.kar");
    const QString deep = "/home/singer/Music/karaoke/collection/nineteen-eighties/" +
                         QString("x").repeated(40) + "/song.kar";
    const QString shortened = window.ShortenPath(deep);
    EXPECT_TRUE(fits(shortened));
    EXPECT_TRUE(shortened.endsWith(".../song.kar")) << shortened.toStdString();
    // ".../song.kar" has 12 characters. What is left without them must be the unchanged start of
    // the path, so the cut is made at the end of the folder.
    EXPECT_TRUE(deep.startsWith(shortened.chopped(12)));
    const QString longName = "/music/" + QString("very long name ").repeated(12) + ".kar";
    const QString elided = window.ShortenPath(longName);
    EXPECT_TRUE(fits(elided)) << elided.toStdString();
    EXPECT_TRUE(elided.startsWith("...")) << "the folder is used up";
    EXPECT_TRUE(elided.endsWith(".kar")) << "the name is elided in its middle";
    unload<MIDIInfo>();
}

TEST_F(MidiInformationTest, PortsListTheSynthesizerThenWritableSequencerPorts) {
    namespace midi = platform::midi;
    constexpr unsigned writable = midi::PortCanWrite | midi::PortCanSubscribeWrite;
    // Two of the four are left out: "Announce" belongs to client 0, the sequencer's own system
    // client, though it is writable, and "Keyboard" cannot be written to. The other two follow the
    // synthesizer at 2 and 3.
    const std::vector<midi::SequencerPort> fake = {
        {0, 1, writable, "Announce"}, {14, 0, writable, "Midi Through Port-0"},
        {20, 0, 1u, "Keyboard"},      {128, 0, writable, "Synth port"}};
    Theme->SetMidiDevice(-1);
    ListMidiPorts(fake);
    ASSERT_EQ(MidiPorts.size(), 4u);
    EXPECT_EQ(MidiPorts[1].Name, "Software synthesizer (GM)");
    EXPECT_EQ(MidiPorts[2].Name, "Midi Through Port-0");
    EXPECT_EQ(MidiPorts[3].Port, 3);
    EXPECT_EQ(Theme->MidiDevice(), 1) << "the default becomes the first usable port";
    // 7 is not in the list, and listing the ports keeps it all the same. Only binding decides what
    // to do with it: a null result means the built-in synthesizer.
    Theme->SetMidiDevice(7);
    ListMidiPorts(fake);
    EXPECT_EQ(Theme->MidiDevice(), 7) << "a stored port above the first stays";
    EXPECT_EQ(BindMidiPort(7), nullptr) << "an unlisted port gives the synthesizer";
    EXPECT_EQ(BindMidiPort(3), nullptr) << "a port with no sequencer behind it as well";
    EXPECT_EQ(BindMidiPort(1), nullptr);
    // The player still sounds on the synthesizer.
    open(write("song.mid", SongBuilder(480).note(0, 1920, 60).end(1920).bytes()));
    // The note lasts 1920 / 480 = 4 beats, two seconds at the standard 120 bpm, so half a second
    // in it is still sounding.
    advance(0.5);
    EXPECT_GT(peakSince(0), -50);
}

} // namespace
} // namespace canterel::test
