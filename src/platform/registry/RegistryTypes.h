#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace canterel::platform {

// The hives the store keeps, one file each.
enum class Hive { ClassesRoot, CurrentUser };

// Value types, numbered as in registry export files.
enum RegType : quint32 { RegSz = 1, RegExpandSz = 2, RegBinary = 3, RegDword = 4 };

struct RegValue {
    quint32 type = RegSz;
    QByteArray data;
    friend bool operator==(const RegValue&, const RegValue&) = default;
};

// "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT".
QString HiveName(Hive hive);

// A hive from its full name or its short form ("HKCU", "HKCR"), in any case.
std::optional<Hive> HiveFromName(QStringView name);

} // namespace canterel::platform
