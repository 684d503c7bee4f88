/*
 * Gives the lyrics tests a throwaway folder for song files, a compact form of the syllables to
 * compare, and a builder for CR LF text.
 */
#pragma once

#include "lyrics/LyricsModel.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel::test {

// A private folder for one test's song and lyrics files.
class SongFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Replaces a file of the same name. The QFile closes on return, so a reader opened afterwards
    // sees all the bytes.
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

private:
    QTemporaryDir dir_;
};

// The syllables as (time, text, line end) for compact comparisons.
struct Timed {
    double time;
    QString text;
    bool lineEnd;
    bool operator==(const Timed&) const = default;
};

// GoogleTest finds this through the namespace of Timed, so it has to stay beside it.
inline void PrintTo(const Timed& t, std::ostream* os) {
    *os << "(" << t.time << " \"" << t.text.toStdString() << "\"" << (t.lineEnd ? " end" : "")
        << ")";
}

// Starts at 1 because entry 0 is the blank placeholder; an array with UpperBound 0 gives an empty
// list.
inline std::vector<Timed> TimedSyllables(const SyllableArray& list = Syllables) {
    std::vector<Timed> out;
    for (int i = 1; i <= list.UpperBound(); ++i)
        out.push_back({list[i].Time, list[i].Text, list[i].LineEnd});
    return out;
}

inline QByteArray Crlf(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

} // namespace canterel::test
