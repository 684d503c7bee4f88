#pragma once

#include "engine/ControlsNotice.h"
#include "ui/DockDrag.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

namespace canterel {

class Ed_Button;
class MidiPanel;
class advance;
class equalizer;
class navButton;

// The controls window: a small skinned window with three pages (the voice panel, the sixteen
// MIDI channel strips, the tone and effects panel), the key and tempo thumbs of the playing song
// and the page, MIDI menu and close buttons. It is the window over the MIDI player
// (UseMidiPlayer): it shows the player's state from its signals and changes it through its calls.
class MidiEq : public QWidget, public ControlsNotice {
    Q_OBJECT

public:
    // The window's load: skin, shape, pages, the strips and key of the MIDI player's song (every
    // strip unavailable and the thumbs at the centre without one), its place from "eq position"
    // (right under the player without one), the MIDI menu's captions, and the voice page in
    // front.
    explicit MidiEq(QWidget* parent = nullptr);
    // The unload: "eq position" written when the window was shown.
    ~MidiEq() override;

    // The MIDI menu's settings commands, forwarded to the MIDI player.
    bool SaveMidi();
    bool RemoveSettings();
    void RestoreMidi();

    // What the playback core tells the window.
    void ResetRemover() override;
    void ZeroSync() override;
    // The key and tempo thumbs at the centre and their labels "0", as the MIDI player resets
    // them.
    void ResetTempoKnobs();
    // One captured buffer (`largoBuffer` bytes of 16-bit samples) for the voice panel's meter,
    // while the capture is open.
    void callBackWave(const void* pBuffer, qint32 largoBuffer);

    // The pages.
    void co_button_Click();
    void ef_button_Click();
    void mi_button_Click();

    // What the tone page reports (MidiEqThumbs.cpp): its balance, 0 to 20000 (10000 the centre),
    // to every MIDI channel or to the audio song's pan.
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

    // The window's size: the skin's, fixed.
    static constexpr QSize DesignedSize{353, 206};
    static constexpr int ThumbCentre = 109;
    static constexpr int ThumbLeftmost = 77;
    static constexpr int ThumbRightmost = 141;

    // Records the window's place (its unload does; so does a session's save request).
    void SaveWindowPosition();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadWindowPosition();
    void buildControls();
    void listenToPlayer();
    void showPlayer();
    void captionMidiMenu();
    void showStrip(int channel, bool available, bool on, qint16 volume, qint16 balance);
    void showTranspose(qint16 offset);
    void showThumbs(qint16 keyOffset, qint16 tempoOffset);
    bool thumbAllowed(const QLabel* thumb) const;
    void thumbDragged(QLabel* thumb, int x);
    void tellNoTempoOrKey();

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
    bool toldNoTempoOrKey_ = false;
    DockDrag dock_{*this};
};

// The MIDI song's tempo factor for the tempo thumb at `left` (77 to 141): 1.0 at the centre,
// else steps of 1/15 from 1/15 to 2.
double MidiTempoFactor(int left);

} // namespace canterel
