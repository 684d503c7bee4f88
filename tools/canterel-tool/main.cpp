// canterel-tool-gui: every command of canterel-tool, which hands over to this program the commands
// that need a window (and the usage text). Its output is kept stable.
#include "CommandTable.h"
#include "core/PrintingDialogs.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

namespace {

// Commands that only read and write files, the settings store or the sound card need no GUI
// application, and those that only draw pictures no widgets: they start in a few milliseconds
// instead of thirty.
std::unique_ptr<QCoreApplication> StartApplication(const QString& word, int& argc, char** argv) {
    static const QStringList noGui = {"decode",   "lang", "mediainfo", "mixer",
                                      "playlist", "reg",  "render",    "time"};
    static const QStringList picturesOnly = {"settings", "skin", "transition"};
    if (noGui.contains(word)) return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (picturesOnly.contains(word)) return std::make_unique<QGuiApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto app = StartApplication(word, argc, argv);
    canterel::PrintingDialogs dialogs;
    const canterel::ScopedDialogs printed(dialogs);
    const QStringList args = QCoreApplication::arguments().mid(2);
    QTextStream err(stderr);
    for (const auto& command : canterel::tool::commands()) {
        if (command.word == word) return command.run(args);
    }
    err << "usage: canterel-tool COMMAND [ARGS]\ncommands:";
    for (const auto& command : canterel::tool::commands())
        err << ' ' << command.word;
    err << '\n';
    return 2;
}
