/*
 * Turns the list of settings files that could not be read into one message, with a line for each
 * file.
 */
#include "settings/UnreadSettings.h"

#include "platform/registry/RegistryStore.h"

namespace canterel {

QString UnreadSettingsReport() {
    const std::vector<platform::UnreadStoreFile> files = platform::TakeUnreadStoreFiles();
    if (files.empty()) return {};
    QString report = QStringLiteral("The settings were not read.");
    for (const platform::UnreadStoreFile& file : files) {
        // Both texts go in with one arg call, so a "%2" inside the path is not replaced by the
        // reason.
        report += QStringLiteral("\n%1 cannot be read (%2): ").arg(file.path, file.reason);
        report += file.keptAt.isEmpty()
                      ? QStringLiteral("it is left as it is, and no setting is written over it.")
                      : QStringLiteral("it was moved to %1.").arg(file.keptAt);
    }
    return report + QStringLiteral("\nThe program runs on its default settings.");
}

} // namespace canterel
