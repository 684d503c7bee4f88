// canterel-tool-windowless: the commands of canterel-tool that need no window, in a program that
// loads no window library. A command it does not run is handed to canterel-tool-gui.
#include "CommandTable.h"
#include "front/HandOver.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const auto& command : canterel::tool::commands()) {
        if (command.word != word) continue;
        const QCoreApplication app(argc, argv);
        return command.run(QCoreApplication::arguments().mid(2));
    }
    return canterel::tool::HandOver("canterel-tool-gui", argv);
}
