/*
 * Swaps descriptor 2 for an unnamed temporary file while the object lives, then restores it and
 * replays the caught text one line at a time through drop_. If a step of the set-up fails, caught_
 * ends at -1 and nothing is filtered.
 */
#include "platform/audio/StderrFilter.h"

#include <QList>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace canterel::platform::audio {

namespace {

void writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(size));
        if (done <= 0) return;
        data += done;
        size -= done;
    }
}

} // namespace

// A file, not a pipe: a pipe would block a chatty library once its buffer is full.
StderrFilter::StderrFilter(std::function<bool(const QByteArray&)> drop) : drop_(std::move(drop)) {
    // Text buffered before the swap belongs to the real stderr, so it must leave first.
    std::fflush(stderr);
    caught_ = ::open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (caught_ < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0 || ::dup2(caught_, STDERR_FILENO) < 0) {
        ::close(caught_);
        caught_ = -1;
    }
}

StderrFilter::~StderrFilter() {
    if (caught_ < 0) {
        if (saved_ >= 0) ::close(saved_);
        return;
    }
    // Descriptor 2 is still the file here; text flushed after the restore would skip the filter.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    QByteArray text;
    char chunk[4096];
    ssize_t got = 0;
    ::lseek(caught_, 0, SEEK_SET);
    while ((got = ::read(caught_, chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    ::close(caught_);
    for (const QByteArray& line : text.split('\n')) {
        // A final newline makes split() yield an empty last piece; blank lines are dropped with
        // it.
        if (line.isEmpty() || drop_(line)) continue;
        writeAll(STDERR_FILENO, line.constData(), line.size());
        writeAll(STDERR_FILENO, "\n", 1);
    }
}

} // namespace canterel::platform::audio
