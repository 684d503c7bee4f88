// Every small window of the program shows its captions whole in each language, with whatever
// fonts the machine has.
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "dialogs/About.h"
#include "dialogs/Feedback.h"
#include "dialogs/frmInfo.h"
#include "editor/Editor.h"
#include "editor/lrcForm.h"
#include "editor/offset.h"
#include "engine/MP3Class.h"
#include "controls/Instrum.h"
#include "controls/MIDIInfo.h"
#include "playlist/plPrefs.h"
#include "support/CaptionFit.h"
#include "support/ProgramFixture.h"

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Builds nine windows afresh in each of three languages, shows them one at a time and hands each
// to the caption check, labelled for example "pl About". A window is destroyed before the next is
// made. The teardown then flushes deletions that are still queued.
class WindowsFitTextTest : public test::ProgramFixture {
protected:
    void TearDown() override {
        ProgramFixture::TearDown();
        // Plain event processing outside a running event loop leaves deleteLater requests waiting;
        // the null receiver delivers them for every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(WindowsFitTextTest, EveryCaptionFitsInEachLanguage) {
    MP3Class tag;
    // Factories, not finished windows: each window must be constructed after its language is set.
    // The frmInfo one borrows `tag`, which outlives the loops.
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"plPrefs", [] { return new plPrefs; }},
        {"frmInfo", [&] { return new frmInfo(tag, 0); }},
        {"MIDIInfo", [] { return new MIDIInfo; }},
        {"About", [] { return new About; }},
        {"Feedback", [] { return new Feedback; }},
        {"lrcForm", [] { return new lrcForm; }},
        {"Instrum", [] { return new Instrum; }},
        {"offset", [] { return new offset; }},
        {"Editor", [] { return new Editor; }},
    };
    for (const auto& [language, name] : {std::pair{UiLanguage::English, "en"}, std::pair{UiLanguage::Polish, "pl"},
                                         std::pair{UiLanguage::French, "fr"}}) {
        LangText = BuiltInLanguageText(language);
        for (const auto& [window, make] : windows) {
            std::unique_ptr<QWidget> shown(make());
            shown->show();
            // Lets the events queued by show() run before the captions are measured.
            QCoreApplication::processEvents();
            test::ExpectCaptionsWhole(*shown, (std::string(name) + ' ' + window).c_str());
        }
    }
}

} // namespace
} // namespace canterel
