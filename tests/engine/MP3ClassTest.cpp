/*
 * Reads small media files through MP3Class and checks the success flag, format, length, and the
 * title and artist it settles on. The helper readSong names the file and runs ReadFile; tests that
 * need the MPEG text or the fields of the separate tags call ReadTag afterwards. Some files are
 * put together from bytes in a temporary folder and one is made by sox. The rest come from the
 * test data, and the tests that use them first check that it is there.
 */
#include "engine/MP3Class.h"

#include "MP3ClassFixtures.h"
#include "support/TestData.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::id3v1Tag;
using test::id3v2Tag;
using test::mpegFrames;
using test::writeFile;

// The object comes back even when reading fails, so tests can check which format, length and title
// a bad file leaves behind. The flag is optional for callers that look only at the object.
MP3Class readSong(const QString& path, bool* result = nullptr) {
    MP3Class info;
    info.setFilename(path);
    const bool read = info.ReadFile();
    if (result) *result = read;
    return info;
}

TEST(MP3Class, ResetStateBeforeReading) {
    MP3Class info;
    info.setFilename(QStringLiteral("/songs/My Song.final.mp3"));
    EXPECT_EQ(info.Filename(), "/songs/My Song.final.mp3");
    EXPECT_EQ(info.BaseName(), "My Song.final.mp3");
    // -1 stands for a length not known yet; 0 is a different answer, given below for an empty file
    // and for broken MIDI.
    EXPECT_EQ(info.Length(), -1.0);
    EXPECT_EQ(info.Bitrate(), 0);
    EXPECT_EQ(info.samplerate(), 0);
    EXPECT_EQ(info.Track1(), "0");
    EXPECT_EQ(info.Track2(), "");
    EXPECT_TRUE(info.format().isEmpty());
    EXPECT_TRUE(info.MPEGInfo().isEmpty());
    EXPECT_FALSE(info.ID3v1Exist());
    // With no tag read, the title is the file name without its last extension; the earlier dot
    // stays.
    EXPECT_EQ(info.Title(), "My Song.final");
    info.setLength(12.5);
    // ZeroValues drops what was read or set but keeps the file name, so the same object can be
    // read again.
    info.ZeroValues();
    EXPECT_EQ(info.Length(), -1.0);
    EXPECT_EQ(info.Filename(), "/songs/My Song.final.mp3");
}

// The results fit two passes from the right: spaces first, then control characters. That is why "a
// \r\n " keeps the space after the letter, which comes to the end only once the line break has
// gone. Leading spaces stay.
TEST(MP3Class, CutSp) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"abc  ", "abc"},   {QStringLiteral("abc ") + QChar(0), "abc "},
        {"abc\r\n", "abc"}, {"\r\n", ""},
        {"a \r\n ", "a "},  {" lead", " lead"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MP3Class::CutSp(c.in), c.out) << c.in.toStdString();
}

TEST(MP3Class, TitleAndArtistPriority) {
    QTemporaryDir dir;
    // An ID3v2 tag with an artist but no title: the title then comes from the file name, not from
    // the ID3v1 tag, although that has one.
    platform::tags::Id3v2Fields noTitle;
    noTitle.artist = QStringLiteral("V2 Artist");
    platform::tags::Id3v2Fields full = noTitle;
    // The trailing spaces are there to be cut: the expected title has none.
    full.title = QStringLiteral("V2 Title  ");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* title;
        const char* artist;
    } cases[] = {
        {"both.mp3", id3v2Tag(dir, full) + mpegFrames(5) + id3v1Tag("V1 Title", "V1 Artist"),
         "V2 Title", "V2 Artist"},
        {"empty v2 title.mp3",
         id3v2Tag(dir, noTitle) + mpegFrames(5) + id3v1Tag("V1 Title", "V1 Artist"),
         "empty v2 title", "V2 Artist"},
        {"v1 only.mp3", mpegFrames(5) + id3v1Tag("V1 Title", "V1 Artist"), "V1 Title", "V1 Artist"},
        {"none.mp3", mpegFrames(5), "none", ""},
    };
    for (const auto& c : cases) {
        bool read = false;
        const MP3Class info = readSong(writeFile(dir.filePath(c.name), c.bytes), &read);
        EXPECT_TRUE(read) << c.name;
        EXPECT_EQ(info.format(), "MP3") << c.name;
        EXPECT_EQ(info.Title(), c.title) << c.name;
        EXPECT_EQ(info.Artist(), c.artist) << c.name;
    }
}

TEST(MP3Class, Mp3PropertiesAndMpegText) {
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath("ten.mp3"), mpegFrames(10) + id3v1Tag("T", "A"));
    MP3Class info = readSong(path);
    // Each frame holds 1152 samples, so ten last about 0.261 s, which the MPEG text below shows as
    // 0 seconds.
    EXPECT_NEAR(info.Length(), 10 * 1152 / 44100.0, 1e-9);
    EXPECT_EQ(info.Bitrate(), 128);
    EXPECT_EQ(info.samplerate(), 44100);
    EXPECT_EQ(info.Channels(), 2);
    // ReadFile alone leaves the MPEG text empty; it is filled by ReadTag.
    EXPECT_TRUE(info.MPEGInfo().isEmpty());
    info.ReadTag();
    // The size counts the whole file: 10 frames of 417 bytes and the 128 bytes of the ID3v1 tag
    // make 4298.
    EXPECT_EQ(info.MPEGInfo(), "Size: 4298 bytes\r\nLength: 0 seconds\r\nMPEG 1.0 Layer 3\r\n"
                               "128 kbit, 10 frames\r\n44100Hz Joint Stereo\r\nCRCs: No\r\n"
                               "Copyrighted: No\r\nOriginal: Yes\r\nEmphasis: None");
    EXPECT_TRUE(info.ID3v1Exist());
    EXPECT_FALSE(info.ID3v2Exist());
    EXPECT_EQ(info.Track1(), "4");
    // The fixture's default genre number, 17, is Rock in the ID3v1 list.
    EXPECT_EQ(info.Genre1(), "Rock");
    EXPECT_EQ(info.Album1(), "Album");
    EXPECT_EQ(info.Year1(), "1999");
    EXPECT_EQ(info.Comment1(), "Comment");
}

TEST(MP3Class, MidiLengthFromTheTempoMap) {
    QTemporaryDir dir;
    // 500000 us per quarter, then 250000 from tick 192, End of Track at tick 384; division 96.
    const QByteArray events = QByteArrayLiteral("\0\xFF\x51\x03\x07\xA1\x20"
                                                "\0\xFF\x01\x09@TMY SONG"
                                                "\x81\x40\xFF\x51\x03\x03\xD0\x90"
                                                "\x81\x40\x90\x3C\x00");
    bool read = false;
    const MP3Class kar =
        readSong(writeFile(dir.filePath("song.kar"), test::midiFile(events)), &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(kar.format(), "MIDI");
    // Ticks 0 to 192 are two quarters of 0.5 s, and ticks 192 to 384 two of 0.25 s: 1 + 0.5 = 1.5
    // s. Using one tempo throughout would give 2 or 1.
    EXPECT_DOUBLE_EQ(kar.Length(), 1.5);
    // The title is taken from the @T text event and changed from capitals to capitalised words.
    EXPECT_EQ(kar.Title(), "My Song");
    EXPECT_EQ(kar.Artist(), "");

    const MP3Class plain = readSong(writeFile(dir.filePath("plain.mid"), test::midiFile({})));
    EXPECT_EQ(plain.Title(), "plain.mid"); // the display name, extension and all
}

TEST(MP3Class, BadMidiFilesGiveFalse) {
    QTemporaryDir dir;
    // The header chunk takes 14 bytes and the track's name 4, so a cut at 20 falls inside the
    // track's length field.
    const QByteArray good = test::midiFile(QByteArrayLiteral("\x60\x90\x3C\x40"));
    const QByteArray cases[] = {
        test::midiFile(QByteArrayLiteral("\x60\x90\x3C\x40"), 0xFFFFFFFF), // lying header
        good.left(20),                                                     // cut in the track
        QByteArrayLiteral("MThd"),
    };
    for (const QByteArray& bytes : cases) {
        bool read = true;
        const MP3Class info = readSong(writeFile(dir.filePath("bad.mid"), bytes), &read);
        EXPECT_FALSE(read) << bytes.size();
        // The format is still set to MIDI when the read fails, so it must not be taken as a sign
        // of success.
        EXPECT_EQ(info.format(), "MIDI");
        EXPECT_EQ(info.Length(), 0.0);
        EXPECT_EQ(info.Title(), "bad.mid");
    }
}

TEST(MP3Class, EmptyTruncatedAndForeignFiles) {
    QTemporaryDir dir;
    // An empty file has length 0, while one with content but no usable audio stays at -1. The tag
    // header claims 0x7F7F7F7F, which at 7 bits a byte is 268435455 bytes, in a file of ten. In
    // the text file the read fails, yet the ID3v1 title at its end is still found.
    const struct {
        const char* name;
        QByteArray bytes;
        double length;
        const char* title;
    } cases[] = {
        {"empty.mp3", {}, 0.0, "empty"},
        {"cut.mp3", mpegFrames(1).left(300), -1.0, "cut"},
        {"header.mp3", QByteArrayLiteral("ID3\x03\0\0\x7F\x7F\x7F\x7F"), -1.0, "header"},
        {"text.mp3", QByteArray("plain text ") + id3v1Tag("Tagged", "Someone"), -1.0, "Tagged"},
    };
    for (const auto& c : cases) {
        bool read = true;
        const MP3Class info = readSong(writeFile(dir.filePath(c.name), c.bytes), &read);
        EXPECT_FALSE(read) << c.name;
        EXPECT_TRUE(info.format().isEmpty()) << c.name;
        EXPECT_EQ(info.Length(), c.length) << c.name;
        EXPECT_EQ(info.Title(), c.title) << c.name;
    }
    // No file is ever written under this name.
    bool read = true;
    readSong(dir.filePath("missing.mp3"), &read);
    EXPECT_FALSE(read);
}

TEST(MP3Class, WavFromSox) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("tone.wav");
    // With -n sox takes no input file and generates the tone itself; the test needs the sox
    // program installed.
    ASSERT_EQ(QProcess::execute(
                  "sox", {"-n", "-r", "32000", "-c", "2", wav, "synth", "0.5", "sine", "440"}),
              0);
    bool read = false;
    MP3Class info = readSong(wav, &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(info.format(), "WAV");
    EXPECT_EQ(info.samplerate(), 32000);
    EXPECT_EQ(info.Bitrate(), 0);
    EXPECT_NEAR(info.Length(), 0.5, 0.001);
    info.ReadTag();
    // ReadTag adds no MPEG text for a WAV file.
    EXPECT_TRUE(info.MPEGInfo().isEmpty());
}

TEST(MP3Class, RealFiles) {
    const QString ogg = test::testData("ogg/multipage-setup.ogg");
    CANTEREL_REQUIRE_TESTDATA(ogg);
    bool read = false;
    const MP3Class vorbis = readSong(ogg, &read);
    EXPECT_TRUE(read);
    // An Ogg file reads successfully with an empty format, so an empty format does not mean
    // failure either.
    EXPECT_TRUE(vorbis.format().isEmpty());
    EXPECT_EQ(vorbis.Title(), "Burst");
    EXPECT_EQ(vorbis.Artist(), "UVERworld");
    EXPECT_EQ(vorbis.samplerate(), 44100);
    EXPECT_GT(vorbis.Bitrate(), 100);

    MP3Class danny = readSong(test::testData("cdg/Weatherly - Danny Boy.mp3"), &read);
    EXPECT_TRUE(read);
    EXPECT_NEAR(danny.Length(), 218.6, 0.1);
    EXPECT_EQ(danny.Title(), "Danny Boy");
    danny.ReadTag();
    EXPECT_TRUE(danny.ID3v2Exist());
    EXPECT_FALSE(danny.ID3v1Exist());
    EXPECT_EQ(danny.Year2(), "1913");
    // The text drops the fraction: 218.6 s appears as 218, not 219.
    EXPECT_EQ(danny.MPEGInfo().split("\r\n").value(1), "Length: 218 seconds");
    EXPECT_EQ(danny.MPEGInfo().split("\r\n").value(2), "MPEG 1.0 Layer 3");

    MP3Class both = readSong(test::testData("mp3/id3v1v2-combined.mp3"), &read);
    both.ReadTag();
    EXPECT_TRUE(both.ID3v1Exist());
    EXPECT_TRUE(both.ID3v2Exist());
    // With both tags present, the title shown is the one from ID3v2.
    EXPECT_EQ(both.Title(), both.Title2());

    const MP3Class negra = readSong(test::testData("kar/Negra_Sombra.kar"), &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(negra.Title(), "Negra Sombra");
    EXPECT_GT(negra.Length(), 200.0);
}

TEST(MP3Class, EveryRealFileReadsWithoutHarm) {
    const QString sources = test::testData("SOURCES.md");
    CANTEREL_REQUIRE_TESTDATA(sources);
    // The extension alone does not decide the kind: two of the .mid files end with no format at
    // all.
    const struct {
        const char* file;
        bool read;
        const char* kind;
    } cases[] = {
        {"midi/malformed/test-corrupt-file-missing-byte.mid", false, "MIDI"},
        {"midi/malformed/test-not-a-midi-file.mid", false, ""},
        {"midi/malformed/test-empty-file.mid", false, ""},
        {"midi/malformed/test-empty.mid", false, "MIDI"},
        {"mp3/emptyfile.mp3", false, ""},
        {"mp3/too-short.mp3", true, "MP3"},
        {"mp3/apev2-lyricsv2.mp3", true, "MP3"},
        {"wav/question.wav", true, "WAV"},
        {"ogg/bell.oga", true, ""},
        {"kar/twinkle.kar", true, "MIDI"},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of what is expected, so only a value set by the read can
        // pass.
        bool read = !c.read;
        MP3Class info = readSong(test::testData(c.file), &read);
        // ReadTag is called after failed reads too and must cope with them.
        info.ReadTag();
        EXPECT_EQ(read, c.read) << c.file;
        EXPECT_EQ(info.format(), c.kind) << c.file;
    }
    for (const QString folder : {"midi", "midi/malformed", "kar", "mp3", "ogg", "wav"}) {
        for (const QFileInfo& entry : QDir(test::testData(folder)).entryInfoList(QDir::Files)) {
            MP3Class info = readSong(entry.filePath());
            info.ReadTag();
            // Whether the read succeeds is left open here; a title must be there regardless, as
            // the file name stands in for a missing one.
            EXPECT_FALSE(info.Title().isEmpty()) << entry.filePath().toStdString();
        }
    }
}

} // namespace
} // namespace canterel
