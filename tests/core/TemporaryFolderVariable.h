#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace canterel::test {

// Points an environment variable (a settings, data or runtime folder) at a fresh temporary
// folder for the life of the object; the variable's previous value comes back after.
class TemporaryFolderVariable {
public:
    explicit TemporaryFolderVariable(const char* name) : name_(name), saved_(qgetenv(name)) {
        qputenv(name_, QFile::encodeName(folder_.path()));
    }
    ~TemporaryFolderVariable() { qputenv(name_, saved_); }
    TemporaryFolderVariable(const TemporaryFolderVariable&) = delete;
    TemporaryFolderVariable& operator=(const TemporaryFolderVariable&) = delete;

    QString filePath(const QString& name) const { return folder_.filePath(name); }

private:
    const char* name_;
    QByteArray saved_;
    QTemporaryDir folder_;
};

} // namespace canterel::test
