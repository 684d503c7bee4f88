// karaoke SONG --at SECONDS [--size WxH] [--fullscreen] [--mode 0..3] [--lines] [--ball]
//         [--title] OUT.png
// Opens the song the program's own way, headless and without a sound card, plays it with the
// real clock ticks (one every 10 ms of song time, audio and MIDI songs alike) up to SECONDS and
// writes what the karaoke window presents at that moment, at its client size. It changes no
// setting. --mode picks the display mode (0 one
// line, 1 two lines, 2 two lines separated, 3 three lines), --lines highlights whole lines,
// --ball shows the karaoke ball, --title writes artist and title on the title screen.
#include "SongPlayTo.h"
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "engine/AudioStartup.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "platform/audio/AudioEngine.h"
#include "platform/registry/RegistryStore.h"
#include "player/Player.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace canterel::tool {

namespace {

namespace audio = platform::audio;

struct KaraokeOptions {
    QString song;
    QString output;
    double at = -1;
    QSize size;
    bool fullScreen = false;
    int mode = -1; // the settings' display mode
    bool lines = false;
    bool ball = false;
    bool title = false;
};

std::optional<QSize> parseSize(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) return std::nullopt;
    bool okW = false, okH = false;
    const QSize size(parts[0].toInt(&okW), parts[1].toInt(&okH));
    if (!okW || !okH || size.width() < 1 || size.height() < 1 || size.width() > 8000 ||
        size.height() > 8000)
        return std::nullopt;
    return size;
}

std::optional<KaraokeOptions> parse(const QStringList& args) {
    KaraokeOptions options;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--fullscreen")) {
            options.fullScreen = true;
        } else if (word == QLatin1String("--lines")) {
            options.lines = true;
        } else if (word == QLatin1String("--ball")) {
            options.ball = true;
        } else if (word == QLatin1String("--title")) {
            options.title = true;
        } else if (word == QLatin1String("--mode") && i + 1 < args.size()) {
            bool ok = false;
            options.mode = args[++i].toInt(&ok);
            if (!ok || options.mode < 0 || options.mode > 3) return std::nullopt;
        } else if (word == QLatin1String("--at") && i + 1 < args.size()) {
            bool ok = false;
            options.at = args[++i].toDouble(&ok);
            if (!ok || options.at < 0) return std::nullopt;
        } else if (word == QLatin1String("--size") && i + 1 < args.size()) {
            const auto size = parseSize(args[++i]);
            if (!size) return std::nullopt;
            options.size = *size;
        } else if (word.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            positional << word;
        }
    }
    if (positional.size() != 2 || options.at < 0) return std::nullopt;
    options.song = positional[0];
    options.output = positional[1];
    return options;
}

int render(const KaraokeOptions& options) {
    form<Player>(); // the playback core tells the windows through the player window
    Lyric& window = form<Lyric>();
    FullScreen = options.fullScreen;
    window.show();
    if (!OpenName(options.song, true) || !(Stream != 0 || MidiMode)) {
        QTextStream(stderr) << "cannot open " << options.song << '\n';
        return 1;
    }
    // The open moves the window to where karaoke windows stand; the size asked for wins.
    if (options.size.isValid()) window.resize(options.size);
    window.ResizeMe();
    if (PlayState != StatePlaying) PlaySong();
    if (!PlaySongTo(options.at)) {
        QTextStream(stderr) << options.song << " did not play to " << options.at << " s\n";
        return 1;
    }
    if (!window.PresentedImage().save(options.output, "PNG")) {
        QTextStream(stderr) << "cannot write " << options.output << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int cmdKaraoke(const QStringList& args) {
    const auto options = parse(args);
    if (!options) {
        QTextStream(stderr) << "usage: canterel-tool karaoke SONG --at SECONDS [--size WxH] "
                               "[--fullscreen] [--mode 0..3] [--lines] [--ball] [--title] "
                               "OUT.png\n";
        return 2;
    }
    // A look inside: the windows' places and sizes stay out of the user's settings.
    const platform::RegistryScratch lookOnly;
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    if (options->mode >= 0) Theme->SetDisplayMode(qint16(options->mode));
    if (options->lines) Theme->SetLyricsMode(true);
    if (options->ball) Theme->SetLyricsShowBall(true);
    if (options->title) Theme->SetShowLyricsTitle(true);
    LoadLanguage();
    audio::OpenOutput(audio::OutputChoice::Manual);
    ProbeFloatSamples();
    const int result = render(*options);
    StopSong();
    unload<CDG>();
    unload<Lyric>();
    unload<Player>();
    audio::CloseOutput();
    FullScreen = false;
    Theme.reset();
    return result;
}

} // namespace canterel::tool
