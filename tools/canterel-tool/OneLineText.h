#pragma once

#include <QStringView>
#include <QTextStream>
#include <algorithm>

namespace canterel::tool {

// A text on one output line: line breaks (CR LF, CR or LF) written as \n and tabs as \t.
struct OneLineText {
    QStringView text;
};

// Written a piece at a time: a text can be tens of millions of characters, and a stream given
// it whole holds a copy of it and of its encoding at once (it writes out its buffer as that
// grows past a few thousand characters).
inline QTextStream& operator<<(QTextStream& out, OneLineText line) {
    constexpr qsizetype Piece = 8192;
    const QStringView text = line.text;
    qsizetype plain = 0; // the start of the characters not yet written
    const auto writePlain = [&](qsizetype end) {
        for (; plain < end; plain += Piece)
            out << text.sliced(plain, std::min(Piece, end - plain));
        plain = end;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n' && c != u'\t') continue;
        writePlain(i);
        out << (c == u'\t' ? "\\t" : "\\n");
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        plain = i + 1;
    }
    writePlain(text.size());
    return out;
}

} // namespace canterel::tool
