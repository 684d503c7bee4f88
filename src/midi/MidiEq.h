#pragma once

#include "midi/MidiSong.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

namespace canterel {

// The MIDI channel chosen in the controls window, -1 for none.
extern qint16 SelectedMidiChannel;

// The MIDI and controls window, which also holds the MIDI player. The song it plays, with its
// readers and channel values, is a MidiSong it owns.
class MidiEq : public QWidget {
    Q_OBJECT

public:
    explicit MidiEq(QWidget* parent = nullptr);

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

    // Takes a new MIDI or KAR song (only in MIDI mode) and starts playing it from the start:
    // the song is opened, its lyrics searched, the knobs put to neutral, the player timer and
    // the position clock started, the play lamp lit and the play state set to playing. The
    // song's open (OpenName) then tells the karaoke window of the lyrics, once.
    void ChangeMidi(const QString& path);
    // Opens a song: its lyrics search, lyrics from its MIDI data taken over and the karaoke
    // window's lines cleared for them; the readers' own notices to the window wait.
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

private:
    MidiSong song_;

    // The song's clock: where it stood when it last started or stopped, and since when it runs.
    double songOrigin_ = 0;
    QElapsedTimer running_;
    qint16 playState_ = 0;
    bool vocalRemoverShown_ = false;
    QWidget* tmp_;
    QWidget* trn_;
};

} // namespace canterel
