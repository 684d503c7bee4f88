// canterel-tool midiset: the channel settings saved into a copy of a real song, read back when it
// is opened again, heard by midi --render, and removed.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using canterel::test::RunTool;
using canterel::test::ToolRun;

// The raw bytes on disk, or none if the file cannot be opened.
QByteArray midiBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MidiSetTool : public ::testing::Test {
protected:
    // The song is written anew from its bytes, so the copy does not take over the permissions of
    // the test data. The QFile closes at the end of SetUp, which puts the bytes on disk before the
    // tool runs.
    void SetUp() override {
        const QString kar = canterel::test::testData(QStringLiteral("kar/twinkle.kar"));
        CANTEREL_REQUIRE_TESTDATA(kar);
        song_ = dir_.filePath(QStringLiteral("twinkle.kar"));
        original_ = midiBytes(kar);
        QFile copy(song_);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write(original_) == original_.size());
    }

    QTemporaryDir dir_;
    QString song_;
    QByteArray original_;
};

TEST_F(MidiSetTool, SavedSettingsAreReadBackHeardAndRemoved) {
    // Channel 12 is switched on at volume 50 with instrument 56, channel 13 off at volume 100. The
    // -1 names no instrument for channel 13, which is saved with 105, the Banjo.
    const ToolRun saved = RunTool({QStringLiteral("midiset"), song_, QStringLiteral("--set"),
                                   QStringLiteral("12=1,50,106,56"), QStringLiteral("--set"),
                                   QStringLiteral("13=0,100,64,-1"), QStringLiteral("--key"),
                                   QStringLiteral("16"), QStringLiteral("--save")});
    ASSERT_EQ(saved.exitCode, 0);
    EXPECT_TRUE(
        saved.out.contains(QStringLiteral("point=%1\nblock=present\n").arg(original_.size())))
        << saved.out.toStdString();
    EXPECT_TRUE(
        saved.out.contains("ch12 record=1,1,1,56,13,50,106 on=1 instrument=Trumpet semitones=5"));
    EXPECT_TRUE(saved.out.contains(
        "ch09 record=0,0,0,0,10,100,64 on=1 instrument=Acoustic Grand semitones=0"));
    const QByteArray file = midiBytes(song_);
    // The song's own bytes stay as they were and the block follows them, which is why the point
    // printed above is the original size.
    EXPECT_TRUE(file.startsWith(original_ + "\r\n#CTRMidi\r\nch00=0,16,0,64,0\r\n\r\n"));
    EXPECT_TRUE(file.contains("\r\nch12=1,16,50,106,56\r\n\r\nch13=0,16,100,64,105\r\n"))
        << "the switched-off channel keeps its volume";

    // Reopened, the channel is silent and still off; saved again, it keeps its volume.
    const ToolRun reopened = RunTool({QStringLiteral("midiset"), song_, QStringLiteral("--save")});
    // While the channel is off its record shows volume 0, but the file holds 100. Saving from the
    // record's 0 would lose the volume.
    EXPECT_TRUE(
        reopened.out.contains("ch13 record=1,1,1,105,14,0,64 on=0 instrument=Banjo semitones=5"))
        << reopened.out.toStdString();
    EXPECT_TRUE(midiBytes(song_).contains("\r\nch12=1,16,50,106,56\r\n\r\nch13=0,16,100,64,105\r\n"));
    const ToolRun heard = RunTool({QStringLiteral("midi"), song_, QStringLiteral("--render"),
                                   dir_.filePath(QStringLiteral("out.wav")),
                                   QStringLiteral("--seconds"), QStringLiteral("1")});
    EXPECT_TRUE(heard.out.contains("semitones: 5\n")) << heard.out.toStdString();

    const ToolRun removed = RunTool({QStringLiteral("midiset"), song_, QStringLiteral("--remove")});
    EXPECT_TRUE(removed.out.contains("point=-3\nblock=none\n"));
    EXPECT_TRUE(
        removed.out.contains("ch12 record=1,1,1,105,13,100,64 on=1 instrument=Banjo semitones=0"));
    // Two saves were made, so two line ends remain. No block is left between them, so the second
    // save replaced the first one's block.
    EXPECT_EQ(midiBytes(song_), original_ + "\r\n\r\n")
        << "each save leaves a line end before its block";
}

// The drums switched off come back off at their volume; given another volume while off they stay
// silent, and come back at it.
TEST_F(MidiSetTool, DrumsSwitchedOffComeBackOff) {
    const ToolRun saved = RunTool({QStringLiteral("midiset"), song_, QStringLiteral("--set"),
                                   QStringLiteral("9=0,110,64,0"), QStringLiteral("--save")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // Drums switched off are written unlike other channels: the line still begins with 1, its
    // volume is 0, and a sixth value holds the 110 to come back to. Channel 13 above, switched
    // off, begins with 0 and keeps 100 in the volume's own place.
    EXPECT_TRUE(midiBytes(song_).contains("\r\nch09=1,0,0,64,0,110\r\n"));
    const ToolRun again = RunTool({QStringLiteral("midiset"), song_, QStringLiteral("--set"),
                                   QStringLiteral("9=0,90,64,-1"), QStringLiteral("--save")});
    // The new volume 90 goes only to the sixth value in the file. The record still shows 0, so a
    // change of volume does not switch the drums on.
    EXPECT_TRUE(again.out.contains("ch09 record=0,1,1,0,10,0,64 on=0 ")) << again.out.toStdString();
    EXPECT_TRUE(midiBytes(song_).contains("\r\nch09=1,0,0,64,0,90\r\n"));
    const ToolRun reopened = RunTool({QStringLiteral("midiset"), song_});
    EXPECT_TRUE(reopened.out.contains("ch09 record=0,1,1,0,10,0,64 on=0 "))
        << reopened.out.toStdString();
}

TEST_F(MidiSetTool, ABrokenBlockIsIgnoredAndOtherSongsAreRefused) {
    QFile file(song_);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // This block has a line for ch00 alone. It is ignored whole: its key of 5 moves nothing, and
    // channel 12 shows the song's own instrument and volume.
    file.write("\r\n#CTRMidi\r\nch00=1,5,100,64,0\r\n\r\n#End CTRMidi\r\n");
    // Closing flushes the bytes, so the tool finds the block on disk.
    file.close();
    const ToolRun dump = RunTool({QStringLiteral("midiset"), song_});
    EXPECT_TRUE(dump.out.contains("block=ignored\n"));
    EXPECT_TRUE(
        dump.out.contains("ch12 record=0,0,0,105,13,100,64 on=1 instrument=Banjo semitones=0"));
    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    QFile other(text);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("no song");
    other.close();
    EXPECT_EQ(RunTool({QStringLiteral("midiset"), text, QStringLiteral("--save")}).exitCode, 1);
    EXPECT_EQ(midiBytes(text), "no song");
    // --save and --remove exclude each other. That is an error in the command line, with exit code
    // 2, where a file that is refused gives 1.
    EXPECT_EQ(RunTool({QStringLiteral("midiset"), song_, QStringLiteral("--save"),
                       QStringLiteral("--remove")})
                  .exitCode,
              2);
}

} // namespace

namespace {

// A save or removal the song file refuses leaves it as it was, says why, and fails the command.
TEST_F(MidiSetTool, ARefusedSaveOrRemovalFailsAndSaysWhy) {
    QFile::setPermissions(song_, QFile::ReadOwner);
    for (const char* command : {"--save", "--remove"}) {
        // A removal needs a block to remove, and the refused save of the first round left none.
        // The song is made writable just long enough to save one.
        if (QString(command) == "--remove") {
            QFile::setPermissions(song_, QFile::ReadOwner | QFile::WriteOwner);
            ASSERT_EQ(RunTool({QStringLiteral("midiset"), song_, QStringLiteral("--save")}).exitCode, 0);
            QFile::setPermissions(song_, QFile::ReadOwner);
        }
        // Read anew in each round, as the second one starts from a song that holds a block.
        const QByteArray before = midiBytes(song_);
        const ToolRun refused = RunTool({QStringLiteral("midiset"), song_, QString::fromLatin1(command)});
        EXPECT_EQ(refused.exitCode, 1) << command;
        EXPECT_TRUE(refused.err.contains(song_ + QStringLiteral(": the file is read-only")))
            << refused.err.toStdString();
        EXPECT_EQ(midiBytes(song_), before) << command;
    }
}

} // namespace
