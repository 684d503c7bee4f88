#pragma once

#include "midi/MidiSong.h"
#include "platform/audio/AudioTypes.h"
#include "platform/midi/Performance.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <memory>

namespace canterel {

// The MIDI channel chosen in the controls window, -1 for none.
extern qint16 SelectedMidiChannel;

// The MIDI and controls window, which also holds the MIDI player. The song it plays, with its
// readers and channel values, is a MidiSong it owns.
class MidiEq : public QWidget {
    Q_OBJECT

public:
    explicit MidiEq(QWidget* parent = nullptr);
    ~MidiEq() override;

    // The song it plays, with the file's data and readers.
    MidiSong& Song() { return song_; }
    const MidiSong& Song() const { return song_; }

    // The song's readers under their own names; a file that stands for no song of its own
    // stands for the open song (CurrentTag's).
    bool ReadFile(const QString& path);
    void Read0(const QString& path) { song_.Read0(path); }
    void GetWords(const QByteArray& trackData) { song_.GetWords(trackData); }
    void ResetMain() { song_.ResetMain(); }
    void ResetLyrics() { song_.ResetLyrics(); }
    void GetMidi0(const QString& name = QString());
    void ReadChannelDefaults() { song_.ReadChannelDefaults(); }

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
    // Loads the song (its MIDI data before any settings block), its lyrics (the karaoke
    // window's lines cleared for them; the readers' own notices to the window wait), its length
    // and tempo label.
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
    // the position clock started, the play lamp lit and the play state set to playing. The
    // song's open (OpenName) then tells the karaoke window of the lyrics, once.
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

    enum class MidiPlayState : qint16 { Stopped = 0, Playing = 1, Paused = 2 };
    qint32 MidiPosition = 0;   // music time the next PlayMidi starts from
    bool DeviceOpen = false;   // a song is loaded and the performance is ready
    qint16 TransposeOffset = 0;
    QByteArray CustomMidiText; // the song file's settings block
    MidiPlayState PlayStateMidi = MidiPlayState::Stopped;

    // The voice panel's vocal remover shows off.
    void ResetRemover() { vocalRemoverShown_ = false; }
    bool VocalRemoverShown() const { return vocalRemoverShown_; }
    // The tempo and transposition knobs back to their neutral place.
    void ResetTempoKnobs();
    QWidget* tmp() const { return tmp_; }
    QWidget* trn() const { return trn_; }

    // The General MIDI name of a program, "Percussion" for 128, "" for any other number.
    static QString GetPatch(int program);

private:
    qint32 songLength() const; // music time
    std::uint32_t tickOf(qint32 musicTime) const;
    qint32 musicTimeOf(std::uint32_t tick) const;
    void fixChannelRules();
    void setMasterVolume(int n);

    MidiSong song_;
    std::shared_ptr<platform::midi::Performance> performance_;
    platform::audio::Handle synthSource_ = 0;
    bool soundFontMissingSaid_ = false;
    bool vocalRemoverShown_ = false;
    QWidget* tmp_;
    QWidget* trn_;
};

} // namespace canterel
