#pragma once

#include "core/WindowDocking.h"
#include "player/DisplayLine.h"
#include "player/RollingLine.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QSystemTrayIcon;
class QTimer;

namespace canterel {

class MySlider;
class TimeNumbers;
class Tip;
class navButton;

// The player's fifteen skin buttons, numbered as their hit regions are.
enum class PlayerButton : qint16 {
    Previous = 1,
    Play,
    Pause,
    Stop,
    Next,
    Mute,
    Preferences,
    FileOpen,
    Controls,
    UserList,
    SwitchMicrophone,
    Record,
    YourVoice,
    Editor,
    Fullscreen,
};
inline constexpr int SkinButtonCount = 15;

// The sound card's master output is muted by the player's mute button.
extern bool Muted;
// The skin button whose look SetButton painted last; 0 for none.
extern qint16 LitSkinButton;

// The player's own values as at start: no mute, no lit button, no end asked or under way, the
// playlist and controls windows not shown, no playlist entry asked about, no windows remembered
// for the tray.
void ResetPlayerState();

// The byte the song stream is moved to for a position slider value: the nearest, halves to even.
qint32 SeekBytes(float value, qint32 streamLength);

// The player window, the program's main window: a picture of a device cut to shape, whose
// fifteen areas act as buttons. One instance, reached through form<Player>().
class Player : public QWidget {
    Q_OBJECT
public:
    explicit Player(QWidget* parent = nullptr);

    // The disabled look of a latching button: 1 microphone, 2 record, 3 voice.
    void LightOut(qint16 index);
    // Status light 0 playing, 1 paused, 2 stopped, 3 microphone, 4 recording, 5 voice; state 1
    // on, 0 off.
    void Light(qint16 index, qint16 state);
    // Paints button id (1 to 15) normal (0), lit (1) or pressed (2); mute and record show
    // pressed while they are on.
    void SetButton(qint16 look, qint16 id);
    // The title and the artist on the display, each shortened with "..." to 180 pixels.
    void PutLabels(const QString& title, const QString& artist);
    // A notice for the host (a song passed over, lyrics not read) in the artist's line of the
    // display for a while, and no longer than until another song starts, whole (rolling when it
    // is wider than the line), after the notices still showing; the artist comes back after.
    // Nothing waits for it.
    void ShowNotice(const QString& text);
    // The notices showing end, and the artist comes back: their time is over, or another song
    // starts.
    void EndSongNotices();
    // How far a long piece of work is (a list being read), in the artist's line while it lasts,
    // above the artist and the notices, which come back once `text` is empty.
    void ShowProgress(const QString& text);
    // The notice in full while it shows; "" after.
    QString Notice() const;
    // Shows the tag or MIDI information of the playlist's selected entry.
    void getinfo();
    // The load handler, run once by Main: audio, the single-instance check, the skin and the
    // saved position. False when this instance is to end (another one runs, or no audio).
    bool Load();
    // The skin: pictures, button regions and tips, the window's shape; run once by the load.
    void LoadSkin();
    // Shows the window and opens the file named on the command line; run once by Main.
    void FormShow();
    // The files named at start: the first opened and played as the only row, then the saved
    // playlist reloaded (it replaces the rows; the song plays on), then the others appended.
    void OpenStartFiles(const QStringList& files);
    // Next and previous playlist entry: the first that opens, walking from the open one.
    void DALEJ();
    void WSTECZ();
    // Sets the captions of the player, options, playback and tray menus.
    void SetMenu();
    // Adds the notification-area icon, which lives as long as the window.
    void AddTrayIcon();
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    // The minimise button: into the notification area, or minimised where the desktop has none.
    void Minimize();
    // Shows the playlist window, or the controls window, when it is hidden and hides it when it
    // is shown (ListShown, ControlsShown); the controls window is only ever hidden, never closed.
    void SwitchPlaylist();
    void SwitchControls();
    // Brings the playlist and controls windows up when they are shown, then the player on top;
    // nothing while a karaoke window is full screen.
    void RaiseGroup();
    // The drag bar along the top of the window.
    static QRect DragBar();

    // The orderly end: stops the song, saves the position and every setting, unloads every
    // other window and then this one. Nothing ends while the editor holds unsaved work the user
    // chose to keep.
    void CloseApp();
    // CloseApp for a menu item or a button: it runs from the event loop once their handler has
    // returned, since the end deletes the menus and windows whose handlers the toolkit still
    // uses as they return. A box open by then keeps its caller's work: it comes forward instead.
    void CloseAppOnceReturned();
    // The host's end (a menu's Exit, the close button, the window manager's close), from the
    // event loop: CloseApp at once, unless work that lets events run midway is under way (an
    // add, a drop, a walk over the rows) and would go on with the windows the end deletes. Then,
    // once the host has agreed to let the editor's work go, that work stops at its next turn and
    // the end runs once it has returned.
    void EndAsHostAsks();
    // The volume slider as a whole percent.
    qint16 GetVolume() const;

    // The commands of the skin buttons and of the keys (virtual-key code, modifier mask 1 Shift,
    // 2 Ctrl, 4 Alt).
    void FireButton(qint16 id);
    void KeyDown(int keyCode, int shift);
    // One tick of the player timer and of the typed-number timer.
    void mmTimerTick();
    void NumListTick();

    // The skin button under a point of the window; 0 for none.
    qint16 ButtonAt(const QPoint& at) const;
    QRect ButtonBox(qint16 id) const;
    // What a click acts on, in the window's pixels: the skin buttons, the three caption buttons
    // and the two sliders.
    std::vector<QRect> ControlBoxes() const;
    QString ButtonTip(qint16 id) const;

    // Whether a status light is on.
    qint16 LampState(qint16 index) const;
    // What the window shows now (its persistent drawing).
    const QImage& Face() const { return face_; }
    QString TitleText() const;
    QString ArtistText() const;
    // The artist's line, where notices roll.
    const RollingLine& ArtistLine() const { return *aLab; }

    // Paints the volume balls strip with its first `lit` of 81 pixels lit.
    void DrawVolumeBalls(int lit);

    // The open song's bit rate and sample rate as the media engine writes them.
    QLabel* BitLabel() const { return BitLabel_; }
    QLabel* HZLabel() const { return HZLabel_; }
    MySlider& Progress() const { return *Progress_; }
    MySlider& Volume() const { return *Volume_; }
    TimeNumbers& NUMS() const { return *NUMS_; }
    Tip& CursorTip() const { return *Tip_; }
    navButton& bClose() const { return *bClose_; }
    navButton& bMinimize() const { return *bMinimize_; }
    navButton& bOnTop() const { return *bOnTop_; }

    // The progress slider and the time display ("0" shows 00:00), as the engine resets them.
    void SetProgress(double value);
    void SetNumber(const QString& number);
    // The time display in its own style: the `position` reached, or what is left of `length`
    // after it.
    void ShowSongTime(double position, double length);
    // The 500 ms timer of the progress, the time display and the end of the song.
    QTimer* mmTimer() const { return mmTimer_; }
    // The 100 ms timer that ends a typed playlist number.
    QTimer* NumList() const { return NumList_; }

signals:
    void LightChanged(qint16 index, qint16 state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeControls();
    void copyToFace(const QImage& source, const QRect& from, const QPoint& to);
    // The skin in a button look: 0 normal, 1 lit, 2 pressed. The lit and pressed pictures are
    // decoded when a button first shows them, after the first paint.
    const QImage& skinLook(int look);
    void pointerOverButtons(const QPoint& at);
    void ProgressUpdate(float value);
    void VolumeUpdate(float value);
    bool followSongEnd();
    QString fitted(const QString& text, int pointSize) const;
    void setArtistLine(const QString& text);
    void rollNotices();
    void StartDrag(const QPoint& anchor);
    void DragTo(const QPoint& at);

    // The file named on the command line, kept from the load to the show.
    QStringList CommandLineFiles;

    QImage face_;
    QImage SkinNormal, SkinLit, SkinPressed;
    QImage sld, disab;
    std::array<QImage, 2> state_pic;
    std::array<QRegion, SkinButtonCount + 1> ButtonRegions;
    std::array<QString, SkinButtonCount + 1> ButtonTips;
    std::array<qint16, 6> lamps_{};

    QLabel* tLab;
    RollingLine* aLab;
    DisplayLine* BitLabel_;
    DisplayLine* HZLabel_;
    TimeNumbers* NUMS_;
    MySlider* Progress_;
    MySlider* Volume_;
    navButton* bOnTop_;
    navButton* bMinimize_;
    navButton* bClose_;
    Tip* Tip_;
    QTimer* mmTimer_;
    QTimer* NumList_;
    QTimer* notice_;
    QString artist_; // the artist's line as PutLabels gave it, shown again after a notice
    QStringList notices_; // the notices showing, oldest first
    QString progress_;    // the work whose progress the artist's line shows; "" for none
    QSystemTrayIcon* tray_ = nullptr;

    // The drag of the window by its drag bar: the pointer at the press, in window pixels, and
    // the places of the docked windows relative to the player.
    QPoint DragAnchor;
    bool DragActive = false;
    DockOffsets DragOffsets;
    bool walking_ = false; // next or previous walks the playlist
};

} // namespace canterel
