#pragma once

#include <QString>

namespace canterel {

// The user interface speaks Polish. Set at start-up by the settings object and by LoadLanguage
// from the "language" setting; nothing clears it.
extern bool PolishUI;

// The user interface speaks French ("language" is "fr").
extern bool FrenchUI;

// The language text in use, whole: "Key->text" entry lines, with comment lines and [section]
// headers for the reader. Filled once by LoadLanguage.
extern QString LangText;

enum class UiLanguage { English, Polish, French };

// Chooses the language from the "language" setting ("pl" Polish, "fr" French, anything else,
// "PL" and "en" included, English) and fills LangText with its built-in text.
void LoadLanguage();

// No language chosen and no text, as at start.
void ResetLanguage();

// The built-in text of a language; "" when it cannot be read.
QString BuiltInLanguageText(UiLanguage language);

// The raw text of the first entry line of `key` in `text` (or in LangText), before "|" and "^"
// are rewritten; "" when no line holds the key.
QString FindLangEntry(const QString& text, const QString& key);
QString FindLangEntry(const QString& key);

// The display text of `key` in the current language: every "|" becomes a CR LF line break and
// the first "^" becomes the "&" of a menu accelerator. "" for a key the text does not hold.
QString GetText(const QString& key);

} // namespace canterel
