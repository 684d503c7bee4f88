#pragma once

// A headless player for the song's open and the transport: the settings, the language, the
// manual audio device, recorded dialogs, and songs written into a temporary folder.
#include "SilentWav.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "ui/RecordingDialogs.h"
#include "settings/ThemeClass.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "engine/AudioStartup.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/Transport.h"
#include "lyrics/LyricsModel.h"
#include "platform/audio/AudioEngine.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace canterel::test {

namespace audio = platform::audio;

inline bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

class TransportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
        LoadLanguage();
        ASSERT_TRUE(audio::OpenOutput(audio::OutputChoice::Manual));
        ProbeFloatSamples();
        QObject::connect(&form<Player>(), &Player::LightChanged, &form<Player>(),
                         [this](qint16 index, qint16 state) { lamps_.emplace_back(index, state); });
    }

    void TearDown() override {
        unload<Editor>(); // the editor goes before the song it may be editing closes
        ResetPlayback();
        ResetLyricsModel();
        UnloadAllForms();
        audio::CloseOutput();
        Theme.reset();
    }

    QString song(const QString& name, double seconds = 12, int channels = 2) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteSilentWav(path, seconds, channels));
        return path;
    }

    // Song seconds pass on the manual device.
    static void advance(double seconds) { audio::AdvanceOutput(int(seconds * audio::OutputRate)); }

    std::vector<std::pair<qint16, qint16>> takeLamps() { return std::exchange(lamps_, {}); }

    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
    ScopedDialogs scoped_{dialogs_};
    std::vector<std::pair<qint16, qint16>> lamps_;
};

using Lamps = std::vector<std::pair<qint16, qint16>>;
inline const Lamps PlayingLamps{{1, 0}, {0, 1}, {2, 0}};
inline const Lamps PausedLamps{{1, 1}, {0, 0}, {2, 0}};
inline const Lamps StoppedLamps{{2, 1}, {1, 0}, {0, 0}};

} // namespace canterel::test
