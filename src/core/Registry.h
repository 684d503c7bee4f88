#pragma once

#include "platform/registry/RegistryStore.h"

#include <QString>

namespace canterel {

using platform::Hive;

// The program's own key under HKEY_CURRENT_USER.
inline const QString ProgramKey = QStringLiteral("software\\Orvane\\Canterel");

// Every setting is a text. A missing key or value, a value of another type and a failed read
// all give ""; failed writes are ignored. An empty value name is the key's default value.
QString GetRegString(const QString& key, const QString& name);
void SetRegValue(const QString& key, const QString& name, const QString& data);
QString ReadHiveValue(Hive hive, const QString& key, const QString& name);
void WriteHiveValue(Hive hive, const QString& key, const QString& name, const QString& data);

// A text value: up to its first NUL; a binary value as the signed 16-bit number of its first two
// bytes ("-5", "258"); any other type, or no key, "".
QString QueryStringValue(const std::optional<platform::RegKey>& key, const QString& name);

} // namespace canterel
