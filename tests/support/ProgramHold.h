#pragma once

// A test hold of the program's: a named pipe, named by the environment variable `variable`, at
// which the program waits at step `variable`_AT of its work (at each such moment while the pipe is
// there, for a hold without a step), for the tests of that moment.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel::test {

// Holds the work in this process at step `at`, for the life of the object or until it lets go.
// A program started meanwhile inherits the hold through its environment.
class ProgramHold {
public:
    ProgramHold(const QString& pipe, const char* variable, qint64 at)
        : ProgramHold(pipe, variable) {
        at_ = variable_ + "_AT";
        qputenv(at_.constData(), QByteArray::number(at));
    }
    ProgramHold(const QString& pipe, const char* variable)
        : pipe_(QFile::encodeName(pipe)), variable_(variable) {
        ::mkfifo(pipe_.constData(), 0600);
        qputenv(variable_.constData(), pipe_);
    }
    ~ProgramHold() {
        LetGo();
        qunsetenv(variable_.constData());
        if (!at_.isEmpty()) qunsetenv(at_.constData());
        ::unlink(pipe_.constData());
    }
    ProgramHold(const ProgramHold&) = delete;
    ProgramHold& operator=(const ProgramHold&) = delete;

    // Whether the work waits at the hold: a writer can open the pipe only while it is open for
    // reading. The writer stays, so the work waits until LetGo.
    bool Holding() {
        if (writer_ < 0) writer_ = ::open(pipe_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer_ >= 0;
    }
    // The writer gone, the work goes on.
    void LetGo() {
        if (writer_ >= 0) ::close(writer_);
        writer_ = -1;
    }

private:
    QByteArray pipe_;
    QByteArray variable_;
    QByteArray at_;
    int writer_ = -1;
};

} // namespace canterel::test
