// The texts the editor writes: the lyrics block, the display-settings block, LRC and KOK, and the
// encoding of the files.
#include "core/LanguageTexts.h"
#include "editor/GraphsBlock.h"
#include "editor/LrcExport.h"
#include "editor/LyricsBlock.h"
#include "lyrics/LyricsText.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

SyllableArray List(std::initializer_list<Syllable> items) {
    SyllableArray list;
    for (const Syllable& s : items)
        list.Append(s);
    return list;
}

// The first member stays value-initialised, so a case sets just the text, the time in seconds and
// whether the syllable closes its line.
Syllable At(double time, const char* text, bool lineEnd = false) {
    return Syllable{{}, QString::fromUtf8(text), time, lineEnd};
}

TEST(LyricsBlock, TimesInShortestFormHalfEvenWithTheUsersSeparator) {
    // At most three decimals, trailing zeros dropped. Ties go to the even digit: 0.0005 gives 0
    // while 0.0015 gives 0.002. A negative time that rounds to nothing loses its sign (-0.0004
    // gives 0), and 99.9996 carries over to 100.
    const struct {
        double seconds;
        const char* point;
    } cases[] = {{0.5, "0.5"},        {75, "75"},          {12.3456, "12.346"}, {-0.15, "-0.15"},
                 {0, "0"},            {-0.0004, "0"},      {0.0005, "0"},       {0.0015, "0.002"},
                 {1.25, "1.25"},      {600.07, "600.07"},  {5.55e-17, "0"},     {-12.5, "-12.5"},
                 {1e-3, "0.001"},     {99.9996, "100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatBlockTime(c.seconds, u'.'), c.point) << c.seconds;
        EXPECT_EQ(FormatBlockTime(c.seconds, u','), QString(c.point).replace(u'.', u',')) << c.seconds;
    }
}

TEST(LyricsBlock, FourSyllablesWithPointAndComma) {
    const SyllableArray list =
        List({At(0.5, "Hel"), At(0.75, "lo "), At(1.2, "world", true), At(3, "Bye", true)});
    // The line break follows the syllable marked as line end, so [3] opens a new line; the space
    // in "lo " belongs to the text and has to survive.
    EXPECT_EQ(ComposeLyricsBlock(list, u'.'),
              "#Canterel\r\n[0.5]Hel[0.75]lo [1.2]world\r\n[3]Bye\r\n#End Canterel\r\n");
    EXPECT_EQ(ComposeLyricsBlock(list, u','),
              "#Canterel\r\n[0,5]Hel[0,75]lo [1,2]world\r\n[3]Bye\r\n#End Canterel\r\n");
    // Without the last line end, and a negative time, the same lines.
    const SyllableArray open = List({At(-0.15, "a", true), At(2, "")});
    // The last syllable has no line end here, yet its line is still closed before the end marker,
    // and an empty text keeps its time tag.
    EXPECT_EQ(ComposeLyricsBlock(open, u'.'), "#Canterel\r\n[-0.15]a\r\n[2]\r\n#End Canterel\r\n");
}

TEST(GraphsBlock, WorkedExampleAndAllPreferences) {
    SongGraphs graphs;
    graphs.Artist = "The Artist";
    graphs.Title = "The Title";
    graphs.ForeColor = 16777215;
    // Zero is a colour that was set and must be written; fields left unset, such as OutlineColor2,
    // get no line at all.
    graphs.OutlineColor1 = 0;
    graphs.Alignment = 1;
    graphs.Layout = 2;
    PictureArray pictures;
    // The path holds "%1" although % also separates the fields: it must come out unchanged, which
    // a text filled in with QString::arg could break. Without an effect, just the path and the
    // time are written.
    pictures.Append(KaraokePicture{"/pics/a%1.jpg", 0, {}, {}, 0});
    // The written order differs from the members': speed 5 comes before the direction, giving
    // %35%Slide%5%Left.
    pictures.Append(KaraokePicture{"/pics/b.jpg", 35, "Slide", "Left", 5});
    EXPECT_EQ(ComposeGraphsBlock(graphs, pictures),
              "#CTRGraphs\r\n#ARTIST=The Artist\r\n#TITLE=The Title\r\n#FORE COLOR=16777215\r\n"
              "#OUTLINE COLOR 1=0\r\n#ALIGNMENT=1\r\n#LAYOUT=2\r\n#IMAGE=/pics/a%1.jpg%0\r\n"
              "#IMAGE=/pics/b.jpg%35%Slide%5%Left\r\n\r\n#End CTRGraphs\r\n");
    EXPECT_EQ(ComposeGraphsBlock(SongGraphs{}, PictureArray{}),
              "#CTRGraphs\r\n\r\n#End CTRGraphs\r\n");
    SongGraphs every;
    every.Picture = "/p.png";
    every.HighlightColor = 1;
    every.OutlineColor2 = 2;
    every.OutlineColor3 = 3;
    // A negative colour is written like the others, not taken for an unset one.
    every.OutlineColor4 = -2;
    every.BackColor = 255;
    EXPECT_EQ(ComposeGraphsBlock(every, PictureArray{}),
              "#CTRGraphs\r\n#PICTURE=/p.png\r\n#HIGHLIGHT COLOR=1\r\n#OUTLINE COLOR 2=2\r\n"
              "#OUTLINE COLOR 3=3\r\n#OUTLINE COLOR 4=-2\r\n#BACK COLOR=255\r\n\r\n#End CTRGraphs\r\n");
}

TEST(LrcExport, TimeTexts) {
    // Line times round to whole seconds with ties to even: 75.5 gives 01:16, 74.5 gives 01:14, and
    // 59.5 carries into 01:00. Minutes run past 59 without hours, so 6000 is 100:00. KOK keeps
    // plain seconds with four decimals and a comma. Negative times become zero. 0.29 lies slightly
    // below its decimal value as a double, so a bare multiply by 100 and cut would give 28
    // hundredths instead of 29.
    const struct {
        double seconds;
        const char* line;
        const char* syllable;
        const char* kok;
    } cases[] = {
        {75.5, "01:16", "01:15.50", "75,5000"},  {74.5, "01:14", "01:14.50", "74,5000"},
        {59.5, "01:00", "00:59.50", "59,5000"},  {600, "10:00", "10:00.00", "600,0000"},
        {6000, "100:00", "100:00.00", "6000,0000"}, {0.29, "00:00", "00:00.29", "0,2900"},
        {75.999, "01:16", "01:15.99", "75,9990"}, {600.07, "10:00", "10:00.07", "600,0700"},
        {12, "00:12", "00:12.00", "12,0000"},    {0, "00:00", "00:00.00", "0,0000"},
        {125.25, "02:05", "02:05.25", "125,2500"}, {5.55e-17, "00:00", "00:00.00", "0,0000"},
        {-0.15, "00:00", "00:00.00", "0,0000"},  {3.14159, "00:03", "00:03.14", "3,1415"},
        // cut, never rounded, whatever the digits after the cut; the line time rounds the time
        {75.9996, "01:16", "01:15.99", "75,9996"}, {75.49996, "01:15", "01:15.49", "75,4999"},
        {76.2, "01:16", "01:16.20", "76,2000"},  {0.1 + 0.2, "00:00", "00:00.30", "0,3000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLrcLineTime(c.seconds), c.line) << c.seconds;
        EXPECT_EQ(FormatLrcTime(c.seconds), c.syllable) << c.seconds;
        EXPECT_EQ(FormatKokTime(c.seconds), c.kok) << c.seconds;
    }
}

TEST(LrcExport, FilesWithAndWithoutTheLastLineEnd) {
    const SyllableArray three =
        List({At(75.5, "Hello "), At(76.2, "world", true), At(80.1, "Bye", true)});
    // A line takes its first syllable's time, so 76.2 does not appear.
    EXPECT_EQ(ComposeLrc(three, LrcExportMode::LineTimes), "[01:16]Hello world\r\n[01:20]Bye\r\n");
    // The first syllable's time stands in square brackets, later ones in angle brackets. A closing
    // line end on the last syllable adds an empty line here and in KOK, but not with line times.
    EXPECT_EQ(ComposeLrc(three, LrcExportMode::SyllableTimes),
              "[01:15.50]Hello <01:16.20>world\r\n[01:20.10]Bye\r\n\r\n");
    EXPECT_EQ(ComposeKok(three), "Hello ;75,5000;world;76,2000;\r\nBye;80,1000;\r\n\r\n");

    const struct {
        bool lineEnd;
        const char* lines;
        const char* syllables;
        const char* kok;
    } one[] = {
        {true, "[01:16]la\r\n", "[01:15.50]la\r\n\r\n", "la;75,5000;\r\n\r\n"},
        {false, "[01:16]la\r\n", "[01:15.50]la\r\n", "la;75,5000;\r\n"},
    };
    for (const auto& c : one) {
        const SyllableArray list = List({At(75.5, "la", c.lineEnd)});
        EXPECT_EQ(ComposeLrc(list, LrcExportMode::LineTimes), c.lines);
        EXPECT_EQ(ComposeLrc(list, LrcExportMode::SyllableTimes), c.syllables);
        EXPECT_EQ(ComposeKok(list), c.kok);
    }
    // A semicolon in the text is written as it stands.
    EXPECT_EQ(ComposeKok(List({At(1, "a;b")})), "a;b;1,0000;\r\n");
}

TEST(LyricsText, WrittenInTheCodePageWhenItHoldsTheText) {
    // This global selects the code page: the euro sign is byte 0x80 with it off, as in
    // Windows-1252.
    PolishUI = false;
    EXPECT_EQ(EncodeLyricsText("caf\u00e9 \u20ac"), QByteArray("caf\xe9 \x80"));
    // A character the code page lacks makes the whole text UTF-8, never "?".
    EXPECT_EQ(EncodeLyricsText("\u0105 \u00e9"), QByteArray("\xc4\x85 \xc3\xa9"));
    // Code-page bytes that would read back as UTF-8 as other text.
    const QString tricky = QString::fromLatin1("\xc3\xa9");
    // The two characters encode to C3 A9 in the code page, which is also valid UTF-8 for a single
    // "é"; the round trip must give back both.
    EXPECT_EQ(DecodeLyricsText(EncodeLyricsText(tricky)), tricky);
    PolishUI = true;
    // The letter that forced UTF-8 above fits in one byte under this code page.
    EXPECT_EQ(EncodeLyricsText("\u0105"), QByteArray("\xb9"));
    // Other tests in the same process share the global, so it is put back; the EXPECT checks above
    // do not return early and skip this.
    PolishUI = false;
}

} // namespace
} // namespace canterel
