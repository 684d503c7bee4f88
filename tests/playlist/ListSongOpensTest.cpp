// A list's songs are read once each: each song is opened once for its length and tags, and every
// reader of them (kind, frames, tags, MIDI title) reads through that one open, whatever the
// song's kind; a song the list names again is not opened again. The kernel tells the opens
// (inotify), so a library that opened a song by its name would count as well.
#include "playlist/PlaylistFiles.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

namespace canterel {
namespace {

// The opens of the files it watches, as the kernel tells them.
class OpenCounter {
public:
    OpenCounter() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool Watch(const QString& path) {
        // Reads and closes are watched too: the kernel tells two opens with nothing between them
        // as one.
        const int watch = inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                            IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE);
        if (watch < 0) return false;
        names_[watch] = path;
        opens_[path] = 0;
        return true;
    }

    // The opens of each watched file so far.
    const std::map<QString, int>& Opens() {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) ++opens_[names_[event->wd]];
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int fd_;
    std::map<int, QString> names_;
    std::map<QString, int> opens_;
};

struct Song {
    const char* media; // under the shared test media
    const char* text;  // the row's text: the song's tags, else the list's
    const char* time;  // the song's own length
};

TEST(ListSongOpens, EachSongIsOpenedOnceAndShowsWhatItsTagsAndLengthSay) {
    const Song songs[] = {
        {"mp3/id3v1v2-combined.mp3", "Anais Mitchell - cosmic american", "00:00"},
        {"mp3/no-tags.mp3", "From the list", "00:00"},
        // A song beside its CD+G graphics, and the graphics named as a song.
        {"cdg/Weatherly - Danny Boy.mp3", "Frederick Weatherly - Danny Boy", "03:38"},
        {"cdg/Weatherly - Danny Boy.cdg", "From the list", "01:17"},
        {"ogg/multipage-setup.ogg", "UVERworld - Burst", "00:04"},
        {"wav/question.wav", "From the list", "00:00"},
        {"kar/Negra_Sombra.kar", "Music: Xoan Montes (1840-1899) - Negra Sombra", "04:27"},
        {"midi/lindaamiga.mid", "lindaamiga.mid", "01:50"},
    };
    QTemporaryDir dir;
    OpenCounter counter;
    QByteArray list = "#EXTM3U\r\n";
    QStringList paths;
    for (const Song& song : songs) {
        const QString media = test::testData(QString::fromUtf8(song.media));
        CANTEREL_REQUIRE_TESTDATA(media);
        // Copies: the shared media may be opened by other programs meanwhile.
        paths << dir.filePath(QFileInfo(media).fileName());
        ASSERT_TRUE(QFile::copy(media, paths.last()));
        ASSERT_TRUE(counter.Watch(paths.last()));
        list += "#EXTINF:77,From the list\r\n" + paths.last().toUtf8() + "\r\n";
    }
    // The first song again, as a list of one song many times over names it.
    for (int again = 0; again < 3; ++again)
        list += "#EXTINF:77,From the list\r\n" + paths.first().toUtf8() + "\r\n";
    const QString listPath = dir.filePath(QStringLiteral("list.m3u"));
    QFile file(listPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list);
    file.close();
    counter.Opens();

    const PlaylistEntries entries = ReadPlaylistFile(listPath);
    const std::map<QString, int>& opens = counter.Opens();

    ASSERT_EQ(entries.size(), std::size(songs) + 3);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Song& song = songs[i < std::size(songs) ? i : 0];
        SCOPED_TRACE(song.media);
        EXPECT_EQ(entries[i].text, QString::fromUtf8(song.text));
        EXPECT_EQ(entries[i].time, QString::fromUtf8(song.time));
    }
    for (const QString& path : paths)
        EXPECT_EQ(opens.at(path), 1) << path.toStdString();
}

} // namespace
} // namespace canterel
