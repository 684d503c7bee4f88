#pragma once

// The test hold of a list's reading (CANTEREL_HOLD_LIST_READ): a named pipe at which the reading
// waits once it has read a given number of entries, for the tests of that moment.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel::test {

// Holds the lists read in this process at entry `at`, for the life of the object or until it
// lets go. A program started meanwhile inherits the hold through its environment.
class ListReadHold {
public:
    ListReadHold(const QString& pipe, qint64 at) : pipe_(QFile::encodeName(pipe)) {
        ::mkfifo(pipe_.constData(), 0600);
        qputenv("CANTEREL_HOLD_LIST_READ", pipe_);
        qputenv("CANTEREL_HOLD_LIST_READ_AT", QByteArray::number(at));
    }
    ~ListReadHold() {
        LetGo();
        qunsetenv("CANTEREL_HOLD_LIST_READ");
        qunsetenv("CANTEREL_HOLD_LIST_READ_AT");
        ::unlink(pipe_.constData());
    }
    ListReadHold(const ListReadHold&) = delete;
    ListReadHold& operator=(const ListReadHold&) = delete;

    // Whether the reading waits at the hold: a writer can open the pipe only while it is open for
    // reading. The writer stays, so the reading waits until LetGo.
    bool Holding() {
        if (writer_ < 0) writer_ = ::open(pipe_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer_ >= 0;
    }
    // The writer gone, the reading goes on.
    void LetGo() {
        if (writer_ >= 0) ::close(writer_);
        writer_ = -1;
    }

private:
    QByteArray pipe_;
    int writer_ = -1;
};

} // namespace canterel::test
