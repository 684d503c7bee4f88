#include "midi/MidiEq.h"

#include "engine/MP3Class.h"
#include "engine/VoiceRecorder.h"
#include "midi/GeneralMidi.h"

namespace canterel {

namespace {

// The open song's file, which a missing or short copy stands for.
QString openSongPath() {
    return CurrentTag ? CurrentTag->Filename() : QString();
}

} // namespace

MidiEq::MidiEq(QWidget* parent)
    : QWidget(parent), tmp_(new QWidget(this)), trn_(new QWidget(this)) {
    setObjectName(QStringLiteral("MidiEq"));
    tmp_->setObjectName(QStringLiteral("tmp"));
    trn_->setObjectName(QStringLiteral("trn"));
    ResetTempoKnobs();
    // The recorder takes the captured sound from here on, for the program's life.
    HookRecordWindow();
}

bool MidiEq::ReadFile(const QString& path) {
    return song_.ReadFile(path, openSongPath());
}

void MidiEq::GetMidi0(const QString& name) {
    song_.GetMidi0(name.isEmpty() ? openSongPath() : name);
}

QString MidiEq::GetPatch(int program) {
    return GeneralMidiPatchName(program);
}

} // namespace canterel
