#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

namespace canterel::platform {
namespace {

// Each byte of a code page is its character; a byte the code page leaves undefined is U+FFFD.
TEST(CodePage, BytesDecodeToTheCodePagesCharacters) {
    const struct {
        const char* what;
        TextEncoding encoding;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"ASCII", TextEncoding::Windows1252, "Song 1\t", QStringLiteral("Song 1\t")},
        {"Latin-1 letters", TextEncoding::Windows1252, "caf\xE9 \xFC\xDF",
         QStringLiteral("caf\u00E9 \u00FC\u00DF")},
        {"the euro and quotes", TextEncoding::Windows1252, "\x80\x93\x94",
         QStringLiteral("\u20AC\u201C\u201D")},
        {"undefined", TextEncoding::Windows1252, "a\x81", QStringLiteral("a\uFFFD")},
        {"Polish", TextEncoding::Windows1250, "\xB9\xE6\x9C\xBF",
         QStringLiteral("\u0105\u0107\u015B\u017C")},
        {"UTF-8", TextEncoding::Utf8, "caf\xC3\xA9", QStringLiteral("caf\u00E9")},
        {"nothing", TextEncoding::Windows1250, "", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeText(c.bytes, c.encoding), c.text) << c.what;
        const TextDecoder decode(c.encoding);
        EXPECT_EQ(decode(c.bytes) + decode(c.bytes), c.text + c.text) << c.what << ", in pieces";
    }
}

// The bytes a text takes written as UTF-8: one for ASCII, two or three for a code page's
// letters, the bytes as they are for UTF-8.
TEST(CodePage, Utf8SizeIsTheDecodedTextsSizeInUtf8) {
    const struct {
        TextEncoding encoding;
        QByteArray bytes;
    } cases[] = {
        {TextEncoding::Windows1252, "Song 1"},          {TextEncoding::Windows1252, "caf\xE9"},
        {TextEncoding::Windows1252, "\x80\x92\x81"},  {TextEncoding::Windows1250, "\xA3\xF3" "d\x9F"},
        {TextEncoding::Utf8, "caf\xC3\xA9"},            {TextEncoding::Utf8, "caf\xE9"},
    };
    for (const auto& c : cases) {
        const TextDecoder decode(c.encoding);
        const qsizetype expected = c.encoding == TextEncoding::Utf8 ? c.bytes.size() : decode(c.bytes).toUtf8().size();
        EXPECT_EQ(decode.Utf8Size(c.bytes), expected) << c.bytes.toHex().toStdString();
    }
}

// What is written in a code page reads back as it was; what it cannot hold becomes "?".
TEST(CodePage, TextEncodesIntoTheCodePage) {
    EXPECT_EQ(EncodeText(QStringLiteral("caf\u00E9 \u20AC"), TextEncoding::Windows1252),
              QByteArray("caf\xE9 \x80"));
    EXPECT_EQ(EncodeText(QStringLiteral("\u0105\u4E00b"), TextEncoding::Windows1250),
              QByteArray("\xB9?b"));
    EXPECT_EQ(
        DecodeFileText(EncodeText(QStringLiteral("\u017C\u00F3\u0142w"), AnsiCodePage(true)), true),
        QStringLiteral("\u017C\u00F3\u0142w"));
}

} // namespace
} // namespace canterel::platform
