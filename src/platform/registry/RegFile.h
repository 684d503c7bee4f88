#pragma once

#include "platform/registry/HiveData.h"

namespace canterel::platform {

// Reads the text of a registry export file ("REGEDIT4" format) holding keys of `hive`. Nothing
// when the text cannot be read as such; `error` then says why and where.
std::optional<HiveData> ParseRegFile(const QByteArray& bytes, Hive hive, QString* error);

// The export-file text of `data` (UTF-8).
QByteArray WriteRegFile(const HiveData& data, Hive hive);

} // namespace canterel::platform
