#include "core/LanguageTexts.h"

#include "core/Registry.h"
#include "platform/text/CodePage.h"

#include <QFile>

namespace canterel {

bool PolishUI = false;
bool FrenchUI = false;
QString LangText;

namespace {

QString resourcePath(UiLanguage language) {
    switch (language) {
    case UiLanguage::Polish:
        return QStringLiteral(":/lang/polish.txt");
    case UiLanguage::French:
        return QStringLiteral(":/lang/french.txt");
    case UiLanguage::English:
        break;
    }
    return QStringLiteral(":/lang/english.txt");
}

// Whether `pos` is where a line begins: the start of the text or just after a line feed (the
// texts end their lines in CR LF, but a text saved with LF alone reads the same).
bool atLineStart(const QString& text, qsizetype pos) {
    return pos == 0 || text.at(pos - 1) == QLatin1Char('\n');
}

} // namespace

void LoadLanguage() {
    const QString setting = GetRegString(ProgramKey, QStringLiteral("language"));
    // Exact, case-sensitive matches only; PolishUI may already be set by the settings object.
    if (setting == QStringLiteral("pl")) PolishUI = true;
    if (setting == QStringLiteral("fr")) FrenchUI = true;
    const UiLanguage language = PolishUI   ? UiLanguage::Polish
                                : FrenchUI ? UiLanguage::French
                                           : UiLanguage::English;
    LangText = BuiltInLanguageText(language);
}

void ResetLanguage() {
    PolishUI = FrenchUI = false;
    LangText.clear();
}

QString BuiltInLanguageText(UiLanguage language) {
    QFile file(resourcePath(language));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Our texts are UTF-8; a text kept in its Windows code page decodes as well.
    return platform::DecodeFileText(file.readAll(), language == UiLanguage::Polish);
}

QString FindLangEntry(const QString& text, const QString& key) {
    // "->" must follow the key directly, so "Details" never finds "DetailsCaption->". The first
    // line of the text and a last line without a line break count like any other line.
    const QString needle = key + QStringLiteral("->");
    for (qsizetype pos = text.indexOf(needle); pos >= 0; pos = text.indexOf(needle, pos + 1)) {
        if (!atLineStart(text, pos)) continue;
        const qsizetype start = pos + needle.size();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        QString value = text.mid(start, lineEnd < 0 ? -1 : lineEnd - start);
        if (value.endsWith(QLatin1Char('\r'))) value.chop(1);
        return value;
    }
    return {};
}

QString FindLangEntry(const QString& key) {
    return FindLangEntry(LangText, key);
}

QString GetText(const QString& key) {
    QString text = FindLangEntry(key);
    text.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    // Only the first "^" marks the accelerator; any later one is shown as it stands.
    const qsizetype caret = text.indexOf(QLatin1Char('^'));
    if (caret >= 0) text[caret] = QLatin1Char('&');
    return text;
}

} // namespace canterel
