/*
 * Checks how texts are looked up by key in lines of the form "key->text", and how the language is
 * chosen. GetText answers from the global LangText and turns "|" into a line break and the first
 * "^" into "&", while FindLangEntry gives the value as it is stored. LangText, PolishUI and
 * FrenchUI are shared by the whole process, so tests that change them do it under a LanguageScope.
 * The built-in texts are compared key by key, and LoadLanguage is run against different stored
 * settings.
 */
#include "core/LanguageTexts.h"

#include "core/Registry.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Puts a language text in place for one test and restores the previous state after it.
class LanguageScope {
public:
    // The old values are copied in the initialiser list, before the body overwrites LangText. The
    // two flags are saved but not changed, so a test that needs certain values sets them after
    // making the scope.
    explicit LanguageScope(const QString& text)
        : text_(LangText), polish_(PolishUI), french_(FrenchUI) {
        LangText = text;
    }
    ~LanguageScope() {
        LangText = text_;
        PolishUI = polish_;
        FrenchUI = french_;
    }
    // A copy would put the old state back a second time, at the end of its own life.
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    QString text_;
    bool polish_;
    bool french_;
};

// A small text with every case the lookup must tell apart. Its first line is an entry and its
// last line has no line break.
const QString kText = QStringLiteral("First->one\r\n"
                                     "[Editor]\r\n"
                                     "// Commented->never\r\n"
                                     "Details->GRAPHICS\r\n"
                                     "DetailsCaption->Karaoke details\r\n"
                                     "Msg->Line one.|Line two?\r\n"
                                     "OnlyBar->|\r\n"
                                     "EndsInBar->text|\r\n"
                                     "Menu->^Plik ^dwa\r\n"
                                     "Amp->Feedback & Support\r\n"
                                     "Spaced-> Record directory \r\n"
                                     "ShortCorrect-->Correct -\r\n"
                                     "Display+Offset->plus\r\n"
                                     "Inline->see Hidden->no\r\n"
                                     "  Indented->no\r\n"
                                     "\r\n"
                                     "[Preferences]\r\n"
                                     "Twice->first\r\n"
                                     "Twice->second\r\n"
                                     "Last->end");

struct LookupCase {
    const char* key;
    const char* text;
};

TEST(LanguageTexts, LookupRules) {
    const LookupCase cases[] = {
        {"First", "one"},        // an entry on the text's first line
        {"Last", "end"},         // a last line without a line break
        {"Details", "GRAPHICS"}, // a key that prefixes another finds its own
        {"DetailsCaption", "Karaoke details"},
        {"Detail", ""},                    // "->" must follow the key directly
        {"details", ""},                   // keys are case-sensitive
        {"Msg", "Line one.\r\nLine two?"}, // every "|" is a line break
        {"OnlyBar", "\r\n"},
        {"EndsInBar", "text\r\n"},
        {"Menu", "&Plik ^dwa"},           // only the first "^" becomes "&"
        {"Amp", "Feedback & Support"},    // a "&" of its own stays
        {"Spaced", " Record directory "}, // nothing is trimmed
        {"ShortCorrect-", "Correct -"},   // "-->" after a key ending in "-"
        {"ShortCorrect", ""},
        {"Display+Offset", "plus"},
        {"Hidden", ""}, // only at the start of a line
        {"Indented", ""},
        {"Commented", ""},
        {"Twice", "first"}, // first line wins, sections play no part
        {"Missing", ""},
    };
    const LanguageScope scope(kText);
    for (const auto& c : cases)
        EXPECT_EQ(GetText(QString::fromUtf8(c.key)), QString::fromUtf8(c.text)) << c.key;
}

TEST(LanguageTexts, FindLangEntryGivesTheRawValue) {
    const LanguageScope scope(kText);
    // Both marks are still in the value here; for the same keys GetText gives "Line one.\r\nLine
    // two?" and "&Plik ^dwa".
    EXPECT_EQ(FindLangEntry(QStringLiteral("Msg")), QStringLiteral("Line one.|Line two?"));
    EXPECT_EQ(FindLangEntry(QStringLiteral("Menu")), QStringLiteral("^Plik ^dwa"));
    EXPECT_EQ(FindLangEntry(QStringLiteral("Missing")), QString());
}

TEST(LanguageTexts, LinesEndingInLineFeedAloneReadTheSame) {
    QString text = kText;
    // A lookup that relied on "\r\n" to end a value would now run one entry into the next.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(FindLangEntry(text, QStringLiteral("First")), QStringLiteral("one"));
    EXPECT_EQ(FindLangEntry(text, QStringLiteral("Msg")), QStringLiteral("Line one.|Line two?"));
    EXPECT_EQ(FindLangEntry(text, QStringLiteral("Last")), QStringLiteral("end"));
}

TEST(LanguageTexts, NoTextAnswersEmpty) {
    // The braces matter: with QString() in their place the line would declare a function named
    // scope and no text would be set.
    const LanguageScope scope(QString{});
    EXPECT_EQ(GetText(QStringLiteral("MsgNew")), QString());
}

// The keys of every entry line of a language text, in order.
QStringList entryKeys(const QString& text) {
    QStringList keys;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // A commented-out entry holds "->" too and would be counted as a key without this skip.
        if (line.startsWith(QStringLiteral("//")) || line.startsWith(QLatin1Char('['))) continue;
        // The first arrow ends the key. In "ShortCorrect-->Correct -" it starts at the second "-",
        // which leaves the key "ShortCorrect-"; a later arrow belongs to the text.
        const qsizetype arrow = line.indexOf(QStringLiteral("->"));
        // -1 means a line without an entry and 0 an empty key; both are left out. The "\r" that
        // splitting at "\n" leaves at the end of a line lies after the arrow, so it does not get
        // into the key.
        if (arrow > 0) keys << line.left(arrow);
    }
    return keys;
}

TEST(LanguageTexts, EveryLanguageHoldsTheSameKeysWithTexts) {
    const QString english = BuiltInLanguageText(UiLanguage::English);
    const QStringList keys = entryKeys(english);
    // With no keys the loops below would check nothing and pass.
    ASSERT_FALSE(keys.isEmpty());
    for (const UiLanguage language : {UiLanguage::Polish, UiLanguage::French}) {
        const QString text = BuiltInLanguageText(language);
        for (const QString& key : keys) {
            EXPECT_FALSE(FindLangEntry(english, key).isEmpty()) << key.toStdString();
            EXPECT_FALSE(FindLangEntry(text, key).isEmpty())
                << key.toStdString() << " in language " << static_cast<int>(language);
        }
        // The loop above finds keys that are missing or have no text; comparing the lists also
        // catches keys that are extra, repeated or in another order.
        EXPECT_EQ(entryKeys(text), keys) << "language " << static_cast<int>(language);
    }
}

TEST(LanguageTexts, EnglishTextsOfDifferentWindows) {
    const LookupCase cases[] = {
        {"MsgNew", "All data inside editor will be lost.\r\nContinue anyway?"},
        {"DetailsNoMedia", "First you must open media file\r\nto set or change graphics settings."},
        {"Fullscreen", "Fullscreen"},
        {"FitText", "Fit text to window"},
        {"SwitchMicrophone", "Switch microphone on/off"},
        {"StopRecording", "Stop recording first."},
        {"DialogAddFiles", "Add files"},
        {"FilterOpenAudio", "Audio files"},
        {"FileOpen", "Open file(s)"},
        {"btnAdd", "Add"},
        {"SortRandom", "Sort random"},
        {"MenuSaveAs", "Save lyrics as..."},
        {"Display-Offset", "Time offset -100 ms"},
        {"ButtonOK", "Ok"},
        {"Recording", " Record directory "},
        {"ShortOffset-", "Time offset -"},
        {"PictureCaption", "Picture details"},
        {"ChannelSwitch", "Switch channel On/Off"},
        {"MidiRestore", "Restore settings"},
        {"FeedbackCaption", "Feedback & Support"},
        {"ErrorFilesize", "The file cannot be greater than 600 kB."},
    };
    const LanguageScope scope(BuiltInLanguageText(UiLanguage::English));
    for (const auto& c : cases)
        EXPECT_EQ(GetText(QString::fromUtf8(c.key)), QString::fromUtf8(c.text)) << c.key;
}

TEST(LanguageTexts, TranslationsKeepTheirLettersAndAccelerators) {
    {
        // The inner braces end the Polish scope before the French one begins, so each restores the
        // state it found.
        const LanguageScope scope(BuiltInLanguageText(UiLanguage::Polish));
        EXPECT_TRUE(GetText(QStringLiteral("MenuFile")).startsWith(QLatin1Char('&')));
        EXPECT_EQ(GetText(QStringLiteral("Next")), QStringLiteral("Następny"));
        // The message must keep exactly one "|" in translation, which GetText turns into this line
        // break.
        EXPECT_EQ(GetText(QStringLiteral("MsgNew")).count(QStringLiteral("\r\n")), 1);
    }
    {
        const LanguageScope scope(BuiltInLanguageText(UiLanguage::French));
        EXPECT_TRUE(GetText(QStringLiteral("MenuFile")).startsWith(QLatin1Char('&')));
        EXPECT_EQ(GetText(QStringLiteral("Fullscreen")), QStringLiteral("Plein écran"));
    }
}

struct SettingCase {
    const char* setting;
    bool polishBefore;
    const char* next; // the text of "Next" in the chosen language
    bool polish;
    bool french;
};

TEST(LanguageTexts, LoadLanguageFollowsTheSetting) {
    // Only lower-case "pl" and "fr" change the language; the other settings here give English. A
    // PolishUI that is already set is not cleared and decides the text: with "fr" both flags end
    // up true, yet "Next" is "Następny".
    const SettingCase cases[] = {
        {"", false, "Next", false, false},      {"en", false, "Next", false, false},
        {"pl", false, "Następny", true, false}, {"PL", false, "Next", false, false},
        {"fr", false, "Suivant", false, true},  {"FR", false, "Next", false, false},
        {"fr", true, "Następny", true, true},   {"en", true, "Następny", true, false},
    };
    // Read before the loop overwrites the setting and written back after it. The checks between
    // are EXPECTs, which do not leave the function, so a failed row does not prevent the
    // restoring.
    const QString saved = GetRegString(ProgramKey, QStringLiteral("language"));
    for (const auto& c : cases) {
        // One scope per row puts LangText and both flags back before the next row, so none sees
        // what LoadLanguage left behind. The flags are set only after the scope has saved them.
        const LanguageScope scope(QString{});
        PolishUI = c.polishBefore;
        FrenchUI = false;
        SetRegValue(ProgramKey, QStringLiteral("language"), QString::fromUtf8(c.setting));
        LoadLanguage();
        EXPECT_EQ(GetText(QStringLiteral("Next")), QString::fromUtf8(c.next)) << c.setting;
        EXPECT_EQ(PolishUI, c.polish) << c.setting;
        EXPECT_EQ(FrenchUI, c.french) << c.setting;
    }
    SetRegValue(ProgramKey, QStringLiteral("language"), saved);
}

} // namespace
} // namespace canterel
