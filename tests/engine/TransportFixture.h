/*
 * Sets up a player with a manual audio device for the transport tests and records each lamp change
 * the player signals. A test opens a song, calls the transport functions, moves time on with
 * advance, then compares the recorded changes with one of the lamp lists below.
 */
#pragma once

// A headless player for the song's open and the transport, on the program's base fixture, that
// keeps the lamps the player lights.
#include "support/ProgramFixture.h"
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

// Replaces the file's contents, and gives true only if it opened and took every byte.
inline bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

class TransportFixture : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the player is used.
        if (HasFatalFailure()) return;
        QObject::connect(&form<Player>(), &Player::LightChanged, &form<Player>(),
                         [this](qint16 index, qint16 state) { lamps_.emplace_back(index, state); });
    }

    // Song seconds pass on the manual device.
    static void advance(double seconds) { audio::AdvanceOutput(int(seconds * audio::OutputRate)); }

    // Hands over the lamp changes since the last call and empties the record, so the next
    // comparison sees only new ones.
    std::vector<std::pair<qint16, qint16>> takeLamps() { return std::exchange(lamps_, {}); }

    std::vector<std::pair<qint16, qint16>> lamps_;
};

using Lamps = std::vector<std::pair<qint16, qint16>>;
// Each pair is a lamp's index and its state. The lists are compared in order, so the sequence in
// which the player sets the lamps matters as well as the final states.
inline const Lamps PlayingLamps{{1, 0}, {0, 1}, {2, 0}};
inline const Lamps PausedLamps{{1, 1}, {0, 0}, {2, 0}};
inline const Lamps StoppedLamps{{2, 1}, {1, 0}, {0, 0}};

} // namespace canterel::test
