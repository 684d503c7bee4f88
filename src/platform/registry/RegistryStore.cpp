#include "platform/registry/RegistryStore.h"

#include "platform/shell/FileReplace.h"
#include "platform/shell/UserFile.h"

#include "platform/registry/HiveData.h"
#include "platform/registry/RegFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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

// The store's state lives to the process's end, never destroyed: the settings may be saved from
// an exit handler (a library's exit, the settings' own end), which may run after the end of the
// static objects made after it.

// Store files that exist but cannot be read: the program goes on with the defaults and never
// writes over one of them while it stays unreadable, as a write would replace every setting it
// holds.
std::set<QString>& unreadFiles() {
    static auto& files = *new std::set<QString>;
    return files;
}

// The refusals the user has not been told of yet.
std::vector<UnreadStoreFile>& untold() {
    static auto& files = *new std::vector<UnreadStoreFile>;
    return files;
}

void keepUnread(const QString& path, const QString& reason) {
    // Told once: the store reads the file again at every read outside a batch.
    if (!unreadFiles().insert(path).second) return;
    untold().push_back({path, reason, QString()});
    warn(QStringLiteral("settings file %1 cannot be read (%2); it is left as it is, the defaults "
                        "are used and no setting is written to it")
             .arg(path, reason));
}

// The store file is kept, renamed, so the user can still look at it; the program goes on with
// defaults rather than overwrite it. One that cannot be renamed stays in its place as a file
// that cannot be read (nothing is answered then).
std::optional<HiveData> setAside(const QString& path, const QString& reason) {
    const QString aside = asideName(path);
    if (!QFile::rename(path, aside)) {
        keepUnread(path, reason + QStringLiteral(", and it cannot be moved aside"));
        return std::nullopt;
    }
    untold().push_back({path, reason, aside});
    warn(QStringLiteral("settings file %1 cannot be read (%2); it was moved to %3 and the "
                        "defaults are used")
             .arg(path, reason, aside));
    return HiveData{};
}

// Each store file as last read or written, and what it holds: a read that finds the same bytes
// again skips their parse, which for a settings file grown large takes longer than the read.
struct Parsed {
    QByteArray bytes;
    HiveData data;
};

std::map<QString, Parsed>& parsedFiles() {
    static auto& files = *new std::map<QString, Parsed>;
    return files;
}

void rememberParse(const QString& path, const QByteArray& bytes, const HiveData& data) {
    parsedFiles()[path] = {bytes, data};
}

const HiveData* knownParse(const QString& path, const QByteArray& bytes) {
    const auto known = parsedFiles().find(path);
    if (known == parsedFiles().end() || known->second.bytes != bytes) return nullptr;
    return &known->second.data;
}

struct Batch {
    int depth = 0;
    bool scratch = false; // the writes are dropped at the end
    QString folder;       // the store folder the cached hives belong to
    std::map<Hive, HiveData> hives;
    std::set<Hive> changed;
};

Batch& batch() {
    static auto& current = *new Batch;
    return current;
}

// The hive's settings: none when there is no file or it was moved aside; nothing at all when the
// file is left unread in its place.
std::optional<HiveData> readStoreFile(Hive hive, const QString& path) {
    // Nothing there (a link to a missing file included): no settings stored yet.
    if (!QFileInfo::exists(path)) return HiveData{};
    QFile file;
    QString why;
    if (!OpenUserFile(file, path, &why)) {
        keepUnread(path, why);
        return std::nullopt;
    }
    if (file.size() > maximumFileSize) {
        file.close();
        return setAside(path, QStringLiteral("it is too large"));
    }
    const QByteArray bytes = ReadUpTo(file, maximumFileSize);
    if (file.error() != QFileDevice::NoError) {
        keepUnread(path, file.errorString());
        return std::nullopt;
    }
    file.close();
    if (const HiveData* known = knownParse(path, bytes)) return *known;
    QString error;
    std::optional<HiveData> data = ParseRegFile(bytes, hive, &error);
    if (!data) return setAside(path, error);
    rememberParse(path, bytes, *data);
    return data;
}

HiveData readHive(Hive hive) {
    const QString path = HiveFilePath(hive);
    std::optional<HiveData> data = readStoreFile(hive, path);
    if (!data) return {};
    // Gone, read or moved aside: it is written as any other.
    unreadFiles().erase(path);
    return std::move(*data);
}

// Empty when written, else why not; the old file is then left as it was.
QString writeHive(Hive hive, const HiveData& data) {
    if (unreadFiles().count(HiveFilePath(hive)))
        return QStringLiteral("%1: it could not be read, so it is not written over")
            .arg(HiveFilePath(hive));
    if (!QDir().mkpath(RegistryFolder()))
        return QStringLiteral("%1: the folder cannot be made").arg(RegistryFolder());
    const QByteArray bytes = WriteRegFile(data, hive);
    QString error = ReplaceFile(HiveFilePath(hive), {bytes}).error;
    if (error.isEmpty()) rememberParse(HiveFilePath(hive), bytes, data);
    return error;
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
    if (!batching()) {
        const QString error = writeHive(hive, data);
        if (!error.isEmpty()) warn(QStringLiteral("settings not written: %1").arg(error));
        return error.isEmpty();
    }
    batch().hives[hive] = data;
    batch().changed.insert(hive);
    return true;
}

} // namespace

RegistryBatch::RegistryBatch() {
    if (batch().depth++ == 0) batch().folder = RegistryFolder();
}

RegistryBatch::~RegistryBatch() {
    if (batch().depth == 1) {
        if (const QString error = Commit(); !error.isEmpty())
            warn(QStringLiteral("settings not written: %1").arg(error));
        batch().hives.clear();
        batch().scratch = false;
    }
    --batch().depth;
}

QString RegistryBatch::Commit() {
    Batch& current = batch();
    if (current.depth != 1) return {};
    QString firstError;
    if (!current.scratch) {
        for (Hive hive : current.changed) {
            const QString error = writeHive(hive, current.hives[hive]);
            if (firstError.isEmpty()) firstError = error;
        }
    }
    current.changed.clear();
    return firstError;
}

RegistryScratch::RegistryScratch() {
    batch().scratch = true;
}

RegistryScratch::~RegistryScratch() = default;

std::vector<UnreadStoreFile> TakeUnreadStoreFiles() {
    const QString folder = QDir(RegistryFolder()).absolutePath();
    std::vector<UnreadStoreFile> taken;
    auto& files = untold();
    const auto others = std::stable_partition(files.begin(), files.end(), [&folder](const UnreadStoreFile& file) {
        return QFileInfo(file.path).absolutePath() == folder;
    });
    taken.assign(files.begin(), others);
    files.erase(files.begin(), others);
    return taken;
}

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
