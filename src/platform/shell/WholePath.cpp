#include "platform/shell/WholePath.h"

#include "platform/shell/ForeignNames.h"

#include <QDir>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace canterel::platform {

namespace {

// `path` without its "." and empty names. Its ".." stay: after a linked folder the system goes up
// from where the link leads, and taking one off by the letters would name another file.
QString WithoutDotNames(const QString& path) {
    QStringList names = path.split(u'/');
    names.removeIf([](const QString& name) { return name.isEmpty() || name == u"."; });
    return (path.startsWith(u'/') ? QStringLiteral("/") : QString()) + names.join(u'/');
}

} // namespace

QString WholePath(const QString& path) {
    if (path.isEmpty()) return path;
    if (QDir::isAbsolutePath(path)) return WithoutDotNames(path);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) return path;
    const std::string& bytes = folder.native();
    QString whole = PathOfBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!whole.endsWith(u'/')) whole += u'/';
    return whole + WithoutDotNames(path);
}

} // namespace canterel::platform
