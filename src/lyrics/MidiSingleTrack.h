#pragma once

#include <QString>
#include <chrono>

namespace canterel {

// The program that makes a single-track copy of a MIDI file ("PROGRAM IN OUT") and how long it
// may run.
struct SingleTrackConverter {
    QString program;
    std::chrono::milliseconds timeLimit{10000};
};

// The converter in use: canterel-m2k in the running program's own folder, unless a test has put
// another in place.
SingleTrackConverter CurrentSingleTrackConverter();

// Puts `converter` in place for the life of the scope.
class ScopedSingleTrackConverter {
public:
    explicit ScopedSingleTrackConverter(SingleTrackConverter converter);
    ~ScopedSingleTrackConverter();
    ScopedSingleTrackConverter(const ScopedSingleTrackConverter&) = delete;
    ScopedSingleTrackConverter& operator=(const ScopedSingleTrackConverter&) = delete;

private:
    SingleTrackConverter* previous_;
    SingleTrackConverter converter_;
};

// The file the converter writes its output over: "cntmp.tmp" in the program's temporary folder.
QString SingleTrackOutputPath();

// Runs the converter on `songPath` and returns SingleTrackOutputPath. A converter that is
// missing, fails or runs past its time leaves a marker there too short to be taken for a song.
QString MakeSingleTrackCopy(const QString& songPath);

} // namespace canterel
