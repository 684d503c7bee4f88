#pragma once

#include <QByteArray>
#include <functional>

namespace canterel::platform::audio {

// For its lifetime, catches what the process writes to stderr (the C library's and every
// thread's); at its end hands the lines on to stderr except those `drop` names. Used around a
// library's start-up whose probes print noise about servers that are not there.
class StderrFilter {
public:
    explicit StderrFilter(std::function<bool(const QByteArray& line)> drop);
    ~StderrFilter();
    StderrFilter(const StderrFilter&) = delete;
    StderrFilter& operator=(const StderrFilter&) = delete;

private:
    std::function<bool(const QByteArray&)> drop_;
    int saved_ = -1;  // the real stderr
    int caught_ = -1; // an unnamed temporary file standing in for it
};

} // namespace canterel::platform::audio
