#include "platform/shell/WholePath.h"

#include "platform/shell/ForeignNames.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace canterel::platform {

QString WholePath(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) return path;
    return QDir::cleanPath(PathOfBytes(QByteArrayView(folder.native().data(), qsizetype(folder.native().size()))) + u'/' + path);
}

} // namespace canterel::platform
