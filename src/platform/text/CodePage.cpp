/*
 * Turns bytes into text and back, in UTF-8 or one of two Windows code pages. Detection tests the
 * bytes for strict UTF-8 and otherwise falls back to the code page the language flag picks. A
 * decoder then passes UTF-8 to Qt, or looks each byte up in a table its constructor fills through
 * iconv, so one decoder can serve many pieces without opening iconv again. Writing goes to UTF-8
 * first, and iconv carries that on to a code page.
 */
#include "platform/text/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace canterel::platform {
namespace {

// Utf8 would get the 1252 name here, so both callers deal with UTF-8 before they ask.
const char* iconvName(TextEncoding encoding) {
    return encoding == TextEncoding::Windows1250 ? "WINDOWS-1250" : "WINDOWS-1252";
}

// Bytes in the UTF-8 sequence that this lead byte starts (1 for a stray byte).
size_t utf8Length(char lead) {
    // The longest form is tested first, because a lead of 0xF0 or more passes the lower bounds
    // too.
    const auto b = static_cast<unsigned char>(lead);
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

// Converts UTF-8 to a code page with glibc iconv; characters it cannot hold become "?".
QByteArray encode(const QByteArray& in, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    const std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
    QByteArray out;
    out.reserve(in.size() + 16);
    char buffer[4096];
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        // iconv moves src and dst on and lowers both counts. A full buffer (E2BIG) is no error:
        // the next round goes on with the buffer emptied.
        const size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            out.append('?'); // unconvertible character: replace it and go on
            // Stepping over the whole sequence gives one "?" per character: the two bytes of
            // U+017C, which windows-1252 lacks, become a single "?".
            const size_t step = utf8Length(*src);
            // The limit keeps the unsigned srcLeft from wrapping when the last sequence is cut
            // off.
            src += std::min(step, srcLeft);
            srcLeft -= std::min(step, srcLeft);
        }
    }
    return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no cut-off sequence.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        const size_t length = utf8Length(static_cast<char>(b));
        if (length == 1 || b > 0xF4 || static_cast<size_t>(end - p) < length) return false;
        // Keeps the lead byte's payload bits. For C5 BC the mask is 0x1F, so 0x05 shifted by six
        // and joined with 0x3C gives U+017C.
        char32_t code = b & (0xFF >> (length + 1));
        for (size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // A code below the smallest that needs this length is an overlong form: C0 80 would give
        // 0, under 0x80.
        const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += length;
    }
    return true;
}

} // namespace

TextEncoding AnsiCodePage(bool polishUi) {
    return polishUi ? TextEncoding::Windows1250 : TextEncoding::Windows1252;
}

TextEncoding DetectEncoding(QByteArrayView bytes, bool polishUi) {
    // Empty and pure ASCII input passes as UTF-8.
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : AnsiCodePage(polishUi);
}

QString DecodeText(const QByteArray& bytes, TextEncoding encoding) {
    return TextDecoder(encoding)(bytes);
}

TextDecoder::TextDecoder(TextEncoding encoding) : encoding_(encoding) {
    if (encoding == TextEncoding::Utf8) return;
    for (char16_t b = 0; b < 0x80; ++b)
        characters_[b] = b;
    // Filled before iconv is opened, so the upper half reads as U+FFFD even when no converter is
    // found.
    std::fill(characters_.begin() + 0x80, characters_.end(), char16_t(0xFFFD));
    iconv_t cd = iconv_open("UTF-16LE", iconvName(encoding));
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    const std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
    // Each of the code pages' bytes is one character of the basic plane.
    for (int b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* src = &in;
        char* dst = reinterpret_cast<char*>(out);
        size_t srcLeft = 1;
        size_t dstLeft = sizeof out;
        // Puts the converter back in its initial state, so that a byte that failed leaves nothing
        // behind for the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Two bytes left of four means exactly one UTF-16 unit was written, low byte first.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && dstLeft == 2)
            characters_[static_cast<size_t>(b)] = static_cast<char16_t>(out[0] | (out[1] << 8));
    }
}

QString TextDecoder::operator()(QByteArrayView bytes) const {
    if (encoding_ == TextEncoding::Utf8) return QString::fromUtf8(bytes);
    // A code page gives one UTF-16 unit per byte, so the length is known beforehand.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes)
        *out++ = characters_[static_cast<unsigned char>(c)];
    return text;
}

qsizetype TextDecoder::Utf8Size(QByteArrayView bytes) const {
    if (encoding_ == TextEncoding::Utf8) return bytes.size();
    qsizetype size = 0;
    for (const char c : bytes) {
        const char16_t character = characters_[static_cast<unsigned char>(c)];
        // Three bytes are the most, as the table holds single UTF-16 units: byte 0x80 of
        // windows-1252, U+20AC, counts 3.
        size += character < 0x80 ? 1 : character < 0x800 ? 2 : 3;
    }
    return size;
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return text.toUtf8();
    return encode(text.toUtf8(), iconvName(encoding));
}

QString DecodeFileText(const QByteArray& bytes, bool polishUi) {
    return DecodeText(bytes, DetectEncoding(bytes, polishUi));
}

} // namespace canterel::platform
