#include "CdgPlayTo.h"

#include "CommandPlayer.h"
#include "display/CDG.h"
#include "engine/AudioPosition.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "platform/audio/AudioEngine.h"
#include "ui/Forms.h"
#include "ui/RecordingDialogs.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace canterel::tool {
namespace {

namespace audio = platform::audio;

constexpr int StepFrames = audio::OutputRate / 100; // 10 ms of output a step
constexpr int BarsHeight = 37;

// The audio file of a song given by its graphics file: the .mp3 of the same name.
QString songOf(const QString& path) {
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("cdg"), Qt::CaseInsensitive) != 0) return path;
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".mp3");
}

// The newest graphics packet shown may lag the newest one due by this much (a few frames of the
// window's own timer in real time; nothing on the manual device, which ticks after every step).
constexpr double MaxDriftMs = 50;

// The output plays on until the song reaches `seconds`, the clock keeping pace; the last step
// is cut to land on it.
void playUntil(CDG& window, std::int64_t& now, double seconds, double rate) {
    while (Stream != 0 && audio::ChannelPlaying(Stream)) {
        const double left = seconds - GetAudioPosition();
        if (left <= 0) break;
        const int frames =
            std::clamp(static_cast<int>(std::ceil(left / rate * audio::OutputRate)), 1, StepFrames);
        audio::AdvanceOutput(frames);
        now += std::max(1, frames * 1000 / audio::OutputRate);
        window.Replay().Tick();
    }
    window.Replay().Tick();
}

// The event loop runs, the window's timer driving the replay, until the song reaches `seconds`.
void playInRealTime(double seconds) {
    QEventLoop loop;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (Stream == 0 || !audio::ChannelPlaying(Stream) || GetAudioPosition() >= seconds)
            loop.quit();
    });
    watch.start(1);
    loop.exec();
}

// The newest graphics packet shown against the newest one due, in milliseconds: 0 when the
// screen is in step with the audio, negative when it lags behind, positive when it runs ahead.
double graphicsDriftMs(const CdgPacketFile& file, std::int32_t applied, std::int32_t due) {
    const auto newestBefore = [&file](std::int32_t end) {
        std::int32_t newest = 0;
        for (const CdgTimeIndexEntry& entry : file.CdgTimeIndex)
            if (entry.Packet < end) newest = entry.Packet;
        return newest;
    };
    return (newestBefore(applied) - newestBefore(due + 1)) * 1000.0 / CdgPacketsPerSecond;
}

} // namespace

int PlayCdgTo(const CdgPlayToOptions& options) {
    QTextStream err(stderr);
    const CommandPlayer player(options.realtime ? audio::OutputChoice::Null
                                                : audio::OutputChoice::Manual);
    if (!player.outputOpen()) {
        err << "no audio output\n";
        return 1;
    }
    RecordingDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    const QString song = songOf(options.song);
    const bool opened = OpenName(song, false);
    // Graphics passed over (too large) are told on the player's line: the song would play
    // without them.
    if (const QString notice = player.notice(); !notice.isEmpty()) {
        err << notice << '\n';
        return 1;
    }
    if (!opened || !CdgMode || Stream == 0) {
        err << "no CD+G song: " << song << '\n';
        return 1;
    }
    CDG& window = form<CDG>();
    std::int64_t now = 0;
    if (!options.realtime) window.SetClock([&now] { return now; });
    window.setMinimumSize(1, 1);
    window.resize(static_cast<int>(std::lround(300 * options.scale)),
                  static_cast<int>(std::lround(216 * options.scale)) + BarsHeight);
    if (!audio::SetTempo(Stream, options.tempo)) {
        err << "tempo out of range\n";
        return 2;
    }
    if (options.seekTo) {
        const float length = Bytes2Seconds(Stream, StreamLength());
        window.MoveCDG(length > 0 ? *options.seekTo / length : 0);
    } else {
        PlaySong();
    }
    if (options.realtime)
        playInRealTime(options.playTo);
    else
        playUntil(window, now, options.playTo, options.tempo / 100);

    const double heard = GetAudioPosition();
    const std::int32_t packets = window.CurrentPacket();
    // A seek puts the audio on a packet's time, to the sample below it.
    const auto due = static_cast<std::int32_t>(std::floor(heard * CdgPacketsPerSecond + 0.01));
    const double drift = graphicsDriftMs(window.Packets(), packets, due);
    QTextStream(stdout) << "audio=" << QString::number(heard, 'f', 3) << '\n'
                        << "packets=" << packets << '\n'
                        << "drift_ms=" << QString::number(drift, 'f', 1) << '\n';
    if (!window.ScreenImage().save(options.output, "PNG")) {
        err << "cannot write " << options.output << '\n';
        return 1;
    }
    if (std::abs(drift) > MaxDriftMs) {
        err << "the graphics did not follow the audio\n";
        return 1;
    }
    return 0;
}

} // namespace canterel::tool
