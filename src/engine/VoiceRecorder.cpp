#include "engine/VoiceRecorder.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "engine/MP3Class.h"
#include "engine/MicrophoneCapture.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingControl.h"
#include "engine/VoiceFile.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/Capture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace canterel {

bool RecorderOpen = false;

// Values the settings do not offer fall back to 22050 Hz stereo.
CaptureFormat SettingsCaptureFormat() {
    const qint16 mode = Theme ? Theme->RecordMode() : 2;
    const qint32 quality = Theme ? Theme->RecordQuality() : 22050;
    return {quality == 11025 || quality == 22050 || quality == 44100 ? quality : 22050, mode != 1};
}

namespace audio = platform::audio;

namespace {

// The take being written and what the recorder learnt of it.
struct Take {
    TakeWriter writer;
    bool started = false;     // its first buffer came
    quint64 nextFrame = 0;    // the capture's number of the frame expected next
    double firstHeard = 0;    // mix frame and song time of its first frame
    double firstSong = 0;
    double lastHeard = 0;     // of the first frame of its last buffer
    double lastSong = 0;
    QStringList errors;       // shown once, when the take ends

    // A new take; the writer is closed first.
    void reset() {
        QString ignored;
        writer.finish(ignored);
        started = false;
        nextFrame = 0;
        firstHeard = firstSong = lastHeard = lastSong = 0;
        errors.clear();
    }
} take;

bool closing = false; // CloseRecorder is taking what is in flight

void Message(const QString& text, MessageIcon icon) {
    CurrentDialogs().messageBox(nullptr, AppName, text, icon, MessageButtons::Ok);
}

void FormatFromSettings() {
    const CaptureFormat format = SettingsCaptureFormat();
    RecordChannels = format.stereo ? 2 : 1;
    RecordRate = format.rate;
}

// "MMDDYYYYHHMMSSAM": a different name for every second.
QString TakeName() {
    const QDateTime now = QDateTime::currentDateTime();
    return QFileInfo(RecordVoiceFile).completeBaseName() + QStringLiteral(" take ") +
           now.toString(QStringLiteral("MMddyyyyHHmmssAP")) + QStringLiteral(".wav");
}

// Song seconds per take second, measured on the song's clock over the take.
double MeasuredTempo() {
    const double heard = (take.lastHeard - take.firstHeard) / audio::OutputRate;
    if (heard < 1) return 1;
    const double tempo = (take.lastSong - take.firstSong) / heard;
    return tempo > 0.25 && tempo < 4 ? tempo : 1;
}

// Ends capturing into the take and closes its file; buffers still on their way are kept.
void CloseRecorder() {
    if (RecorderOpen && !closing) {
        closing = true;
        DeliverCapturedBuffers();
        closing = false;
    }
    RecorderOpen = false;
    QString error;
    if (take.writer.isOpen() && !take.writer.finish(error) && take.errors.isEmpty())
        take.errors << error;
}

void ShowTakeErrors(const QString& first) {
    if (take.errors.isEmpty()) return;
    Message(GetText(first) + QStringLiteral("\n\n") + take.errors.join(QLatin1Char('\n')),
            MessageIcon::Critical);
    take.errors.clear();
}

// The take merged into the voice file; it stays beside it when that fails.
void MergeTake() {
    if (!QFileInfo::exists(TakeFile)) return;
    RecordTempo = MeasuredTempo();
    QString error;
    const bool merged = QFileInfo::exists(RecordVoiceFile) ? WriteOld(error) : WriteNew(error);
    if (merged) {
        QFile::remove(TakeFile);
        return;
    }
    take.errors << error
                << GetText(QStringLiteral("TakeKept")) + QLatin1Char(' ') +
                       QDir::toNativeSeparators(TakeFile);
}

bool OpenTake(QString& error) {
    const QString folder = QFileInfo(RecordVoiceFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    TakeFile = QDir(folder).filePath(TakeName());
    QFile::remove(TakeFile);
    take.reset();
    return take.writer.open(TakeFile, RecordChannels, RecordRate, error);
}

} // namespace

double SongTimeAt(double heardFrame) {
    if (Stream != 0) return audio::ChannelSecondsAt(Stream, heardFrame);
    if (MidiMode) {
        const MidiPlayer& midi = UseMidiPlayer();
        const double ago = static_cast<double>(audio::HeardOutputFrame()) - heardFrame;
        return midi.MidiTime() - ago / audio::OutputRate * midi.MasterTempo();
    }
    return 0;
}

namespace modRecord {

void StartRecord(const QString&) {
    ErrorReport report(QStringLiteral("modRecord->StartRecord"));
    // A take still open (play again without a stop) is merged before the new one begins.
    if (RecorderOpen || take.writer.isOpen()) {
        report.step(10, [] { StopRecord(false); });
    }
    if (PlayState != StatePlaying) return;
    QString error;
    report.step(20, [] { FormatFromSettings(); });
    if (!GetVoiceFileName(error)) {
        Message(error, MessageIcon::Critical);
        HideRecordPanel();
        return;
    }
    report.step(30, [] {
        StopWaveIn();
        StartWaveIn(RecordRate, RecordChannels == 2);
    });
    if (!WaveInOpen) { // the capture said why
        HideRecordPanel();
        return;
    }
    if (!OpenTake(error)) {
        Message(GetText(QStringLiteral("ErrorCreateWav")) + QStringLiteral("\n\n") + error,
                MessageIcon::Critical);
        StopRecord(true);
        return;
    }
    RecordSongLength = CurrentTag ? std::max(0.0, CurrentTag->Length()) : 0;
    RecordStartTime = 0;
    RecorderOpen = true;
}

void StopRecord(bool discard) {
    ErrorReport report(QStringLiteral("modRecord->StopRecord"));
    report.step(10, [] { CloseRecorder(); });
    if (discard) {
        report.step(20, [] {
            QFile::remove(TakeFile);
            take.errors.clear();
            HideRecordPanel();
        });
        return;
    }
    // A take that never got a frame (stopped at once, or a capture that gave nothing) is empty.
    if (!take.started) {
        report.step(30, [] { QFile::remove(TakeFile); });
        ShowTakeErrors(QStringLiteral("ErrorWriteWav"));
        return;
    }
    report.step(40, [] { MergeTake(); });
    ShowTakeErrors(QStringLiteral("ErrorWriteWav"));
}

} // namespace modRecord

void ResetRecorder() {
    RecorderOpen = false;
    take.reset();
    StopWaveIn();
}

void HookRecordWindow() {
    SetRecorderSink(RecordBuffersDone);
}

void RecordBuffersDone(const audio::CapturedBuffer& buffer) {
    if (!RecorderOpen || !take.errors.isEmpty() || buffer.channels != RecordChannels ||
        buffer.rate != RecordRate)
        return;
    const double song = SongTimeAt(buffer.heardFrame);
    if (!take.started) {
        take.started = true;
        RecordStartTime = song;
        take.firstHeard = buffer.heardFrame;
        take.firstSong = song;
        take.nextFrame = buffer.firstFrame;
    }
    take.lastHeard = buffer.heardFrame;
    take.lastSong = song;
    QString error;
    // Frames the GUI thread could not take in time: silence keeps the rest in place.
    if (buffer.firstFrame > take.nextFrame) {
        const std::vector<qint16> gap((buffer.firstFrame - take.nextFrame) * buffer.channels, 0);
        take.writer.append(gap.data(), static_cast<qint64>(gap.size()), error);
    }
    take.nextFrame = buffer.firstFrame + static_cast<quint64>(buffer.frames());
    if (error.isEmpty())
        take.writer.append(buffer.samples.data(), static_cast<qint64>(buffer.samples.size()), error);
    if (error.isEmpty()) return;
    // The disk is full or gone: the recording ends, and what was written is kept.
    take.errors << error;
    StopRecord();
}

} // namespace canterel
