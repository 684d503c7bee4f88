// settings dump: every stored setting's name and its current text, as the program would save it,
// one "name=text" line each. The store is only read.
#include "settings/ThemeClass.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdSettings(const QStringList& args) {
    QTextStream out(stdout);
    if (args != QStringList{QStringLiteral("dump")}) {
        QTextStream(stderr) << "usage: canterel-tool settings dump\n";
        return 2;
    }
    const ThemeClass theme(ThemeRelease::Discard);
    for (const auto& [name, text] : theme.StoredValues())
        out << name << '=' << text << '\n';
    return 0;
}

} // namespace canterel::tool
