#pragma once

// What the tests that start the real program share: a private environment and the start itself.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace canterel::test {

// Private settings, data and runtime folders, the offscreen platform and the null audio device,
// for this process and every program it starts; the previous environment comes back after.
class ProgramEnvironment {
public:
    ProgramEnvironment() {
        for (const char* name : {"CANTEREL_CONFIG_DIR", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                 "QT_QPA_PLATFORM", "CANTEREL_AUDIO_DEVICE"})
            saved_.emplace_back(name, qgetenv(name));
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("CANTEREL_CONFIG_DIR", QFile::encodeName(config_.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("CANTEREL_AUDIO_DEVICE", "null");
    }
    ~ProgramEnvironment() {
        for (const auto& [name, value] : saved_)
            qputenv(name, value);
    }
    ProgramEnvironment(const ProgramEnvironment&) = delete;
    ProgramEnvironment& operator=(const ProgramEnvironment&) = delete;

private:
    QTemporaryDir config_, data_, runtime_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

// Starts the program in `folder` (this process's own when empty) and serves this process's
// events until it ends or `limit` passes: its exit code (-1 after a crash), or nothing while it
// still runs. A program killed later leaves its temporary folder in `temporary`.
inline std::optional<int> RunProgram(QProcess& program, const QStringList& arguments,
                                     std::chrono::milliseconds limit, const QString& temporary,
                                     const QString& folder = QString()) {
    program.setWorkingDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), arguments);
    if (!program.waitForStarted()) return -1;
    const QDeadlineTimer deadline(limit);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    if (program.state() != QProcess::NotRunning) return std::nullopt;
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

} // namespace canterel::test
