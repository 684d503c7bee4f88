#pragma once

#include "platform/shell/ForeignNames.h"

#include <QString>
#include <QTextStream>

namespace canterel::tool {

// A file whose name on disk is not UTF-8 is not opened, as by the program: when `path` stands for
// one, says so on stderr ("canterel-tool: cannot read PATH: WHY") and gives true.
inline bool RefusedForeignName(const QString& path) {
    const QString why = platform::ForeignNameRefusal(path);
    if (why.isEmpty()) return false;
    QTextStream(stderr) << "canterel-tool: cannot read " << path << ": " << why << '\n';
    return true;
}

} // namespace canterel::tool
