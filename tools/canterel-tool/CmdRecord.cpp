// record SONG --input CAPTURE.wav|card [--start T] [--seconds S] [--latency IN,OUT] [--realtime]
// OUT.wav: records a take over SONG the program's way (the song's open, the record switch, play,
// stop) and writes the voice file to OUT.wav. CAPTURE.wav is sung in song time (its frame for t
// when the song at t is heard) on the manual devices, stepped faster than real time, or in real
// time on the null output with --realtime; "card" records the sound card's default input in real
// time. IN and OUT are the input and output latencies in ms (manual devices). Prints
// "RecordStartTime T", "frames captured N dropped M", OUT's format and size, then for each burst
// of CAPTURE inside the take "click I capture T out T difference D ms".
// record --inputs: lists the recording inputs, "I NAME type 0xTT level L on|off".
#include "CommandPlayer.h"
#include "ui/Forms.h"
#include "settings/ThemeClass.h"
#include "engine/AudioPosition.h"
#include "engine/MicrophoneCapture.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingControl.h"
#include "engine/Transport.h"
#include "engine/VoiceFile.h"
#include "engine/VoiceRecorder.h"
#include "controls/MidiEq.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/Capture.h"
#include "platform/mixer/RecordingInputs.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <optional>

namespace canterel::tool {

namespace {

namespace audio = platform::audio;

struct RecordOptions {
    QString song;
    QString input; // a WAV file, or "card"
    QString out;
    double start = 0;
    double seconds = -1; // to the song's end
    double inLatency = 0;
    double outLatency = 0;
    bool realtime = false;

    bool card() const { return input == QLatin1String("card"); }
};

std::optional<RecordOptions> parse(const QStringList& args) {
    RecordOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--realtime")) {
            o.realtime = true;
        } else if (arg == QLatin1String("--input") && hasValue) {
            o.input = args[++i];
        } else if (arg == QLatin1String("--start") && hasValue) {
            o.start = args[++i].toDouble(&ok);
        } else if (arg == QLatin1String("--seconds") && hasValue) {
            o.seconds = args[++i].toDouble(&ok);
        } else if (arg == QLatin1String("--latency") && hasValue) {
            const QStringList both = args[++i].split(QLatin1Char(','));
            bool ok2 = both.size() == 2;
            o.inLatency = both.value(0).toDouble(&ok) / 1000;
            o.outLatency = both.value(1).toDouble(&ok2) / 1000;
            ok = ok && ok2;
        } else if (!arg.startsWith(QLatin1String("--")) && o.song.isEmpty()) {
            o.song = arg;
        } else if (!arg.startsWith(QLatin1String("--")) && o.out.isEmpty()) {
            o.out = arg;
        } else {
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    if (o.song.isEmpty() || o.out.isEmpty() || o.input.isEmpty() || o.start < 0) return std::nullopt;
    return o;
}

int listInputs(QTextStream& out) {
    for (int i = 0; const auto name = platform::RecordInputName(i); ++i) {
        const auto word = static_cast<quint32>(platform::RecordGetInput(i));
        out << i << ' ' << *name << " type 0x" << QString::number(word >> 24, 16).rightJustified(2, '0')
            << " level " << (word & 0xFFFF) << ((word & platform::InputOff) ? " off" : " on")
            << Qt::endl;
    }
    return 0;
}

// Where 40 ms bursts begin (channel 0 above 2000), in seconds of a 16-bit WAV file.
std::vector<double> Clicks(const QString& path) {
    QString reason;
    const auto format = ReadVoiceFormat(path, reason);
    if (!format) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(format->dataOffset)) return {};
    const QByteArray data = file.read(format->dataBytes);
    const qint64 frames = data.size() / 2 / format->channels;
    std::vector<double> times;
    qint64 quietFrom = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const bool loud =
            std::abs(qFromLittleEndian<qint16>(data.constData() + 2 * i * format->channels)) > 2000;
        if (loud && i >= quietFrom) times.push_back(double(i) / format->rate);
        if (loud) quietFrom = i + format->rate / 10;
    }
    return times;
}

// The settings take the capture file's format, so the take is recorded in it.
void FormatFromCapture(const RecordOptions& o) {
    QString reason;
    if (o.card()) return;
    if (const auto format = ReadVoiceFormat(o.input, reason)) {
        Theme->SetRecordMode(static_cast<qint16>(format->channels));
        Theme->SetRecordQuality(format->rate);
    }
}

double SongSeconds() {
    return Stream != 0 ? GetAudioPosition() : MidiMode ? UseMidiPlayer().MidiTime() : 0;
}

bool SongGoesOn(const RecordOptions& o) {
    if (PlayState != StatePlaying || !IsRecording) return false;
    if (Stream != 0 && !audio::ChannelPlaying(Stream)) return false;
    return o.seconds < 0 || SongSeconds() < o.start + o.seconds;
}

void Sing(const RecordOptions& o) {
    const bool manual = !o.realtime && !o.card();
    if (manual) {
        while (SongGoesOn(o)) {
            audio::AdvanceOutput(audio::OutputRate / 100);
            DeliverCapturedBuffers();
        }
        return;
    }
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (!SongGoesOn(o)) loop.quit();
    });
    watch.start(5);
    loop.exec();
}

void PrintTake(const RecordOptions& o, const audio::CaptureReport& capture, QTextStream& out) {
    out << "RecordStartTime " << QString::number(RecordStartTime, 'f', 4) << Qt::endl;
    out << "frames captured " << capture.framesCaptured << " dropped " << capture.framesDropped
        << Qt::endl;
    QString reason;
    const auto format = ReadVoiceFormat(o.out, reason);
    if (!format) {
        out << "no voice file: " << reason << Qt::endl;
        return;
    }
    out << "out " << format->channels << " channels " << format->rate << " Hz 16-bit, "
        << QFileInfo(o.out).size() << " bytes, "
        << QString::number(double(format->dataBytes) / (2.0 * format->channels * format->rate), 'f', 3)
        << " s" << Qt::endl;
    if (o.card()) return;
    const std::vector<double> sung = Clicks(o.input);
    const std::vector<double> heard = Clicks(o.out);
    size_t h = 0;
    int number = 0;
    for (double time : sung) {
        while (h < heard.size() && heard[h] < time - 0.1) ++h;
        if (time < RecordStartTime || h >= heard.size()) continue;
        out << "click " << ++number << " capture " << QString::number(time, 'f', 4) << " out "
            << QString::number(heard[h], 'f', 4) << " difference "
            << QString::number((heard[h] - time) * 1000, 'f', 1) << " ms" << Qt::endl;
        ++h;
    }
}

int Record(const RecordOptions& o, QTextStream& out) {
    QTemporaryDir voices;
    const bool manual = !o.realtime && !o.card();
    const CommandPlayer player(manual     ? audio::OutputChoice::Manual
                               : o.card() ? audio::OutputChoice::Default
                                          : audio::OutputChoice::Null,
                               o.outLatency);
    Theme->SetVoiceDirectory(voices.path());
    Theme->SetRecordFolder(false);
    FormatFromCapture(o);
    if (!o.card()) audio::SetCaptureSource({audio::CaptureChoice::Wav, o.input, o.inLatency, SongTimeAt});
    form<MidiEq>();
    MicrophoneOn = true;
    int result = 1;
    if (OpenName(o.song, false)) {
        if (Stream != 0 && o.start > 0) SetChannelPosition(Stream, qint32(audio::SecondsToBytes(Stream, float(o.start))));
        if (MidiMode && o.start > 0 && SongLength > 0) UseMidiPlayer().SetMidiPosition(o.start / SongLength);
        StartRecord();
        PlaySong();
        Sing(o);
        const audio::CaptureReport capture = audio::GetCaptureReport();
        if (IsRecording) StopRecord();
        QFile::remove(o.out);
        if (QFile::copy(RecordVoiceFile, o.out)) result = 0;
        PrintTake(o, capture, out);
        StopSong();
    } else {
        out << "the song does not open" << Qt::endl;
    }
    MicrophoneOn = false;
    StopWaveIn();
    return result;
}

} // namespace

int cmdRecord(const QStringList& args) {
    QTextStream out(stdout);
    if (args == QStringList{QStringLiteral("--inputs")}) return listInputs(out);
    const std::optional<RecordOptions> options = parse(args);
    if (!options) {
        QTextStream(stderr) << "usage: canterel-tool record SONG --input CAPTURE.wav|card "
                               "[--start T] [--seconds S] [--latency IN,OUT] [--realtime] OUT.wav\n"
                               "       canterel-tool record --inputs\n";
        return 2;
    }
    return Record(*options, out);
}

} // namespace canterel::tool
