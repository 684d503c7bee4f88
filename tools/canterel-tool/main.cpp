// canterel-tool: looks inside the system for people and tests. Its output is kept stable.
#include "CommandTable.h"
#include "PrintingDialogs.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    canterel::tool::PrintingDialogs dialogs;
    const canterel::ScopedDialogs printed(dialogs);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    const QString word = args.isEmpty() ? QString() : args.takeFirst();
    for (const auto& command : canterel::tool::commands()) {
        if (command.word == word) return command.run(args);
    }
    err << "usage: canterel-tool COMMAND [ARGS]\ncommands:";
    for (const auto& command : canterel::tool::commands())
        err << ' ' << command.word;
    err << '\n';
    return 2;
}
