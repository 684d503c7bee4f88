#pragma once

#include "platform/registry/RegistryTypes.h"

#include <QMap>

namespace canterel::platform {

// The keys and values of one hive in memory. Key paths and value names are matched without
// regard to case and keep the spelling they were first given.
class HiveData {
public:
    struct NamedValue {
        QString name;
        RegValue value;
    };
    struct Key {
        QString path; // without the hive, parts separated by "\"; "" for the hive's root
        QMap<QString, NamedValue> values; // by lower-case name
    };

    bool hasKey(QStringView path) const;
    // Creates the key and every missing key above it; answers the key's canonical path.
    QString createKey(QStringView path);
    std::optional<RegValue> value(QStringView path, QStringView name) const;
    // The key must exist.
    void setValue(QStringView path, const QString& name, const RegValue& value);

    const QMap<QString, Key>& keys() const { return keys_; }

    // "a\\b\\", "\\a\\b" and "a\\\\b" are "a\\b".
    static QString normalPath(QStringView path);

private:
    QMap<QString, Key> keys_; // by lower-case path, so they come out in a stable order
};

} // namespace canterel::platform
