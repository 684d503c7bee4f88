// The background under the lyrics, the timed pictures, the title screen and the font fitting.
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "display/PictureLayout.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/WidestLine.h"
#include "support/SpecialFiles.h"
#include "support/ProgramFixture.h"
#include "support/QtWarnings.h"
#include "support/TestData.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using platform::gfx::Surface;

constexpr qint32 Back = Rgb(1, 2, 3);

QRgb At(const Surface& s, int x, int y) {
    return s.image().pixel(x, y) & 0xffffff;
}

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffff;
}

// A picture of one colour with a white top-left pixel, so each copy can be found.
QImage Marked(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, 0xffffffff);
    return image;
}

TEST(PictureLayout, TilesAreCutAtTheEdgesNotScaled) {
    Surface area(250, 150);
    LayoutPicture(area, Surface(Marked(100, 100, 0xff0000)), Tile);
    for (int x : {0, 100, 200})
        for (int y : {0, 100})
            EXPECT_EQ(At(area, x, y), 0xffffffu) << x << "," << y;
    EXPECT_EQ(At(area, 249, 149), 0xff0000u);
    EXPECT_EQ(At(area, 201, 101), 0xff0000u);
}

TEST(PictureLayout, NaturalSizeSitsTopLeftAndOtherLayoutsAreNatural) {
    for (int layout : {0, 3, -1, 99}) {
        Surface area(200, 100);
        LayoutPicture(area, Surface(Marked(50, 40, 0x00ff00)), layout);
        EXPECT_EQ(At(area, 0, 0), 0xffffffu) << layout;
        EXPECT_EQ(At(area, 49, 39), 0x00ff00u) << layout;
        EXPECT_EQ(At(area, 50, 39), 0u) << layout;
        EXPECT_EQ(At(area, 49, 40), 0u) << layout;
    }
    Surface area(200, 100);
    LayoutPicture(area, Surface(Marked(500, 400, 0x00ff00)), NaturalSize); // larger: cut
    EXPECT_EQ(At(area, 199, 99), 0x00ff00u);
}

TEST(PictureLayout, StretchCoversTheWholeArea) {
    Surface area(200, 100);
    LayoutPicture(area, Surface(Marked(10, 10, 0x0000ff)), Stretch);
    EXPECT_EQ(At(area, 199, 99), 0x0000ffu);
    EXPECT_EQ(At(area, 19, 9), 0xffffffu); // the marked pixel, 20 x 10 times larger
}

TEST(PictureLayout, UnreadableAndCutPicturesGiveNothing) {
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("whole.jpg");
    ASSERT_TRUE(Marked(64, 64, 0x336699).save(jpeg, "JPEG"));
    EXPECT_FALSE(LoadPicture(jpeg, {}).isNull());
    QFile whole(jpeg);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = dir.filePath("cut.jpg"), junk = dir.filePath("junk.png");
    QFile cutFile(cut), junkFile(junk);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly) && junkFile.open(QIODevice::WriteOnly));
    cutFile.write(bytes.left(bytes.size() / 2));
    junkFile.write("\x89PNG\r\n\x1a\nnot really");
    cutFile.close();
    junkFile.close();
    EXPECT_TRUE(LoadPicture(cut, {}).isNull());
    EXPECT_TRUE(LoadPicture(junk, {}).isNull());
    EXPECT_TRUE(LoadPicture(dir.filePath("missing.png"), {}).isNull());
    const Surface scaled = LoadPicture(jpeg, QSize(32, 16));
    EXPECT_EQ(scaled.width(), 16);
    EXPECT_EQ(scaled.height(), 16);
}

class LyricBackgroundTest : public test::ProgramFixture {
protected:
    static void SetUpTestSuite() {
        QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        ClearSongLyrics();
        ResetGraphs();
        WidestLine.clear();
        Theme->SetLyricsFont(QStringLiteral("DejaVu Sans"));
        Theme->SetLyricsPicPath(QStringLiteral("empty"));
        Theme->SetLyricsPicture(QImage());
        Theme->SetLyricsBackColor(Back);
        Theme->SetLyricsFitFont(false);
        Theme->SetLyricsOutlineWidth(0);
        Theme->SetLyricsColor(Rgb(255, 255, 255));
        MidiMode = true;
    }

    Lyric& window(int w = 400, int h = 300) {
        FullScreen = true; // the unload of an earlier window left full screen
        Lyric& lyric = form<Lyric>();
        lyric.show();
        lyric.resize(w, h);
        lyric.ResizeMe();
        return lyric;
    }

    QString picture(const QString& name, QRgb colour) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(Marked(40, 30, colour).save(path));
        return path;
    }
};

TEST_F(LyricBackgroundTest, SetPictureFallsBackToThePreference) {
    const QString preference = picture("pref.png", 0x0000ff);
    Theme->SetLyricsPicPath(preference);
    Theme->SetLyricsPicture(QImage(preference));
    struct Case {
        QString song;
        QString shown;
        QRgb colour;
    };
    const QString own = picture("own.png", 0x00ff00);
    const QString junk = dir_.filePath("junk.jpg");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const Case cases[] = {
        {own, own, 0x00ff00},                          // the song's own picture
        {dir_.filePath("gone.png"), preference, 0xff}, // missing: the preference
        {junk, preference, 0xff},                      // unreadable: the preference
        {QString(), preference, 0xff},                 // none: the preference
    };
    for (const Case& c : cases) {
        Graphs.Picture = c.song;
        Lyric& lyric = window();
        EXPECT_EQ(lyric.ShownPicturePath(), c.shown) << c.song.toStdString();
        EXPECT_EQ(At(lyric.Background(), 200, 150), c.colour) << c.song.toStdString();
        unload<Lyric>();
    }
}

// A picture twice the screen's size: red in its first 200 columns, green after them.
QImage LargerThanTheScreen() {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QImage image(screen * 2, QImage::Format_RGB32);
    image.fill(0x00ff00);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, 0xffff0000);
    return image;
}

// At its own size or tiled, a picture larger than the screen shows its own pixels (cut at the
// area's edges), the song's own picture and the preference's alike; a timed picture, always
// stretched, is kept no larger than the screen.
TEST_F(LyricBackgroundTest, OnlyStretchedPicturesAreShrunkToTheScreen) {
    const QImage large = LargerThanTheScreen();
    const QString path = dir_.filePath("large.png");
    ASSERT_TRUE(large.save(path));
    for (const bool own : {true, false}) {
        Graphs.Picture = own ? path : QString();
        Theme->SetLyricsPicPath(own ? QStringLiteral("empty") : path);
        Theme->SetLyricsPicture(own ? QImage() : large);
        for (const int layout : {NaturalSize, Tile}) {
            Theme->SetLyricsPicLayout(qint16(layout));
            Lyric& lyric = window();
            EXPECT_EQ(At(lyric.Background(), 150, 150), 0xff0000u) << own << " " << layout;
            EXPECT_EQ(At(lyric.Background(), 250, 150), 0x00ff00u) << own << " " << layout;
            unload<Lyric>();
        }
    }
    Pictures.Append(KaraokePicture{path, 0, {}, {}, 1});
    Lyric& lyric = window();
    lyric.ChangePic(1);
    EXPECT_EQ(lyric.NextPictureSize(), QGuiApplication::primaryScreen()->geometry().size());
}

TEST_F(LyricBackgroundTest, PicturesThatAreNotRegularFilesAreReadAsUnreadableAtOnce) {
    const QString preference = picture("pref.png", 0x0000ff);
    Theme->SetLyricsPicPath(preference);
    Theme->SetLyricsPicture(QImage(preference));
    Lyric& lyric = window();
    for (const QString& path : test::MakeSpecialFiles(dir_.path(), "picture.jpg")) {
        SCOPED_TRACE(path.toStdString());
        test::WithinTimeLimit("loading a special file as a picture", [&] {
            EXPECT_TRUE(LoadPicture(path, {}).isNull());
            Graphs.Picture = path; // the song's own picture: the preference stands in
            lyric.SetPicture();
            EXPECT_EQ(lyric.ShownPicturePath(), preference);
            Pictures.Clear();
            Pictures.Append(KaraokePicture{path, 0, {}, {}, 1}); // a timed picture: none loaded
            lyric.ChangePic(1);
            EXPECT_FALSE(lyric.HasNextPicture());
        }, std::chrono::seconds(1));
    }
    lyric.SetBackground(true, false);
    EXPECT_EQ(At(lyric.Background(), 200, 150), 0xffu);
}

TEST_F(LyricBackgroundTest, AnEmptyPreferenceLeavesThePlainColour) {
    Lyric& lyric = window();
    EXPECT_EQ(At(lyric.Background(), 0, 0), WinRgb(Back) & 0xffffff);
    EXPECT_EQ(At(lyric.Background(), 399, 299), WinRgb(Back) & 0xffffff);
}

TEST_F(LyricBackgroundTest, TimedPicturesShowAtTheirTimes) {
    const QRgb colours[] = {0xff0000, 0x00ff00, 0x0000ff};
    const int times[] = {0, 5, 10};
    for (int i = 0; i < 3; ++i) {
        Pictures.Append(
            KaraokePicture{picture(QString("p%1.png").arg(i), colours[i]), times[i], {}, {}, 1});
        PictureTimeline.Append(PictureTimelineEntry{times[i], qint16(i + 1)});
    }
    Syllables.Append(Syllable{"la", "la", 30, true});
    Lyric& lyric = window();
    lyric.ChangeLyrics();
    EXPECT_EQ(At(lyric.Background(), 200, 150), 0xff0000u); // timed at 0: there from the start
    std::vector<std::pair<int, QRgb>> seen;
    for (double t = 0.01; t < 12; t += 0.5) {
        double position = t;
        lyric.IsPlaying(position);
        seen.emplace_back(lyric.ShownPicture(), At(lyric.Background(), 200, 150));
    }
    EXPECT_EQ(seen[1], std::make_pair(1, 0xff0000u));  // 0.51 s
    EXPECT_EQ(seen[9], std::make_pair(1, 0xff0000u));  // 4.51 s
    EXPECT_EQ(seen[10], std::make_pair(2, 0x00ff00u)); // 5.01 s: past 5
    EXPECT_EQ(seen[21], std::make_pair(3, 0x0000ffu)); // 10.51 s
    EXPECT_EQ(lyric.NextPictureSize(), QSize(40, 30));
}

TEST_F(LyricBackgroundTest, APictureIndexOutsideTheListLoadsNothing) {
    Pictures.Append(KaraokePicture{picture("p.png", 0xff0000), 0, {}, {}, 1});
    Lyric& lyric = window();
    for (int index : {0, 2, -1, 40000}) {
        lyric.ChangePic(1);
        ASSERT_TRUE(lyric.HasNextPicture());
        lyric.ChangePic(index);
        EXPECT_FALSE(lyric.HasNextPicture()) << index;
    }
}

// A picture's path that holds a NUL (a damaged block) ends there, as a file's name does for the
// system: the picture before it is shown, and the file system is asked nothing it warns about.
TEST_F(LyricBackgroundTest, APicturePathEndsAtANul) {
    Lyric& lyric = window(); // shaping the window is warned of where it cannot be
    const QString nul = QStringLiteral("\0junk");
    const QString timed = picture("timed.png", 0x00ff00);
    Graphs.Picture = picture("own.png", 0xff0000) + nul;
    Pictures.Append(KaraokePicture{picture("first.png", 0x0000ff) + nul, 0, {}, {}, 1});
    Pictures.Append(KaraokePicture{timed + nul, 5, {}, {}, 1});
    PictureTimeline.Append(PictureTimelineEntry{0, 1});
    PictureTimeline.Append(PictureTimelineEntry{5, 2});
    Syllables.Append(Syllable{"la", "la", 30, true});
    const test::QtWarnings warnings;
    test::QtWarnings::given = 0;
    lyric.SetPicture();
    EXPECT_EQ(lyric.ShownPicturePath(), Graphs.Picture);
    lyric.ChangeLyrics();
    EXPECT_EQ(At(lyric.Background(), 200, 150), 0x0000ffu); // timed at 0: there from the start
    lyric.ChangePic(2);
    ASSERT_TRUE(lyric.HasNextPicture());
    EXPECT_EQ(lyric.NextPictureSize(), QSize(40, 30));
    EXPECT_EQ(test::QtWarnings::given, 0);
}

// The rows of the presented picture that hold text (anything but the background colour).
std::vector<int> TextRows(const QImage& image) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != (WinRgb(Back) & 0xffffffu)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST_F(LyricBackgroundTest, TheTitleShowsTheFirstOfMorePartsAlone) {
    Theme->SetShowLyricsTitle(true);
    Syllables.Append(Syllable{"la", "la", 30, true});
    Graphs.Artist = "Alpha|Beta";
    Graphs.Title = "Gamma";
    Lyric& lyric = window();
    lyric.PaintTitle();
    EXPECT_EQ(SongTitle, "Alpha|Beta|Gamma");
    const QImage three = lyric.PresentedImage();
    unload<Lyric>();

    Graphs.Artist = "Alpha";
    Graphs.Title.clear();
    Lyric& single = window();
    single.PaintTitle();
    EXPECT_EQ(SongTitle, "Alpha");
    EXPECT_EQ(three, single.PresentedImage());
    EXPECT_FALSE(TextRows(three).empty());
}

// The title screen takes the song's own artist with the tags' title, and writes SongTitle so.
TEST_F(LyricBackgroundTest, TheTitleScreenTakesEachMissingFieldFromTheTags) {
    const QString song = test::testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(song);
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(song);
    ASSERT_TRUE(CurrentTag->ReadFile());
    OpenSongTags = CurrentTag->TagNames();
    Syllables.Append(Syllable{"la", "la", 30, true});
    Graphs.Artist = "Own Artist";
    Lyric& lyric = window();
    lyric.PaintTitle();
    EXPECT_EQ(SongTitle, "Own Artist|Danny Boy");
}

TEST_F(LyricBackgroundTest, TheTitleIsDrawnOnceUntilALyricPaintingClearsTheFlag) {
    Theme->SetShowLyricsTitle(true);
    Syllables.Append(Syllable{"la", "la", 30, true});
    Graphs.Artist = "Alpha";
    Lyric& lyric = window();
    lyric.PaintTitle();
    Graphs.Artist = "Omega";
    lyric.PaintTitle(); // the flag stands: only the title text changes
    EXPECT_EQ(SongTitle, "Omega");
    const QImage first = lyric.PresentedImage();
    lyric.ResizeMe(); // the repaint before the first syllable asks for it again
    EXPECT_NE(first, lyric.PresentedImage());
}

// A hidden window (a CD+G song's, or the karaoke window before a song's open shows it) builds no
// background; it builds it, with the settings of then, when it shows, also at an unchanged size.
TEST_F(LyricBackgroundTest, AHiddenWindowBuildsItsBackgroundWhenItShows) {
    Lyric& lyric = form<Lyric>();
    lyric.resize(400, 300);
    lyric.ClearLyrics();
    EXPECT_TRUE(lyric.Background().isNull());
    lyric.show();
    ASSERT_FALSE(lyric.Background().isNull());
    EXPECT_EQ(At(lyric.Background(), 200, 100), WinRgb(Back) & 0xffffff);
    lyric.hide();
    constexpr qint32 Later = Rgb(9, 8, 7);
    Theme->SetLyricsBackColor(Later);
    lyric.ClearLyrics();
    EXPECT_EQ(At(lyric.Background(), 200, 100), WinRgb(Back) & 0xffffff);
    lyric.show();
    EXPECT_EQ(At(lyric.Background(), 200, 100), WinRgb(Later) & 0xffffff);
    EXPECT_EQ(At(lyric.PresentedImage(), 200, 150), WinRgb(Later) & 0xffffff);
}

// Without the title shown, the title screen is the bare background: also where lines were
// shown before it, as after a seek back before the first syllable.
TEST_F(LyricBackgroundTest, WithoutTheTitleTheTitleScreenIsTheBareBackground) {
    Theme->SetShowLyricsTitle(false);
    for (const char* text : {"Alpha line", "Beta line", "Gamma line"})
        Syllables.Append(Syllable{text, text, 30.0 + Syllables.UpperBound(), true});
    Graphs.Artist = "Alpha";
    Graphs.Title = "Beta";
    Lyric& lyric = window(640, 300);
    const QImage bare = lyric.PresentedImage();
    lyric.PaintProgress(1, false);
    ASSERT_NE(lyric.PresentedImage(), bare);
    lyric.PaintTitle();
    EXPECT_EQ(SongTitle, "Alpha|Beta");
    EXPECT_EQ(lyric.PresentedImage(), bare);
}

TEST_F(LyricBackgroundTest, ALongTitleShrinksBelowThreeQuartersOfTheWidth) {
    Theme->SetShowLyricsTitle(true);
    Syllables.Append(Syllable{"la", "la", 30, true});
    Graphs.Title = QString(40, QLatin1Char('W'));
    Lyric& lyric = window(640, 300);
    const int size = KaraokeFont.pointSize();
    lyric.PaintTitle();
    EXPECT_EQ(KaraokeFont.pointSize(), size); // back at its own size after the call
    const QImage shown = lyric.PresentedImage();
    int left = shown.width(), right = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (At(shown, x, y) != (WinRgb(Back) & 0xffffffu)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    EXPECT_LT(right - left + 1, 640 * 3 / 4);
}

TEST_F(LyricBackgroundTest, FittingEndsInsideTheWidthBand) {
    Lyric& lyric = window(640, 400);
    WidestLine = "A line of some length to sing";
    KaraokeFont.setPointSize(8); // grows
    lyric.FitLyrics();
    const int grown = Lyric::TextWidth(WidestLine) + 16;
    EXPECT_GT(grown, 640 - 40);
    KaraokeFont.setPointSize(KaraokeFont.pointSize() - 1);
    EXPECT_LE(Lyric::TextWidth(WidestLine) + 16, 640 - 40); // the first size past the band
    KaraokeFont.setPointSize(80); // wider than the window: shrinks below the band's top
    lyric.FitLyrics();
    EXPECT_LT(Lyric::TextWidth(WidestLine) + 16, 640 - 30);
}

// The search for the fitted size starts at a guess; it must end where a walk through the sizes,
// point by point, ends, whatever the start and however good the guess.
TEST_F(LyricBackgroundTest, FittingEndsAtTheSizeAWalkFinds) {
    WidestLine = "A line of some length to sing";
    const auto widthAt = [](int points) {
        KaraokeFont.setPointSize(points);
        return Lyric::TextWidth(WidestLine) + 16;
    };
    for (const int asked : {400, 641, 1500}) {
        for (const int start : {2, 9, 40, 130}) {
            Lyric& lyric = window(asked, 700);
            const int w = lyric.width();
            const int w0 = widthAt(start);
            int expected = start;
            if (w0 > w && start > 1) {
                int k = 1;
                while (k < start && widthAt(k) < w - 30)
                    ++k;
                expected = std::max(1, k - 1);
            } else if (w0 < w - 40) {
                expected = start + 1;
                while (expected <= 500 && widthAt(expected) <= w - 40)
                    ++expected;
                expected = std::min(500, expected);
            }
            KaraokeFont.setPointSize(expected);
            ASSERT_LE(Lyric::TextHeight(), (lyric.height() - 139) / 3) << "the height would bind";
            KaraokeFont.setPointSize(start);
            lyric.FitLyrics();
            EXPECT_EQ(KaraokeFont.pointSize(), expected) << w << " from " << start;
        }
    }
}

// A line longer than any screen is drawn, in every mode, as far as it was measured: each tick
// then costs what a line of that bound costs, not seconds for an absurd one.
TEST_F(LyricBackgroundTest, ALineLongerThanAnyScreenIsDrawnAsFarAsItIsMeasured) {
    const QString absurd(MostMeasuredCharacters * 64, QLatin1Char('a'));
    Syllables.Append(Syllable{absurd, absurd.first(absurd.size() - 1), 1, false});
    Syllables.Append(Syllable{absurd, QStringLiteral("a"), 2, true});
    Syllables.Append(Syllable{absurd, absurd, 3, true});
    Syllables.Append(Syllable{QStringLiteral("la"), QStringLiteral("la"), 4, true});
    WidestLine = FindWidestLine();
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        Theme->SetDisplayMode(mode);
        Lyric& lyric = window(640, 400);
        lyric.FitLyrics();
        for (const int index : {1, 2, 3}) {
            lyric.PaintProgress(index, false);
            const LyricLines& lines = lyric.Lines();
            for (const QString* line : {&lines.CurrentLine, &lines.NextLine, &lines.SungPart,
                                        &lines.LineAfterNext})
                EXPECT_LE(line->size(), MostMeasuredCharacters) << index;
        }
        unload<Lyric>();
    }
}

// However long the widest line, fitting it measures a part of the same bound; and asking again
// with nothing changed (every clock tick before the first line is drawn asks) measures nothing.
TEST_F(LyricBackgroundTest, FittingALongLineMeasuresABoundedPart) {
    std::vector<qint64> measured;
    for (const qsizetype length : {qsizetype(1) << 15, qsizetype(1) << 20}) {
        Lyric& lyric = window(640, 400);
        WidestLine = QString(length, QLatin1Char('a'));
        KaraokeFont.setPointSize(20);
        const qint64 before = lyric.FittedCharacters();
        lyric.FitLyrics();
        lyric.FitLyrics(); // from the size the first ended at
        const qint64 settled = lyric.FittedCharacters();
        for (int tick = 0; tick < 100; ++tick)
            lyric.FitLyrics();
        EXPECT_EQ(lyric.FittedCharacters(), settled) << length;
        EXPECT_EQ(KaraokeFont.pointSize(), 1) << length;
        measured.push_back(settled - before);
        unload<Lyric>();
    }
    EXPECT_EQ(measured[0], measured[1]);
    EXPECT_LT(measured[1], qint64(1) << 20);
}

TEST_F(LyricBackgroundTest, ThreeLinesInALowWindowKeepTheirHeight) {
    Theme->SetDisplayMode(3);
    Lyric& lyric = window(1200, 253);
    WidestLine = "short";
    KaraokeFont.setPointSize(10);
    lyric.FitLyrics();
    EXPECT_LE(Lyric::TextHeight(), (253 - 139) / 3);
    Theme->SetDisplayMode(1);
    KaraokeFont.setPointSize(10);
    lyric.FitLyrics();
    EXPECT_LE(Lyric::TextHeight(), (253 - 132) / 2);
    EXPECT_GT(Lyric::TextHeight(), (253 - 139) / 3);
}

TEST_F(LyricBackgroundTest, AnImpossibleLineEndsAtOnePoint) {
    Lyric& lyric = window(400, 300);
    WidestLine = QString(3000, QLatin1Char('W'));
    KaraokeFont.setPointSize(20);
    lyric.FitLyrics();
    EXPECT_EQ(KaraokeFont.pointSize(), 1);
    WidestLine.clear();
    lyric.FitLyrics(); // no lyrics: the preferred size again
    EXPECT_EQ(KaraokeFont.pointSize(), Theme->LyricsFontSize());
}

} // namespace
} // namespace canterel
