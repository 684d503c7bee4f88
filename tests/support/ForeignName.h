#pragma once

#include "platform/shell/ForeignNames.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <unistd.h>

namespace canterel::test {

// A copy of a file under a name whose bytes need not be UTF-8 (a Latin-1 "caf\xE9.mp3"), removed
// with this object: Qt, which reads names as UTF-8, could not remove it with its folder.
class CopyUnderName {
public:
    CopyUnderName(const QString& source, const QString& folder, const QByteArray& nameOnDisk)
        : target_(QFile::encodeName(folder) + '/' + nameOnDisk) {
        std::error_code error;
        copied_ = std::filesystem::copy_file(QFile::encodeName(source).toStdString(),
                                             target_.toStdString(), error);
    }
    ~CopyUnderName() {
        if (copied_) ::unlink(target_.constData());
    }
    CopyUnderName(const CopyUnderName&) = delete;
    CopyUnderName& operator=(const CopyUnderName&) = delete;

    // The copy's path as the system's names reach the program: read as UTF-8, each byte that is
    // not becoming U+FFFD. Empty when the copy failed.
    QString path() const { return copied_ ? QFile::decodeName(target_) : QString(); }
    // The copy's path as a playlist row keeps it: its bytes whole. Empty when the copy failed.
    QString kept() const { return copied_ ? platform::PathOfBytes(target_) : QString(); }
    // The copy's path as the system names it, in bytes.
    const QByteArray& bytes() const { return target_; }

private:
    QByteArray target_;
    bool copied_ = false;
};

} // namespace canterel::test
