#pragma once

#include "platform/midi/SmfFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <array>

namespace canterel {

// The MIDI player's record of one channel.
struct MidiChannelSetting {
    // Whether the user gave the channel an instrument, a volume or a balance of its own.
    bool InstrumentSet = false;
    bool VolumeSet = false;
    bool BalanceSet = false;
    qint16 Instrument = 0;  // 0 to 127
    qint16 ChannelOff = -1; // exactly -1: the channel is off; any other value: on
    qint16 Volume = 0;      // 0 to 127
    qint16 Balance = 64;    // 0 to 127
};

// The channel values found in the song file; the restore command returns the channels to them.
struct ChannelFileDefault {
    qint16 Volume = 0;
    qint16 Balance = 64;
    qint16 Instrument = 0;
};

// What one channel strip of the window shows.
struct ChannelStrip {
    bool channelEnabled = false;
    qint16 channelBalance = 64;
    qint16 channelVolume = 0;
    bool Mute = false;
    QString InstrumentTip;
};

inline constexpr int MidiChannelCount = 16;

// The MIDI channel chosen in the controls window, -1 for none.
extern qint16 SelectedMidiChannel;

// The MIDI and controls window, which also holds the MIDI player. Its lyrics readers and the
// channel-defaults scan live with the other lyrics readers (lyrics/Midi*.cpp).
class MidiEq : public QWidget {
    Q_OBJECT

public:
    explicit MidiEq(QWidget* parent = nullptr);

    // Reads a MIDI file (or, when it is missing or shorter than 1000 bytes, the current song's
    // file, CurrentTag's)
    // into MidiFileData, takes its tempo, reads the lyric track's texts when the file has format
    // 1 and no lyrics were found, then takes the channel defaults. False when the file could not
    // be read or its header or tempo cannot give a tick length.
    bool ReadFile(const QString& path);
    // Reads the single-track converter's output like ReadFile, whatever its format; an output
    // shorter than 1000 bytes is deleted and ignored.
    void Read0(const QString& path);
    // MidiSyllables := the syllables of the text events of one track's data bytes.
    void GetWords(const QByteArray& trackData);
    // Syllables and MidiSyllables empty, SongTitle "".
    void ResetMain();
    // MidiSyllables empty, SongTitle "".
    void ResetLyrics();
    // MidiSyllables := the lyrics of a single-track copy of the file (`name`, or the current
    // song's file when empty) made by the converter, or failing that those of the extractor.
    void GetMidi0(const QString& name = QString());
    // The channel records, file defaults and strips from the bytes of MidiFileData.
    void ReadChannelDefaults();

    // Takes a new MIDI or KAR song (only in MIDI mode) and starts playing it from the start:
    // the song is opened, its lyrics searched, the knobs put to neutral, the player timer and
    // the position clock started, the play lamp lit and the play state set to playing.
    void ChangeMidi(const QString& path);
    // Opens a song: its lyrics search, lyrics from its MIDI data taken over and shown.
    void openmusic(const QString& path);
    // Starts or resumes the song from its position; `stopAtOnce` stops it again at once.
    void PlayMidi(bool stopAtOnce);
    // Stops the song, keeping its position for the next start.
    void PauseMidi();
    // Moves the song to `seconds`, leaving it playing or paused.
    void SetMidiPosition(double seconds);
    // The song's position in seconds, never below 0.
    double MidiTime() const;
    // Stops and releases the song; the channels back to their defaults.
    void CloseDevice();

    // The voice panel's vocal remover shows off.
    void ResetRemover() { vocalRemoverShown_ = false; }
    bool VocalRemoverShown() const { return vocalRemoverShown_; }
    // The tempo and transposition knobs back to their neutral place.
    void ResetTempoKnobs();
    QWidget* tmp() const { return tmp_; }
    QWidget* trn() const { return trn_; }

    // The General MIDI name of a program, "Percussion" for 128, "" for any other number.
    static QString GetPatch(int program);

    bool LyricsFound = false; // the text lyrics search found lyrics for the song being opened
    QByteArray MidiFileData;  // the whole MIDI file read last
    float TempoBpm = 120.0f;  // from the file's first tempo, two decimals
    double MsPerTick = 0.0;   // milliseconds per tick at that tempo
    std::array<MidiChannelSetting, MidiChannelCount> MidiChannelSettings{};
    std::array<ChannelFileDefault, MidiChannelCount> ChannelFileDefaults{};
    std::array<ChannelStrip, MidiChannelCount> panel{};

private:
    enum class SongRead { Read, Unreadable, NoTickLength };
    SongRead readSong(const QString& path);
    QByteArray chooseLyricTrack() const;

    // The song's clock: where it stood when it last started or stopped, and since when it runs.
    double songOrigin_ = 0;
    QElapsedTimer running_;
    qint16 playState_ = 0;
    bool vocalRemoverShown_ = false;
    QWidget* tmp_;
    QWidget* trn_;

    int fileFormat_ = 0;
    int fileTracks_ = 0;

    // Tick times of the file read last, for its lyric texts.
    platform::midi::TempoMap lyricTempo_;
};

} // namespace canterel
