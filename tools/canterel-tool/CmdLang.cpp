// lang KEY [--lang en|pl|fr]: the user-interface text of KEY as the program shows it (English
// unless --lang says otherwise), its line breaks written as plain new lines.
#include "core/LanguageTexts.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace canterel::tool {
namespace {

std::optional<UiLanguage> languageFromCode(const QString& code) {
    if (code == QStringLiteral("en")) return UiLanguage::English;
    if (code == QStringLiteral("pl")) return UiLanguage::Polish;
    if (code == QStringLiteral("fr")) return UiLanguage::French;
    return std::nullopt;
}

} // namespace

int cmdLang(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList rest = args;
    std::optional<UiLanguage> language = UiLanguage::English;
    const qsizetype option = rest.indexOf(QStringLiteral("--lang"));
    if (option >= 0) {
        language = option + 1 < rest.size() ? languageFromCode(rest[option + 1]) : std::nullopt;
        rest.remove(option, std::min<qsizetype>(2, rest.size() - option));
    }
    if (rest.size() != 1 || !language) {
        err << "usage: canterel-tool lang KEY [--lang en|pl|fr]\n";
        return 2;
    }
    LangText = BuiltInLanguageText(*language);
    const QString text = GetText(rest.first());
    if (text.isEmpty()) {
        err << "lang: no text for " << rest.first() << '\n';
        return 1;
    }
    out << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    return 0;
}

} // namespace canterel::tool
