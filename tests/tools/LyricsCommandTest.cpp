// canterel-tool lyrics, midi --info and mediainfo refuse the MIDI songs the player refuses, for
// the reader's reason, and lyrics reads the lyrics of those it plays.
#include "ToolRun.h"
#include "midi/MidiFixtures.h"
#include "platform/midi/SmfFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace canterel::test::midi;
using canterel::test::RunTool;

// One track of lyric events, each a tick after the one before.
QByteArray lyricEvents(qsizetype count) {
    QByteArray track;
    track.reserve(count * 5 + 4);
    for (qsizetype i = 0; i < count; ++i)
        track += lyric(1, "a");
    return file(0, 480, {track + endOfTrack()});
}

TEST(LyricsCommand, RefusesTheMidiSongsThePlayerRefuses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tooMany = save(dir.filePath("events.mid"),
                                 lyricEvents(qsizetype(canterel::platform::midi::MaxSmfEvents)));
    // Lyrics the extractor would still find, in a file that lacks a track its header declares.
    const QString damaged =
        save(dir.filePath("damaged.kar"), header(1, 2, 480) + chunk(lyric(0, "a") + endOfTrack()));
    for (const QString& path : {tooMany, damaged}) {
        SCOPED_TRACE(path.toStdString());
        const QString reason = canterel::platform::midi::readSmfFile(path).error;
        ASSERT_FALSE(reason.isEmpty());
        // The lyrics and the MIDI information window's texts, none; the file's information, what
        // was read of it.
        const struct {
            QStringList command;
            bool printsNothing;
        } commands[] = {
            {{QStringLiteral("lyrics"), path}, true},
            {{QStringLiteral("midi"), path, QStringLiteral("--info")}, true},
            {{QStringLiteral("mediainfo"), path}, false},
        };
        for (const auto& [command, printsNothing] : commands) {
            const auto run = RunTool(command);
            EXPECT_EQ(run.exitCode, 1) << command.first().toStdString();
            if (printsNothing)
                EXPECT_TRUE(run.out.isEmpty()) << run.out.left(200).toStdString();
            else
                EXPECT_TRUE(run.out.startsWith(QStringLiteral("kind=MIDI\n"))) << run.out.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("cannot read ") + path +
                                         QStringLiteral(": ") + reason))
                << run.err.toStdString();
        }
    }
    // Just under the limit, with its End of Track: the song plays and its lyrics are read.
    const QString atLimit =
        save(dir.filePath("limit.mid"),
             lyricEvents(qsizetype(canterel::platform::midi::MaxSmfEvents) - 1));
    const auto run = RunTool({QStringLiteral("lyrics"), atLimit});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("source: midi\n")));
}

} // namespace
