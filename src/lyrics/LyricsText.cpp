#include "lyrics/LyricsText.h"

#include "core/LanguageTexts.h"
#include "platform/text/CodePage.h"

namespace canterel {

QString DecodeLyricsText(QByteArrayView bytes) {
    return platform::DecodeFileText(bytes.toByteArray(), PolishUI);
}

QStringList DecodeLyricsTexts(const QList<QByteArray>& texts) {
    const auto encoding = platform::DetectEncoding(texts.join(), PolishUI);
    QStringList decoded;
    decoded.reserve(texts.size());
    for (const QByteArray& text : texts)
        decoded.append(platform::DecodeText(text, encoding));
    return decoded;
}

std::vector<QStringView> SplitCrLf(QStringView text) {
    std::vector<QStringView> lines;
    for (QStringView line : text.tokenize(u"\r\n"))
        lines.push_back(line);
    return lines;
}

std::vector<QStringView> SplitLines(QStringView text) {
    std::vector<QStringView> lines;
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        lines.push_back(line);
    }
    return lines;
}

QString CompanionPath(const QString& songPath, const QString& extension) {
    return songPath.left(songPath.lastIndexOf(u'.') + 1) + extension;
}

} // namespace canterel
