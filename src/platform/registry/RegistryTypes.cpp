/*
 * Turns a hive into its full name and a name back into a hive; full names are compared through
 * HiveName, so each is spelled once here, and an unmatched name gives nothing.
 */
#include "platform/registry/RegistryTypes.h"

namespace canterel::platform {

QString HiveName(Hive hive) {
    return hive == Hive::ClassesRoot ? QStringLiteral("HKEY_CLASSES_ROOT")
                                     : QStringLiteral("HKEY_CURRENT_USER");
}

std::optional<Hive> HiveFromName(QStringView name) {
    for (Hive hive : {Hive::ClassesRoot, Hive::CurrentUser}) {
        if (name.compare(HiveName(hive), Qt::CaseInsensitive) == 0) return hive;
    }
    if (name.compare(u"HKCR", Qt::CaseInsensitive) == 0) return Hive::ClassesRoot;
    if (name.compare(u"HKCU", Qt::CaseInsensitive) == 0) return Hive::CurrentUser;
    return std::nullopt;
}

} // namespace canterel::platform
