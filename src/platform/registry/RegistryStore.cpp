#include "platform/registry/RegistryStore.h"

#include "platform/shell/RegularFile.h"

#include "platform/registry/HiveData.h"
#include "platform/registry/RegFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <map>
#include <set>

namespace canterel::platform {

namespace {

// A settings file is a few kilobytes; anything past this is not one.
constexpr qint64 maximumFileSize = 16 * 1024 * 1024;

QString asideName(const QString& path) {
    QString aside = path + QStringLiteral(".bad");
    for (int n = 1; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".bad.%1").arg(n);
    return aside;
}

void warn(const QString& message) {
    std::fprintf(stderr, "canterel: %s\n", message.toLocal8Bit().constData());
}

// The store file is kept, renamed, so the user can still look at it; the program goes on with
// defaults rather than overwrite it.
void moveAside(const QString& path, const QString& reason) {
    const QString aside = asideName(path);
    if (QFile::rename(path, aside))
        warn(QStringLiteral("settings file %1 cannot be read (%2); it was moved to %3 and the "
                            "defaults are used")
                 .arg(path, reason, aside));
    else
        warn(QStringLiteral("settings file %1 cannot be read (%2) nor moved aside; the defaults "
                            "are used")
                 .arg(path, reason));
}

struct Batch {
    int depth = 0;
    bool scratch = false; // the writes are dropped at the end
    QString folder;       // the store folder the cached hives belong to
    std::map<Hive, HiveData> hives;
    std::set<Hive> changed;
};

Batch& batch() {
    static Batch current;
    return current;
}

HiveData readHive(Hive hive) {
    const QString path = HiveFilePath(hive);
    QFile file(path);
    if (!file.exists()) return {};
    if (!IsRegularFile(path)) {
        warn(QStringLiteral("settings file %1 is not a regular file").arg(path));
        return {};
    }
    if (file.size() > maximumFileSize) {
        moveAside(path, QStringLiteral("it is too large"));
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("settings file %1 cannot be opened: %2").arg(path, file.errorString()));
        return {};
    }
    QString error;
    std::optional<HiveData> data = ParseRegFile(file.read(maximumFileSize), hive, &error);
    file.close();
    if (!data) {
        moveAside(path, error);
        return {};
    }
    return std::move(*data);
}

bool writeHive(Hive hive, const HiveData& data) {
    if (!QDir().mkpath(RegistryFolder())) return false;
    QSaveFile file(HiveFilePath(hive));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(WriteRegFile(data, hive));
    return file.commit();
}

bool batching() {
    return batch().depth > 0 && batch().folder == RegistryFolder();
}

HiveData loadHive(Hive hive) {
    if (!batching()) return readHive(hive);
    auto& hives = batch().hives;
    if (!hives.count(hive)) hives[hive] = readHive(hive);
    return hives[hive];
}

bool saveHive(Hive hive, const HiveData& data) {
    if (!batching()) return writeHive(hive, data);
    batch().hives[hive] = data;
    batch().changed.insert(hive);
    return true;
}

} // namespace

RegistryBatch::RegistryBatch() {
    if (batch().depth++ == 0) batch().folder = RegistryFolder();
}

RegistryBatch::~RegistryBatch() {
    if (--batch().depth > 0) return;
    Batch& ending = batch();
    if (!ending.scratch) {
        for (Hive hive : ending.changed)
            writeHive(hive, ending.hives[hive]);
    }
    ending.hives.clear();
    ending.changed.clear();
    ending.scratch = false;
}

RegistryScratch::RegistryScratch() {
    batch().scratch = true;
}

RegistryScratch::~RegistryScratch() = default;

QString RegistryFolder() {
    const QString own = qEnvironmentVariable("CANTEREL_CONFIG_DIR");
    if (!own.isEmpty()) return own;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/canterel");
}

QString HiveFilePath(Hive hive) {
    return RegistryFolder() + QLatin1Char('/') + HiveName(hive) + QStringLiteral(".reg");
}

std::optional<RegKey> OpenKey(Hive hive, QStringView path) {
    const HiveData data = loadHive(hive);
    if (!HiveData::normalPath(path).isEmpty() && !data.hasKey(path)) return std::nullopt;
    return RegKey(hive, HiveData::normalPath(path));
}

std::optional<RegKey> CreateKey(Hive hive, QStringView path) {
    HiveData data = loadHive(hive);
    if (data.hasKey(path)) return RegKey(hive, HiveData::normalPath(path));
    const QString created = data.createKey(path);
    if (!saveHive(hive, data)) return std::nullopt;
    return RegKey(hive, created);
}

std::optional<RegValue> RegKey::query(QStringView name) const {
    return loadHive(hive_).value(path_, name);
}

bool RegKey::set(const QString& name, const RegValue& value) const {
    HiveData data = loadHive(hive_);
    data.createKey(path_);
    data.setValue(path_, name, value);
    return saveHive(hive_, data);
}

} // namespace canterel::platform
