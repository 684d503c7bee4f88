#include "lyrics/MidiSingleTrack.h"

#include "core/SystemHelpers.h"
#include "engine/MP3Class.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiExtractor.h"
#include "midi/MidiEq.h"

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
    override() = &converter_;
}

ScopedSingleTrackConverter::~ScopedSingleTrackConverter() {
    override() = previous_;
}

QString SingleTrackOutputPath() {
    return GetTempDir() + QStringLiteral("cntmp.tmp");
}

void MidiEq::GetMidi0(const QString& name) {
    MidiSyllables.Clear();
    Syllables.Clear();
    const QString file = !name.isEmpty() ? name : CurrentTag ? CurrentTag->Filename() : QString();
    const QString output = SingleTrackOutputPath();
    writeMarker(output);
    // A converter that is missing, fails or runs past its time leaves the marker, which Read0
    // throws away; the extractor then reads the file itself.
    const SingleTrackConverter converter = CurrentSingleTrackConverter();
    RunAndWait(converter.program, {file, output}, converter.timeLimit);
    Read0(output);
    if (MidiSyllables.HasItems()) return;
    MidiSyllables.Clear();
    Syllables.Clear();
    ExtractLyrics(file);
}

} // namespace canterel
