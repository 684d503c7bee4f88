#include "lyrics/LyricsText.h"

#include "core/LanguageTexts.h"
#include "platform/text/CodePage.h"

#include <algorithm>

namespace canterel {

QString DecodeLyricsText(QByteArrayView bytes) {
    return platform::DecodeFileText(bytes.toByteArray(), PolishUI);
}

QStringList DecodeLyricsTexts(const QList<QByteArray>& texts) {
    // Texts that are each UTF-8 are so together; only texts that are not (a character may be
    // split between two) are looked at joined, which copies them all.
    const bool eachUtf8 = std::all_of(texts.begin(), texts.end(), [](const QByteArray& text) {
        return platform::DetectEncoding(text, false) == platform::TextEncoding::Utf8;
    });
    const auto encoding =
        eachUtf8 ? platform::TextEncoding::Utf8 : platform::DetectEncoding(texts.join(), PolishUI);
    QStringList decoded;
    decoded.reserve(texts.size());
    for (const QByteArray& text : texts)
        decoded.append(platform::DecodeText(text, encoding));
    return decoded;
}

QByteArray EncodeLyricsText(const QString& text) {
    const QByteArray ansi = platform::EncodeText(text, platform::AnsiCodePage(PolishUI));
    // A character the code page lacks comes back as "?"; code-page bytes that happen to be
    // valid UTF-8 would come back as other characters.
    if (platform::DecodeFileText(ansi, PolishUI) == text) return ansi;
    return text.toUtf8();
}

std::vector<QStringView> SplitCrLf(QStringView text) {
    std::vector<QStringView> lines;
    for (QStringView line : text.tokenize(u"\r\n"))
        lines.push_back(line);
    return lines;
}

void ForEachLine(QStringView text, const std::function<bool(QStringView line)>& read) {
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (!read(line)) return;
    }
}

QString CompanionPath(const QString& songPath, const QString& extension) {
    // Only a dot in the file's own name starts its extension: a folder may have a dot in its
    // name ("album.v2/song"), and a song may have no extension at all.
    const qsizetype nameStart = songPath.lastIndexOf(u'/') + 1;
    const qsizetype dot = songPath.lastIndexOf(u'.');
    if (dot < nameStart) return songPath + u'.' + extension;
    return songPath.left(dot + 1) + extension;
}

} // namespace canterel
