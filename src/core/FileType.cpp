/*
 * Ties a file extension to the running program in two places: the registry store, through
 * registerInClassesRoot, and the desktop, through a MIME type and a desktop entry that share
 * LyricsMimeType.
 */
#include "core/FileType.h"

#include "core/ErrorReport.h"
#include "core/Registry.h"
#include "platform/shell/DesktopFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace canterel {

namespace {

void registerInClassesRoot(const QString& extension, const QString& description,
                           const QString& program) {
    // This is the value written below, so a later call with the same extension stops here once a
    // description that is not empty is stored.
    if (!ReadHiveValue(Hive::ClassesRoot, extension, QStringLiteral("Content Type")).isEmpty())
        return;
    const QFileInfo file(program);
    const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
    // The extension's unnamed value names the AppName key, under which the icon and the open
    // command are stored.
    WriteHiveValue(Hive::ClassesRoot, extension, QString(), AppName);
    WriteHiveValue(Hive::ClassesRoot, extension, QStringLiteral("Content Type"), description);
    WriteHiveValue(Hive::ClassesRoot, AppName + QStringLiteral("\\DefaultIcon"), QString(),
                   base + QStringLiteral(",0"));
    WriteHiveValue(Hive::ClassesRoot, AppName + QStringLiteral("\\Shell"), QString(), QString());
    WriteHiveValue(Hive::ClassesRoot, AppName + QStringLiteral("\\Shell\\Open"), QString(),
                   QString());
    WriteHiveValue(Hive::ClassesRoot, AppName + QStringLiteral("\\Shell\\Open\\Command"), QString(),
                   OpenCommand(base));
}

} // namespace

QString OpenCommand(const QString& program) {
    // For /opt/app/player this gives "/opt/app/player" "%1"; the quotes keep a path with spaces in
    // one piece.
    return QLatin1Char('"') + program + QStringLiteral("\" \"%1\"");
}

void RegisterFileType(const QString& extension, const QString& description) {
    const QString program = QCoreApplication::applicationFilePath();
    registerInClassesRoot(extension, description, program);
    platform::InstallMimeType({QStringLiteral("canterel.xml"), LyricsMimeType, description,
                               QLatin1Char('*') + extension});
    platform::InstallDesktopEntry(
        {QStringLiteral("canterel.desktop"), AppName, program, LyricsMimeType});
}

} // namespace canterel
