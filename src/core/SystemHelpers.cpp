/*
 * Answers small questions about files, folders, fonts and text, and runs outside programs. The
 * functions keep no state of their own here and can be called in any order.
 */
#include "core/SystemHelpers.h"

#include "core/FontChoice.h"

#include "platform/shell/ProcessRunner.h"
#include "platform/shell/ProcessTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <dlfcn.h>
#include <stdio.h>

namespace canterel {

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // Folders fail isFile, and a file of zero bytes counts as missing.
    return info.isFile() && info.size() > 0;
}

QString GetTempDir() {
    // The process's own folder: nothing put there outlives the program, even a killed one.
    const QString folder = platform::ProcessTempFolder();
    return (folder.isEmpty() ? QDir::tempPath() : folder) + QLatin1Char('/');
}

QString ProgramDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/canterel");
}

QString GetSystemDir() {
    Dl_info info{};
    // dladdr finds the library that holds fopen, and that library's folder is the answer; the
    // fixed path serves only when the lookup fails.
    if (dladdr(reinterpret_cast<void*>(&::fopen), &info) != 0 && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QStringLiteral("/usr/lib");
}

bool FontExists(const QString& name) {
    return InstalledFamilies().contains(name);
}

QString TrimTrailingNulls(QString& text) {
    // Only the tail is cut: "a", NUL, "b", NUL becomes "a", NUL, "b".
    while (!text.isEmpty() && text.back() == QChar(0))
        text.chop(1);
    return text;
}

QString TrimAtNull(const QString& text) {
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

int RunAndWait(const QString& program, const QStringList& arguments,
               std::chrono::milliseconds timeLimit) {
    const platform::ProcessResult result = platform::RunProcess(program, arguments, timeLimit);
    // The exit code means something only after a normal end, so the other outcomes are sorted out
    // first.
    if (!result.started || result.timedOut || result.endAsked || result.crashed) return -1;
    return result.exitCode;
}

} // namespace canterel
