// Canterel's entry point.
#include "core/ErrorReport.h"
#include "core/FileType.h"
#include "core/Forms.h"
#include "core/LanguageTexts.h"
#include "core/StartUp.h"
#include "core/SystemHelpers.h"
#include "core/ThemeClass.h"
#include "engine/clsVolume.h"
#include "player/OnTopWindows.h"
#include "player/Player.h"

#include <QApplication>

namespace canterel {

// The start of the program: the settings, the mixer, the language, the start-up globals, the
// file type, then the player window's load and show.
void Main() {
    Theme = std::make_unique<ThemeClass>();
    FollowOnTop(*Theme);
    HookWindows = true;
    AppName = QStringLiteral("Canterel");
    VolumeMixer = std::make_unique<clsVolume>();
    LoadLanguage();
    TempMidiPath = GetTempDir() + QStringLiteral("/ctr.mid");
    UiFontName = ChooseUiFont();
    RegisterFileType(QStringLiteral(".lrs"), QStringLiteral("Canterel file"));
    UiCharset = PolishUI ? 238 : 0;
    if (!form<Player>().Load()) {
        AbandonStartUp();
        return;
    }
    form<Player>().FormShow();
}

} // namespace canterel

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Canterel"));
    canterel::Main();
    if (!canterel::isLoaded<canterel::Player>()) return 0;
    // The process ends when its last window, the player, is unloaded.
    QObject::connect(&canterel::form<canterel::Player>(), &QObject::destroyed, &app,
                     &QCoreApplication::quit);
    const int code = QApplication::exec();
    // The window manager closed the player: the end is the same orderly one, so nothing is lost
    // and no hidden instance stays behind to take the files of later starts.
    if (canterel::isLoaded<canterel::Player>()) {
        canterel::form<canterel::Player>().CloseApp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return code;
}
