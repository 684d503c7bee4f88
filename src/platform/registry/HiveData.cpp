#include "platform/registry/HiveData.h"

namespace canterel::platform {

QString HiveData::normalPath(QStringView path) {
    // A key has no empty name: "a\\\\b" would make a key "a\\" that no key line can name again,
    // and its spelling would then depend on the order of the lines that imply it.
    QString result;
    for (QStringView part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (!result.isEmpty()) result += QLatin1Char('\\');
        result += part;
    }
    return result;
}

bool HiveData::hasKey(QStringView path) const {
    return keys_.contains(normalPath(path).toLower());
}

QString HiveData::createKey(QStringView path) {
    const QString full = normalPath(path);
    if (!keys_.contains(QString())) keys_.insert(QString(), Key{QString(), {}});
    qsizetype at = 0;
    while (at >= 0 && !full.isEmpty()) {
        at = full.indexOf(QLatin1Char('\\'), at + 1);
        const QString part = at < 0 ? full : full.left(at);
        if (!keys_.contains(part.toLower())) keys_.insert(part.toLower(), Key{part, {}});
    }
    return keys_.value(full.toLower()).path;
}

std::optional<RegValue> HiveData::value(QStringView path, QStringView name) const {
    const auto key = keys_.constFind(normalPath(path).toLower());
    if (key == keys_.cend()) return std::nullopt;
    const auto found = key->values.constFind(name.toString().toLower());
    if (found == key->values.cend()) return std::nullopt;
    return found->value;
}

void HiveData::setValue(QStringView path, const QString& name, const RegValue& value) {
    Key& key = keys_[normalPath(path).toLower()];
    NamedValue& slot = key.values[name.toLower()];
    if (slot.name.isEmpty()) slot.name = name;
    slot.value = value;
}

} // namespace canterel::platform
