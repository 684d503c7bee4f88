#pragma once

// A headless player for MIDI songs: settings, language, the manual audio device (whose mix is
// kept), recorded dialogs, and songs written into a temporary folder.
#include "engine/TransportFixture.h"
#include "controls/MidiEq.h"
#include "engine/MidiPlayer.h"
#include "platform/midi/AudioMeasures.h"
#include "platform/midi/SongBuilder.h"

#include <vector>

namespace canterel::test {

class MidiPlayerFixture : public TransportFixture {
protected:
    void TearDown() override {
        TransportFixture::TearDown();
        unload<MidiEq>();
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // Opens and starts the song as the player does.
    MidiPlayer& open(const QString& path) {
        EXPECT_TRUE(OpenName(path, true));
        EXPECT_TRUE(MidiMode);
        return UseMidiPlayer();
    }
    static MidiPlayer& midi() { return UseMidiPlayer(); }

    // Song seconds pass on the manual device; the mix heard is kept.
    void advance(double seconds) {
        const auto frames = static_cast<int>(seconds * audio::OutputRate);
        const size_t at = heard_.size();
        heard_.resize(at + 2 * static_cast<size_t>(frames));
        audio::AdvanceOutput(frames, heard_.data() + at);
    }
    size_t framesHeard() const { return heard_.size() / 2; }
    double peakSince(size_t frame) const {
        return platform::midi::test::PeakDb(heard_, frame, framesHeard());
    }

    std::vector<float> heard_;
};

} // namespace canterel::test
