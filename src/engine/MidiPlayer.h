#pragma once

#include "midi/MidiSong.h"
#include "platform/audio/AudioTypes.h"
#include "platform/midi/MidiMessage.h"
#include "platform/midi/Performance.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

namespace canterel {

// The MIDI player: the song it plays (a MidiSong with its readers and channel records), the
// synthesizer or outside port that sounds it, its position, tempo and key, and the channels'
// state. It has no window: the controls window shows its state from its signals and changes it
// through its calls. Positions are in music time, 768 units a quarter note.
class MidiPlayer : public QObject {
    Q_OBJECT

public:
    MidiPlayer();
    // The song closed and the synthesizer out of the mix.
    ~MidiPlayer() override;

    // The song it plays, with the file's data and readers.
    MidiSong& Song() { return song_; }
    const MidiSong& Song() const { return song_; }

    // The song's readers under their own names; a file that stands for no song of its own
    // stands for the open song (CurrentTag's). A file read gives the strips its channels and the
    // settings kept in it.
    bool ReadFile(const QString& path);
    void Read0(const QString& path) { song_.Read0(path); }
    void GetWords(QByteArrayView trackData) { song_.GetWords(trackData); }
    void ResetMain() { song_.ResetMain(); }
    void ResetLyrics() { song_.ResetLyrics(); }
    void GetMidi0(const QString& name = QString());
    void ReadChannelDefaults() { song_.ReadChannelDefaults(); }

    // Creates the performance when there is none (the synthesizer, whose library loads here at
    // the first MIDI song, and its SoundFont stay for the next songs) and binds the output port
    // of the "midi device" setting; a port that cannot be bound gives the synthesizer. Without a
    // SoundFont the song runs silent, said once; without a synthesizer nothing plays, said at
    // every song.
    void Initialize();
    // For the MIDI song `path` about to be opened (the one the program starts with): the
    // synthesizer is made meanwhile, off the window's thread, with the samples of the song's
    // instruments read, and the song's Initialize takes it.
    static void PrepareSynthesizer(const QString& path);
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
    // The master volume from the song volume.
    void SetMidiVolume();
    // The sound card's synthesizer line to `vval` (0 to 1).
    void ChangeMidiVol(double vval);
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
    // Moves the song to `fraction` (0 to 1) of its length in time, as the seek bar and the clock
    // show it; a paused song stays paused, a stopped one starts.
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
    // The key offset of the key thumb (-32 to 32), kept for the song file's settings, shown, and
    // the channels transposed by its semitones.
    void SetTranspose(qint16 offset);
    // The key and tempo thumbs back to the centre (a song closed or opened).
    void ResetKnobs();
    // What the synthesizer holds, for reading it back; null before the first song.
    const platform::midi::Performance* MidiPerformance() const { return performance_.get(); }

    enum class MidiPlayState : qint16 { Stopped = 0, Playing = 1, Paused = 2 };
    qint32 MidiPosition = 0; // music time the next PlayMidi starts from
    bool DeviceOpen = false; // a song is loaded and the performance is ready
    // Where the key and tempo thumbs stand, -32 to 32 from the centre, whatever song plays: a
    // controls window made later shows them there.
    qint16 TransposeOffset = 0;
    qint16 TempoOffset = 0;
    QByteArray CustomMidiText; // the song file's settings block
    MidiPlayState PlayStateMidi = MidiPlayState::Stopped;

    // The channel records, index = MIDI channel (MidiSong's).
    std::array<MidiChannelSettings, MidiChannelCount>& ChannelSettings() {
        return song_.ChannelSettings;
    }

    // The channel state the strips show. The channel chosen for an instrument, -1 for none.
    qint16 SelectedMidiChannel = -1;
    // While set, the strips' volume moves and switching a channel on report nothing.
    bool Mute = false;
    // What a channel's strip shows: available (the song plays the channel), switched on or off,
    // its volume (kept while the channel is off) and its balance. Every strip is unavailable
    // without a song.
    struct Strip {
        bool available = false;
        bool on = false;
        qint16 volume = 0;
        qint16 balance = 0;
    };
    const Strip& ChannelStrip(int channel) const { return strips_[size_t(channel)]; }
    bool ChannelOn(int channel) const {
        return ChannelStrip(channel).available && ChannelStrip(channel).on;
    }
    // What the user left on an available strip (a drag, even unreported while Mute is set, or
    // its switch); what reaches the synthesizer goes through chVolume and chBalance.
    void KeepStrip(int channel, bool on, qint16 volume, qint16 balance);

    // The channel settings kept in the song file (MidiChannels.cpp); each acts only while a MIDI
    // song is open. A file that cannot be read or written is left as it was, said once, and the
    // answer is false (also without a MIDI song); removing from a file without settings changes
    // nothing and answers true.
    bool SaveMidi();
    bool RemoveSettings();
    // Applies the block read when the song opened (CustomMidiText), when it holds all sixteen
    // channel lines; the drum channel's instrument and key are never applied, nor its "on"
    // field (drums are switched off by a line's volume to come back at).
    void ReadMidi();
    // Every used channel back to the song's own instrument, volume and balance, sent at once,
    // its strip on, and no transposition.
    void RestoreMidi();

    // Instruments. The name of a program, "Percussion" for 128, "" for any other number.
    static QString GetPatch(int program);
    QString GetInstrument(int channel) const;
    // `program` for SelectedMidiChannel, sent at once and at every start.
    void ChangeInstrument(int program);

    // A strip's volume or balance, sent at once and kept for every start.
    void chVolume(qint16 channel, qint16 volume);
    void chBalance(qint16 channel, qint16 balance);
    // The tone page's balance, 0 to 20000 (10000 the centre), to every MIDI channel.
    void SetBalance(double value);
    // The song's length and tempo from its parse (none when it could not be parsed, which is
    // reported): SongLength, CurrentTag's length and the tempo shown; the seconds.
    double GetMidiAll(const platform::midi::SmfFile* song);

signals:
    // Every strip unavailable (a song closed).
    void StripsCleared();
    // The key and tempo thumbs back to the centre.
    void KnobsReset();
    // A strip shows its channel: available or not, switched on or off, its volume and balance.
    void StripShown(int channel, bool available, bool on, qint16 volume, qint16 balance);
    // A strip's instrument, "" for none.
    void InstrumentShown(int channel, const QString& name);
    // The key thumb at a transposition offset (-32 to 32).
    void TransposeShown(qint16 offset);
    // The tone page's balance back to the centre.
    void BalanceReset();

private:
    qint32 songLength() const; // music time
    std::uint32_t tickOf(qint32 musicTime) const;
    qint32 musicTimeAt(double seconds) const;
    qint32 musicTimeOf(std::uint32_t tick) const;
    void fixChannelRules();
    void setMasterVolume(int n);
    void sendNow(const platform::midi::MidiMessage& message);
    void showSongChannels();
    void showChannel(int channel, bool on, qint16 volume, qint16 balance);
    void clearStrips();
    void ApplyChannel(int channel, bool on, qint16 volume, qint16 balance, qint16 instrument);
    ChannelSetting savedLine(int channel) const;
    bool rewriteSongFile(const QString& action, const QByteArray& bytes);

    MidiSong song_;
    std::shared_ptr<platform::midi::Performance> performance_;
    platform::audio::Handle synthSource_ = 0;
    bool soundFontMissingSaid_ = false;
    std::array<Strip, MidiChannelCount> strips_{};
};

// The program's MIDI player, made on first use; closed at the program's end (and between
// tests), after which the next use makes a new one.
MidiPlayer& UseMidiPlayer();
void CloseMidiPlayer();

// The semitones of a transposition offset of the key thumb (-32 to 32): -10 to 10.
int MidiSemitones(int offset);

} // namespace canterel
