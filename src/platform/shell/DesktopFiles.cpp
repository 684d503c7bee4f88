/*
 * Adds a MIME type and an application launcher to the user's data folder. Both installers first
 * look for the same relative path in the user's and the system's data folders and answer false
 * when it is there, so an existing file is not replaced. Otherwise they fill in a template and
 * pass it to writeNew; only the MIME type needs a tool run afterwards.
 */
#include "platform/shell/DesktopFiles.h"

#include "platform/shell/FileReplace.h"
#include "platform/shell/ProcessRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace canterel::platform {

namespace {

using namespace std::chrono_literals;

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool existsInDataFolders(const QString& relativePath) {
    return !QStandardPaths::locate(QStandardPaths::GenericDataLocation, relativePath).isEmpty();
}

bool writeNew(const QString& path, const QByteArray& content) {
    // The subfolder may not exist yet; mkpath also succeeds when it does.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return ReplaceFile(path, {content}).ok;
}

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

bool InstallMimeType(const MimeTypeEntry& entry) {
    const QString relative = QStringLiteral("mime/packages/") + entry.fileName;
    if (existsInDataFolders(relative)) return false;
    // The values stand in double-quoted attributes as well as in element text, so quotes must be
    // escaped along with the angle brackets and ampersands.
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"%1\">\n"
            "    <comment>%2</comment>\n"
            "    <sub-class-of type=\"text/plain\"/>\n"
            "    <glob pattern=\"%3\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n")
            .arg(xmlEscaped(entry.type), xmlEscaped(entry.comment), xmlEscaped(entry.glob));
    const QString mimeFolder = userDataFolder() + QStringLiteral("/mime");
    if (!writeNew(userDataFolder() + QLatin1Char('/') + relative, xml.toUtf8())) return false;
    // Without the tool the package still stands and is taken up by the next update.
    RunProcess(QStringLiteral("update-mime-database"), {mimeFolder}, 10s);
    return true;
}

bool InstallDesktopEntry(const DesktopEntry& entry) {
    const QString relative = QStringLiteral("applications/") + entry.fileName;
    if (existsInDataFolders(relative)) return false;
    // The %f stays in the text because arg() only replaces a percent sign followed by a number.
    // All three values go in at once, so percent signs inside them are not taken for places to
    // fill.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2 %f\n"
                                        "MimeType=%3;\n"
                                        "Categories=AudioVideo;Audio;Player;\n"
                                        "Terminal=false\n")
                             .arg(entry.name, DesktopExecArgument(entry.program), entry.mimeType);
    return writeNew(userDataFolder() + QLatin1Char('/') + relative, text.toUtf8());
}

// Escapes in two layers, and the order matters: the backslashes added in the loop must be doubled
// too. For example, a$b% becomes a\$b%, then a\\$b%, then a\\$b%%, and the outer quotes come last.
QString DesktopExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Inside the desktop entry's value a backslash is itself escaped, and "%" is doubled.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace canterel::platform
