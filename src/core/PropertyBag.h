#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace canterel {

// The design settings a custom control keeps with its host window: one value per key. A missing
// key reads as the property's default, and a value equal to its default is not written, so a
// host keeps only what differs from the control's defaults.
class PropertyBag {
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap values) : values_(std::move(values)) {}

    QVariant ReadProperty(const QString& key, const QVariant& defaultValue) const {
        return values_.value(key, defaultValue);
    }
    void WriteProperty(const QString& key, const QVariant& value, const QVariant& defaultValue) {
        if (value == defaultValue)
            values_.remove(key);
        else
            values_.insert(key, value);
    }

    const QVariantMap& values() const { return values_; }

private:
    QVariantMap values_;
};

} // namespace canterel
