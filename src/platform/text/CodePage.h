#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

namespace canterel::platform {

// The encodings text files are read and written in: bytes that are valid UTF-8 are UTF-8,
// otherwise the code page of the user-interface language.
enum class TextEncoding { Utf8, Windows1250, Windows1252 };

// windows-1250 for a Polish user interface, windows-1252 otherwise.
TextEncoding AnsiCodePage(bool polishUi);

// UTF-8 when the bytes are valid UTF-8, else the ANSI code page of the user interface.
TextEncoding DetectEncoding(QByteArrayView bytes, bool polishUi);

QString DecodeText(const QByteArray& bytes, TextEncoding encoding);

// Decodes the pieces of one text (the lines of a file) in one encoding: a code page's table of
// characters is made once for all of them. A byte the code page leaves undefined gives U+FFFD.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    QString operator()(QByteArrayView bytes) const;
    // The bytes the decoded text takes written as UTF-8; in UTF-8, the bytes as they are.
    qsizetype Utf8Size(QByteArrayView bytes) const;
    bool IsUtf8() const { return encoding_ == TextEncoding::Utf8; }

private:
    TextEncoding encoding_;
    std::array<char16_t, 256> characters_{}; // of each byte, in a code page
};
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// Detects and decodes in one step.
QString DecodeFileText(const QByteArray& bytes, bool polishUi);

} // namespace canterel::platform
