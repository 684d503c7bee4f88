#pragma once

#include <QString>

namespace canterel::tool {

// A text on one output line: line breaks (CR LF, CR or LF) written as \n and tabs as \t.
inline QString OneLineText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\t', QStringLiteral("\\t"));
    return text;
}

} // namespace canterel::tool
