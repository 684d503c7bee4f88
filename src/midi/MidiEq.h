#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/midi/Performance.h"
#include "platform/midi/SmfFile.h"

#include <QByteArray>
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

    // The MIDI player (MidiPlayback.cpp). Positions are in music time, 768 units a quarter note.
    // Creates the performance when there is none (the synthesizer and its SoundFont stay for
    // the next songs) and binds the output port of the "midi device" setting; a port that cannot
    // be bound gives the synthesizer. Without a SoundFont the song runs silent, said once.
    void Initialize();
    // Stops and forgets the song (when one is open); the strips and knobs back to neutral.
    void CloseDevice();
    // The lyric reader's lists emptied, the channel values back to zero and the centre.
    void ZeroVariables();
    // Writes "filetemp.tmp" in the temporary folder: a one-track file of the 128 program
    // changes on channel 0, one tick apart.
    void CreateFileTemp();
    // Where the song file's settings block begins (see SettingsBlockPoint), and its text into
    // CustomMidiText.
    static qint32 GetMidiPoint(const QString& path);
    void GetCustomMidi(const QString& path);
    // Loads the song (its MIDI data before any settings block), its length and tempo label, and
    // its lyrics.
    void openmusic(const QString& path);
    // The master volume from the player's volume slider.
    void SetMidiVolume();
    // Sends the channel records to the synthesizer; a channel given its own instrument, volume
    // or balance keeps it for the rest of the song.
    void SetChannels();
    // Starts the song at MidiPosition (10 units before the end when it stands at the end).
    void PlayMidi(bool StopAfter);
    // Takes a new MIDI or KAR song (only in MIDI mode) and starts playing it from the start:
    // the song is opened, its lyrics searched, the knobs put to neutral, the player timer and
    // the position clock started, the play lamp lit and the play state set to playing.
    void ChangeMidi(const QString& path);
    // Stops the song, keeping its position for the next start.
    void PauseMidi();
    // Stops and goes back to the start.
    void StopMidi();
    // Moves the song to `fraction` (0 to 1) of its length; a paused song stays paused, a
    // stopped one starts.
    void SetMidiPosition(double fraction);
    // The song time being heard, in seconds of the song (every tempo change followed; at any
    // master tempo); 0 without a song.
    double MidiTime() const;
    // The song has played to its end.
    bool CheckEnd() const;
    // The master tempo factor, 1.0 for the song's own.
    void SetMasterTempo(double factor);
    double MasterTempo() const;
    // Transposes every channel the song plays but the drums, for the notes that follow.
    void TransposeChannels(int semitones);
    // What the synthesizer holds, for reading it back; null before the first song.
    const platform::midi::Performance* MidiPerformance() const { return performance_.get(); }

    // The voice panel's vocal remover shows off.
    void ResetRemover() { vocalRemoverShown_ = false; }
    bool VocalRemoverShown() const { return vocalRemoverShown_; }
    // The tempo and transposition knobs back to their neutral place.
    void ResetTempoKnobs();
    QWidget* tmp() const { return tmp_; }
    QWidget* trn() const { return trn_; }

    // The General MIDI name of a program, "Percussion" for 128, "" for any other number.
    static QString GetPatch(int program);

    enum class MidiPlayState : qint16 { Stopped = 0, Playing = 1, Paused = 2 };
    qint32 MidiPosition = 0;   // music time the next PlayMidi starts from
    bool DeviceOpen = false;   // a song is loaded and the performance is ready
    qint16 TransposeOffset = 0;
    QByteArray CustomMidiText; // the song file's settings block
    MidiPlayState PlayStateMidi = MidiPlayState::Stopped;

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

    qint32 songLength() const; // music time
    std::uint32_t tickOf(qint32 musicTime) const;
    qint32 musicTimeOf(std::uint32_t tick) const;
    void fixChannelRules();
    void setMasterVolume(int n);

    std::shared_ptr<platform::midi::Performance> performance_;
    platform::audio::Handle synthSource_ = 0;
    bool soundFontMissingSaid_ = false;
    bool vocalRemoverShown_ = false;
    QWidget* tmp_;
    QWidget* trn_;

    int fileFormat_ = 0;
    int fileTracks_ = 0;

    // Tick times of the file read last, for its lyric texts.
    platform::midi::TempoMap lyricTempo_;
};

} // namespace canterel
