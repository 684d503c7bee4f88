// canterel-tool: looks inside the system for people and tests. Its output is kept stable.
// This front runs the commands that need no window in a program that loads no window library;
// every other command, and the usage text, come from canterel-tool-gui (see HandOver).
#include "CommandTable.h"
#include "HandOver.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const auto& command : canterel::tool::commands()) {
        if (command.word != word) continue;
        const QCoreApplication app(argc, argv);
        return command.run(QCoreApplication::arguments().mid(2));
    }
    return canterel::tool::HandOver(argv);
}
