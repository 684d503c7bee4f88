/*
 * Checks the conversions between text and numbers, and between bytes and text, on short literal
 * inputs. The number tests cover prefixes that parse, results that stay finite, ties in rounding
 * and range limits. The code page tests encode a text and decode it again, with a flag choosing
 * the code page used when the bytes are not UTF-8.
 */
#include "platform/text/LeadingNumber.h"

#include "platform/text/CodePage.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace canterel::platform;

TEST(LeadingNumber, TableOfTexts) {
    // Spaces, tabs and line feeds are skipped even between digits, so " 1 2.5x" reads as 12.5, but
    // a carriage return stops the number. An exponent without digits is dropped: "1e" is 1.
    const struct {
        const char16_t* text;
        double expected;
    } cases[] = {
        {u" 1 2.5x", 12.5}, {u"&H1F", 31},  {u"&h1f", 31},     {u"&O17", 15}, {u"1,5", 1},
        {u"", 0},           {u"abc", 0},    {u"-3.25", -3.25}, {u"+\t7", 7},  {u"1.2.3", 1.2},
        {u".5", 0.5},       {u"1e3", 1000}, {u"2E-1x", 0.2},   {u"1e", 1},    {u"-", 0},
        {u"\n 4\n2", 42},   {u"\r5", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QStringView(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(LeadingNumber, HugeTextStaysBounded) {
    // A million nines are far beyond the range of a double, so plain conversion would give
    // infinity.
    const QString text = QString(1'000'000, u'9');
    EXPECT_TRUE(std::isfinite(LeadingNumber(text)));
}

TEST(RoundHalfEven, TiesGoToEven) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.12345, 3), 0.123);
}

TEST(LeadingInteger, RejectsOutOfRange) {
    qint64 v = 0;
    EXPECT_TRUE(LeadingInteger(u"32767", -32768, 32767, v));
    EXPECT_EQ(v, 32767);
    EXPECT_FALSE(LeadingInteger(u"32768", -32768, 32767, v));
}

TEST(CodePage, Utf8IsKeptAndAnsiFallsBackToTheUiCodePage) {
    // Four of the six letters take two bytes in UTF-8, making 10 bytes, against one byte each in
    // Windows-1250.
    const QByteArray utf8 = QStringLiteral("Zażółć").toUtf8();
    EXPECT_EQ(DetectEncoding(utf8, false), TextEncoding::Utf8);
    EXPECT_EQ(DecodeFileText(utf8, false), QStringLiteral("Zażółć"));

    const QByteArray cp1250 = EncodeText(QStringLiteral("Zażółć"), TextEncoding::Windows1250);
    EXPECT_EQ(cp1250.size(), 6);
    EXPECT_EQ(DetectEncoding(cp1250, true), TextEncoding::Windows1250);
    EXPECT_EQ(DecodeFileText(cp1250, true), QStringLiteral("Zażółć"));

    // A lone E9 at the end is an incomplete UTF-8 sequence, so the text falls back to the code
    // page, Windows-1252 for false.
    const QByteArray cp1252("Caf\xE9", 4);
    EXPECT_EQ(DecodeFileText(cp1252, false), QStringLiteral("Café"));
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(EncodeText(QStringLiteral("a\u4e2db"), TextEncoding::Windows1252), QByteArray("a?b"));
}
