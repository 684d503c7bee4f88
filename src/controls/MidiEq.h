#pragma once

#include "ui/DockDrag.h"
#include "midi/MidiSong.h"
#include "platform/audio/AudioTypes.h"
#include "platform/midi/MidiMessage.h"
#include "platform/midi/Performance.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;

namespace canterel {

class Ed_Button;
class MidiPanel;
class advance;
class equalizer;
class navButton;

// The MIDI channel chosen in the controls window, -1 for none.
extern qint16 SelectedMidiChannel;

// The controls window: a small skinned window with three pages (the voice panel, the sixteen
// MIDI channel strips, the tone and effects panel), the key and tempo thumbs of the playing song
// and the page, MIDI menu and close buttons. It also holds the MIDI player; the song it plays,
// with its readers and channel values, is a MidiSong it owns.
class MidiEq : public QWidget {
    Q_OBJECT

public:
    // The window's load: skin, shape, pages, every strip unavailable, thumbs at the centre, its
    // place from "eq position" (right under the player without one), the MIDI menu's captions,
    // and the voice page in front.
    explicit MidiEq(QWidget* parent = nullptr);
    // The unload at the program's end: the MIDI player closed and "eq position" written.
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
    qint32 MidiPosition = 0; // music time the next PlayMidi starts from
    bool DeviceOpen = false; // a song is loaded and the performance is ready
    qint16 TransposeOffset = 0;
    QByteArray CustomMidiText; // the song file's settings block
    MidiPlayState PlayStateMidi = MidiPlayState::Stopped;

    // The channel records, index = MIDI channel (MidiSong's).
    std::array<MidiChannelSettings, MidiChannelCount>& ChannelSettings() {
        return song_.ChannelSettings;
    }

    // The voice panel's vocal remover shows off.
    void ResetRemover();
    // The voice panel's SYNC thumb back to its middle; the offset in use stays.
    void ZeroSync();
    // One captured buffer (`largoBuffer` bytes of 16-bit samples) for the voice panel's meter,
    // while the capture is open.
    void callBackWave(const void* pBuffer, qint32 largoBuffer);
    // Both thumbs back to the centre and both labels to "0".
    void ResetTempoKnobs();

    // The channel settings kept in the song file (MidiChannelSettings.cpp); each acts only while
    // a MIDI song is open. A file that cannot be read or written is left as it was, said once,
    // and the answer is false (also without a MIDI song); removing from a file without settings
    // changes nothing and answers true.
    bool SaveMidi();
    bool RemoveSettings();
    // Applies the block read when the song opened (CustomMidiText), when it holds all sixteen
    // channel lines; the drum channel's on flag, instrument and key are never applied.
    void ReadMidi();
    // Every used channel back to the song's own instrument, volume and balance, sent at once,
    // its strip on, and no transposition.
    void RestoreMidi();

    // Instruments (MidiChannelSettings.cpp). The name of a program, "Percussion" for 128, ""
    // for any other number.
    static QString GetPatch(int program);
    QString GetInstrument(int channel) const;
    // The chooser's selected program for SelectedMidiChannel, sent at once and at every start.
    void ChangeInstrument();

    // The pages.
    void co_button_Click();
    void ef_button_Click();
    void mi_button_Click();
    // The sound card's tone levels kept and put back.
    void GetDefaultBass();
    void GetDefaultTreble();
    void SetDefultBassTreble();

    // What the pages and the thumbs report (MidiEqThumbs.cpp): a strip's volume or balance, sent
    // at once and kept for every start; the tone page's balance, 0 to 20000 (10000 the centre),
    // to every MIDI channel or to the audio song's pan.
    void chVolume(qint16 channel, qint16 volume);
    void chBalance(qint16 channel, qint16 balance);
    void BalanceChanged(double value);
    // The thumbs moved to `left` (77 to 141, 109 the centre), as a drag moves them.
    void MoveTranspose(int left);
    void MoveTempo(int left);

    MidiPanel& panel() const { return *panel_; }
    equalizer& Equ() const { return *equ_; }
    advance& advan() const { return *advan_; }
    Ed_Button& ef_button() const { return *efButton_; }
    Ed_Button& mi_button() const { return *miButton_; }
    Ed_Button& co_button() const { return *coButton_; }
    Ed_Button& mid_menu() const { return *midMenu_; }
    navButton& bClose() const { return *bClose_; }
    QLabel* tmp() const { return tmp_; }
    QLabel* trn() const { return trn_; }
    QLabel* labTONE() const { return labTone_; }
    QLabel* labTMP() const { return labTmp_; }

    static constexpr int ThumbCentre = 109;
    static constexpr int ThumbLeftmost = 77;
    static constexpr int ThumbRightmost = 141;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint32 songLength() const; // music time
    std::uint32_t tickOf(qint32 musicTime) const;
    qint32 musicTimeOf(std::uint32_t tick) const;
    void fixChannelRules();
    void setMasterVolume(int n);
    void sendNow(const platform::midi::MidiMessage& message);

    void LoadWindowPosition();
    void SaveWindowPosition();
    void buildControls();
    void captionMidiMenu();
    void showSongChannels();
    void ApplyChannel(int channel, bool on, qint16 volume, qint16 balance, qint16 instrument);
    void SetTranspose(qint16 offset);
    bool rewriteSongFile(const QString& action, const QByteArray& bytes);
    bool thumbAllowed(const QLabel* thumb) const;
    void thumbDragged(QLabel* thumb, int x);

    MidiSong song_;
    std::shared_ptr<platform::midi::Performance> performance_;
    platform::audio::Handle synthSource_ = 0;
    bool soundFontMissingSaid_ = false;
    QPixmap background_;
    equalizer* equ_;
    MidiPanel* panel_;
    advance* advan_;
    Ed_Button* efButton_;
    Ed_Button* miButton_;
    Ed_Button* coButton_;
    Ed_Button* midMenu_;
    navButton* bClose_;
    QLabel* trn_;
    QLabel* tmp_;
    QLabel* labTone_;
    QLabel* labTmp_;
    bool dragging_ = false;
    int pressX_ = 0;
    bool shown_ = false;
    DockDrag dock_{*this};
};

// The MIDI song's tempo factor for the tempo thumb at `left` (77 to 141): 1.0 at the centre,
// else steps of 1/15 from 1/15 to 2.
double MidiTempoFactor(int left);
// The semitones of a transposition offset of the key thumb (-32 to 32): -10 to 10.
int MidiSemitones(int offset);

// The sound card's bass and treble as the controls window keeps them.
extern qint32 DefaultBass;
extern qint32 DefaultTreble;

} // namespace canterel
