/*
 * Runs an external program that writes a single-track copy of a MIDI file to one fixed temporary
 * path, with the program to run replaceable for the life of a scope.
 */
#include "lyrics/MidiSingleTrack.h"

#include "core/SystemHelpers.h"

#include <QCoreApplication>
#include <QFile>

namespace canterel {

namespace {

SingleTrackConverter*& override() {
    static SingleTrackConverter* converter = nullptr;
    return converter;
}

// The marker holds "s" until the converter writes over it; too short to be taken for a song.
void writeMarker(const QString& path) {
    QFile marker(path);
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) marker.write("s\r\n");
}

} // namespace

SingleTrackConverter CurrentSingleTrackConverter() {
    if (override()) return *override();
    return SingleTrackConverter{QCoreApplication::applicationDirPath() +
                                QStringLiteral("/canterel-m2k")};
}

ScopedSingleTrackConverter::ScopedSingleTrackConverter(SingleTrackConverter converter)
    : previous_(override()), converter_(std::move(converter)) {
    // Points at this object's own member, so scopes must end in the reverse order of their making;
    // otherwise a dead converter would stay in place.
    override() = &converter_;
}

ScopedSingleTrackConverter::~ScopedSingleTrackConverter() {
    override() = previous_;
}

QString SingleTrackOutputPath() {
    return GetTempDir() + QStringLiteral("cntmp.tmp");
}

QString MakeSingleTrackCopy(const QString& songPath) {
    const QString output = SingleTrackOutputPath();
    // Written before the run, so that a copy left by an earlier song is not taken for this one's
    // when the converter writes nothing.
    writeMarker(output);
    const SingleTrackConverter converter = CurrentSingleTrackConverter();
    RunAndWait(converter.program, {songPath, output}, converter.timeLimit);
    return output;
}

} // namespace canterel
