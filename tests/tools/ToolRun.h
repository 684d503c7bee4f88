#pragma once

// canterel-tool run from a test: its exit code and what it printed on stdout and stderr.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace canterel::test {

struct ToolRun {
    int exitCode = -1; // -1 when it did not finish in time
    QString out;
    QString err;

    // The printed lines, empty ones left out.
    QStringList lines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};

inline ToolRun RunTool(const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    process.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool"), arguments);
    if (!process.waitForFinished(timeoutMs)) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace canterel::test
