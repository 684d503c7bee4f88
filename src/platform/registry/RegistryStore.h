#pragma once

#include "platform/registry/RegistryTypes.h"

#include <vector>

namespace canterel::platform {

// The folder of the store files: $CANTEREL_CONFIG_DIR, else $XDG_CONFIG_HOME/canterel (or
// ~/.config/canterel).
QString RegistryFolder();

// The store file of a hive, e.g. ".../HKEY_CURRENT_USER.reg".
QString HiveFilePath(Hive hive);

// A store file that exists but was not read, so the program went on with the defaults. One that
// held no settings (or far too much to be settings) was moved to `keptAt`; one that could not be
// read, or not be moved, stays in its place (`keptAt` empty) and is not written over while it
// stays so.
struct UnreadStoreFile {
    QString path;
    QString reason;
    QString keptAt;
};

// The store files of the current folder that were not read since the last call, each once, in the
// order they were met: for telling the user.
std::vector<UnreadStoreFile> TakeUnreadStoreFiles();

// An open key of the store. Every read and write goes to the hive's file, so several keys (and
// several running programs) see one another's writes.
class RegKey {
public:
    Hive hive() const { return hive_; }
    const QString& path() const { return path_; }

    // The value's type and data; nothing when the value (or the key) does not exist.
    std::optional<RegValue> query(QStringView name) const;
    // Writes the value; false when the store file could not be written.
    bool set(const QString& name, const RegValue& value) const;

private:
    friend std::optional<RegKey> OpenKey(Hive, QStringView);
    friend std::optional<RegKey> CreateKey(Hive, QStringView);
    RegKey(Hive hive, QString path) : hive_(hive), path_(std::move(path)) {}

    Hive hive_;
    QString path_;
};

// While a batch is alive, the hives are read once and written once, when the last batch ends,
// instead of at every write: for saving many values together. A write that fails leaves the old
// store file whole.
class RegistryBatch {
public:
    RegistryBatch();
    // Writes what is left unwritten; a failure is told on the standard error.
    ~RegistryBatch();
    // The outermost batch writes its changed hives now and answers why a write failed (empty
    // when all were written); an inner batch leaves them to the outermost one.
    QString Commit();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
};

// While a scratch is alive, the hives are read once and every write stays in memory, where
// later reads find it, and is dropped when the scratch ends: for runs that only look. Writes made
// under a batch that encloses the scratch are dropped with it.
class RegistryScratch {
public:
    RegistryScratch();
    ~RegistryScratch();
    RegistryScratch(const RegistryScratch&) = delete;
    RegistryScratch& operator=(const RegistryScratch&) = delete;

private:
    RegistryBatch batch_;
};

// The key when it exists. "" is the hive's root.
std::optional<RegKey> OpenKey(Hive hive, QStringView path);

// The key, created with every missing key above it; nothing when the store cannot be written.
std::optional<RegKey> CreateKey(Hive hive, QStringView path);

} // namespace canterel::platform
