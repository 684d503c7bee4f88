// The title screen without a title leaves the text strip blank: a picture's transition before
// the first syllable lays every frame's strip over the new picture, so no line of the song
// before, nor of this song before a seek back, may stand there, whichever way the song came.
#include "core/SingleInstance.h"
#include "display/KaraokeFrame.h"
#include "engine/AudioPosition.h"
#include "engine/TransportFixture.h"
#include "player/PlayerFixture.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <functional>
#include <string_view>

namespace canterel::test {
namespace {

constexpr qint32 TitleBack = Rgb(0, 0, 160);
constexpr QRgb Green = 0xff00c000;

// The pixels of the frame on screen that differ from the background under them: whatever the
// strip laid over it.
int LaidOver(const Lyric& lyric) {
    const QImage& shown = lyric.PresentedImage();
    const QImage& under = lyric.Background().image();
    int count = 0;
    for (int y = 0; y < under.height(); ++y)
        for (int x = 0; x < under.width(); ++x)
            count +=
                ((shown.pixel(x, y + KaraokeFrame::TopBar) ^ under.pixel(x, y)) & 0xffffff) != 0;
    return count;
}

class LyricTitleStripTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        if (HasFatalFailure()) return;
        Theme->SetLyricsPicPath(QStringLiteral("empty"));
        Theme->SetLyricsPicture(QImage());
        Theme->SetLyricsBackColor(TitleBack);
        Theme->SetLyricsFitFont(false);
        Theme->SetShowLyricsTitle(false);
        QImage green(64, 48, QImage::Format_RGB32);
        green.fill(Green);
        picture_ = dir_.filePath(QStringLiteral("green.png"));
        ASSERT_TRUE(green.save(picture_));
    }

    // A song whose lines are sung one a second from `first` s, with the green picture changed to
    // through a transition at 2 s when `withPicture`.
    QString lyricSong(const QString& name, int first, bool withPicture) {
        const QString path = song(name, 40);
        QByteArray lrc;
        for (int i = 0; i < 4; ++i)
            lrc += QStringLiteral("[00:%1.00]Line number %2\r\n")
                       .arg(first + i, 2, 10, QLatin1Char('0'))
                       .arg(i + 1)
                       .toUtf8();
        EXPECT_TRUE(WriteText(dir_.filePath(QFileInfo(name).completeBaseName() + ".lrc"), lrc));
        if (withPicture) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::Append));
            file.write("\r\n#CTRGraphs\r\n#IMAGE=" + picture_.toUtf8() +
                       "%2%Wipe Side%10%Left\r\n\r\n#End CTRGraphs\r\n");
        }
        return path;
    }

    static Lyric& lyric() { return form<Lyric>(); }

    // The playing song at `seconds`, with as many clock ticks as it takes to show its lines.
    static void playTo(double seconds) {
        ASSERT_TRUE(SetChannelPosition(
            Stream, static_cast<qint32>(audio::SecondsToBytes(Stream, float(seconds)))));
        for (int i = 0; i < 8; ++i)
            PositionTimerProc();
    }

    // The picture's transition has run to its end; the frames showed what `LaidOver` counts.
    static int laidOverThePicture() {
        PositionTimerProc();
        EXPECT_EQ(lyric().ShownPicture(), 1);
        EXPECT_TRUE(WaitFor([] { return !lyric().TransitionActive(); }));
        const Lyric::Surface& under = lyric().Background();
        EXPECT_EQ(under.image().pixel(under.width() / 2, under.height() / 2) & 0xffffff,
                  Green & 0xffffff);
        return LaidOver(lyric());
    }

    QString picture_;
};

// As the clock sees a change of song: the first song's lines were on screen when it closed; the
// next one's picture comes through its transition 28 s before its first syllable.
TEST_F(LyricTitleStripTest, NoLineOfTheSongBeforeOverTheNextSongsPicture) {
    MidiMode = true; // a song is open
    PlayState = StatePlaying;
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        Theme->SetDisplayMode(qint16(mode));
        ClearSongLyrics();
        ResetGraphs();
        for (int i = 1; i <= 4; ++i)
            Syllables.Append(Syllable{QStringLiteral("First song line %1").arg(i),
                                      QStringLiteral("First song line %1").arg(i), double(i),
                                      true});
        Lyric& window = lyric();
        window.show();
        window.resize(640, 480);
        window.ResizeMe();
        window.ChangeLyrics();
        for (CurrentPosition = 0; CurrentPosition < 4.5;) {
            CurrentPosition += 0.1;
            window.IsPlaying(CurrentPosition);
        }
        ASSERT_EQ(CurrentSyllable, 4);

        window.ClearLyrics();
        window.ClearNewLyrics();
        ClearSongLyrics();
        ResetGraphs();
        Graphs.Title = QStringLiteral("Second song"); // as every song opened has a title
        Syllables.Append(
            Syllable{QStringLiteral("Second song"), QStringLiteral("Second song"), 30, true});
        Pictures.Append(
            KaraokePicture{picture_, 2, QStringLiteral("Wipe Side"), QStringLiteral("Left"), 10});
        PictureTimeline.Append(PictureTimelineEntry{2, 1});
        window.ChangeLyrics();
        for (CurrentPosition = 0; CurrentPosition < 12;) {
            CurrentPosition += 0.1;
            window.IsPlaying(CurrentPosition);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(WaitFor([&] { return !window.TransitionActive(); }));
        ASSERT_EQ(window.ShownPicture(), 1);
        EXPECT_EQ(LaidOver(window), 0);
        unload<Lyric>();
    }
}

// Every way into a song with a picture before its first syllable, from a song whose lines are on
// screen, and the seek back before the first syllable of a song whose lines were shown.
TEST_F(LyricTitleStripTest, EveryWayIntoASongLaysNoOldLinesOverItsPicture) {
    FlatList& list = form<UserList>().MMLISTA();
    const QString first = lyricSong(QStringLiteral("first.wav"), 1, false);
    const QString second = lyricSong(QStringLiteral("second.wav"), 6, true);
    const struct {
        const char* way;
        std::function<void()> go;
    } cases[] = {
        {"next", [] { form<Player>().DALEJ(); }},
        {"previous", [] { form<Player>().WSTECZ(); }},
        {"end of the song before",
         [] {
             CurrentPosition = 60;
             form<Player>().mmTimerTick();
         }},
        {"Enter on the playlist",
         [&list] {
             list.SetListIndex(1);
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&list, &enter);
         }},
        {"hand-over", [second] { ChangeSong(second); }},
        {"seek back before the first syllable",
         [] {
             playTo(8.5);
             ASSERT_EQ(lyric().Lines().CurrentLine, "Line number 3");
             StopPositionClock();
             ASSERT_TRUE(SetChannelPosition(
                 Stream, static_cast<qint32>(audio::SecondsToBytes(Stream, 0.5f))));
             lyric().GetLastPos();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const bool seekBack = std::string_view(c.way).starts_with("seek");
        CloseSong();
        list.Clear();
        list.AddItem(QStringLiteral("first"), QStringLiteral("00:40"), first);
        list.AddItem(QStringLiteral("second"), QStringLiteral("00:40"), second);
        ASSERT_TRUE(form<UserList>().fnChangeSong(seekBack ? 1 : 0));
        if (!seekBack) {
            playTo(4.5);
            ASSERT_EQ(lyric().Lines().CurrentLine, "Line number 4");
        }

        c.go();
        ASSERT_EQ(QFileInfo(CurrentFile).canonicalFilePath(),
                  QFileInfo(second).canonicalFilePath());
        playTo(2.5);
        EXPECT_EQ(CurrentSyllable, 0);
        EXPECT_EQ(laidOverThePicture(), 0);
    }
}

} // namespace
} // namespace canterel::test
