#include "core/Registry.h"

#include "platform/text/CodePage.h"

namespace canterel {

QString QueryStringValue(const std::optional<platform::RegKey>& key, const QString& name) {
    if (!key) return QString();
    const std::optional<platform::RegValue> value = key->query(name);
    if (!value) return QString();
    const QByteArray& data = value->data;
    if (value->type == platform::RegSz) {
        const qsizetype nul = data.indexOf('\0');
        return platform::DecodeFileText(nul < 0 ? data : data.left(nul), false);
    }
    if (value->type == platform::RegBinary) {
        const auto low = data.size() > 0 ? static_cast<uchar>(data[0]) : 0;
        const auto high = data.size() > 1 ? static_cast<uchar>(data[1]) : 0;
        return QString::number(static_cast<qint16>(low | (high << 8)));
    }
    return QString();
}

// The key and its value come from one read of the store file (and go to it in one write), not
// one read for the key and another for the value.
QString ReadHiveValue(Hive hive, const QString& key, const QString& name) {
    const platform::RegistryBatch once;
    return QueryStringValue(platform::OpenKey(hive, key), name);
}

void WriteHiveValue(Hive hive, const QString& key, const QString& name, const QString& data) {
    const platform::RegistryBatch once;
    if (const auto opened = platform::CreateKey(hive, key))
        opened->set(name, {platform::RegSz, data.toUtf8()});
}

QString GetRegString(const QString& key, const QString& name) {
    return ReadHiveValue(Hive::CurrentUser, key, name);
}

void SetRegValue(const QString& key, const QString& name, const QString& data) {
    WriteHiveValue(Hive::CurrentUser, key, name, data);
}

} // namespace canterel
