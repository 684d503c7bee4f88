#include "CdgPlayTo.h"

#include "core/Forms.h"
#include "core/LanguageTexts.h"
#include "core/RecordingDialogs.h"
#include "core/ThemeClass.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "engine/AudioPosition.h"
#include "engine/AudioStartup.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "platform/audio/AudioEngine.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QFileInfo>
#include <QTextStream>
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

class Session {
public:
    ~Session() {
        StopSong();
        unload<CDG>();
        unload<Lyric>();
        unload<MENUS>();
        unload<UserList>();
        unload<Player>();
        audio::CloseOutput();
        Theme.reset();
    }

    std::int64_t now = 0;
    RecordingDialogs dialogs;
};

// The output plays on until the song reaches `seconds`, the clock keeping pace; the last step
// is cut to land on it.
void playUntil(CDG& window, Session& session, double seconds, double rate) {
    while (Stream != 0 && audio::ChannelPlaying(Stream)) {
        const double left = seconds - GetAudioPosition();
        if (left <= 0) break;
        const int frames =
            std::clamp(static_cast<int>(std::ceil(left / rate * audio::OutputRate)), 1, StepFrames);
        audio::AdvanceOutput(frames);
        session.now += std::max(1, frames * 1000 / audio::OutputRate);
        window.Replay().Tick();
    }
    window.Replay().Tick();
}

} // namespace

int PlayCdgTo(const CdgPlayToOptions& options) {
    QTextStream err(stderr);
    Session session;
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
    LoadLanguage();
    if (!audio::OpenOutput(audio::OutputChoice::Manual)) {
        err << "no audio output\n";
        return 1;
    }
    ProbeFloatSamples();
    ScopedDialogs scoped(session.dialogs);
    const QString song = songOf(options.song);
    if (!OpenName(song, false) || !CdgMode || Stream == 0) {
        err << "no CD+G song: " << song << '\n';
        return 1;
    }
    CDG& window = form<CDG>();
    window.SetClock([&session] { return session.now; });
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
    playUntil(window, session, options.playTo, options.tempo / 100);

    const double heard = GetAudioPosition();
    const std::int32_t packets = window.CurrentPacket();
    QTextStream(stdout) << "audio=" << QString::number(heard, 'f', 3) << '\n'
                        << "packets=" << packets << '\n'
                        << "drift_ms="
                        << QString::number(((packets - 1) / double(CdgPacketsPerSecond) - heard) * 1000, 'f', 1)
                        << '\n';
    if (!window.ScreenImage().save(options.output, "PNG")) {
        err << "cannot write " << options.output << '\n';
        return 1;
    }
    return 0;
}

} // namespace canterel::tool
