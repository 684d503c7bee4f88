#include "platform/shell/WholePath.h"

#include "platform/shell/ForeignNames.h"

#include <QDir>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <system_error>

namespace canterel::platform {

namespace {

// The names of `path` without its "." and empty ones. Its ".." stay: after a linked folder the
// system goes up from where the link leads, and taking one off by the letters would name another
// file.
QStringList NamesOf(const QString& path) {
    QStringList names = path.split(u'/');
    names.removeIf([](const QString& name) { return name.isEmpty() || name == u"."; });
    return names;
}

// The current folder, as the system gives it: whole, by its bytes, with no linked folder in it.
std::optional<QString> CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) return std::nullopt;
    const std::string& bytes = folder.native();
    return PathOfBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

QString WholePath(const QString& path) {
    if (path.isEmpty()) return path;
    if (QDir::isAbsolutePath(path)) return u'/' + NamesOf(path).join(u'/');
    const std::optional<QString> folder = CurrentFolder();
    if (!folder) return path;
    QStringList whole = NamesOf(*folder);
    QStringList names = NamesOf(path);
    // The ".." a relative path begins with go up from the current folder, which holds no link:
    // by the letters is where the system goes.
    while (!names.isEmpty() && names.front() == u"..") {
        names.removeFirst();
        if (!whole.isEmpty()) whole.removeLast();
    }
    return u'/' + (whole + names).join(u'/');
}

} // namespace canterel::platform
