// The karaoke window's keys and mouse: the transport and display keys, the popup menu, moving
// and sizing by the skin, full screen, and bringing the player up over the full-screen window.
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "dialogs/LyricOptions.h"
#include "display/Lyric.h"
#include "editor/Details.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingControl.h"
#include "engine/SongChoice.h"
#include "engine/Transport.h"
#include "engine/VoicePlayback.h"
#include "controls/MidiEq.h"
#include "controls/equalizer.h"
#include "player/MENUS.h"
#include "player/Player.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace canterel {

namespace {

// Windows virtual-key codes of the keys the table knows.
enum VirtualKey : int {
    VkEscape = 0x1B,
    VkDigit0 = 0x30,
    VkDigit9 = 0x39,
    VkB = 0x42,
    VkC = 0x43,
    VkF = 0x46,
    VkK = 0x4B,
    VkM = 0x4D,
    VkP = 0x50,
    VkR = 0x52,
    VkS = 0x53,
    VkV = 0x56,
    VkX = 0x58,
    VkZ = 0x5A,
    VkNumpad0 = 0x60,
    VkNumpad9 = 0x69,
    VkAdd = 0x6B,
    VkSubtract = 0x6D,
    VkF1 = 0x70,
    VkF5 = 0x74,
    VkF9 = 0x78,
    VkF10 = 0x79,
};
constexpr int ShiftCtrl = 2;
constexpr int ShiftAlt = 4;

// The key sizes step by 2 points; only the smaller step has a floor.
constexpr int FontStep = 2;
constexpr int SmallestSteppedSize = 12;
constexpr double OffsetStep = 0.1;

// Qt's key as the Windows virtual-key code of the same key; 0 for keys the table ignores.
int VirtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? VkNumpad0 : VkDigit0) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key; // Qt's letters are their codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VkF1 + (key - Qt::Key_F1);
    if (key == Qt::Key_Escape) return VkEscape;
    if (keypad && key == Qt::Key_Plus) return VkAdd;
    if (keypad && key == Qt::Key_Minus) return VkSubtract;
    return 0;
}

// Where `box` goes when moved the least that puts it inside `area`; a box larger than the area
// keeps its top left corner in it.
QPoint KeptInside(const QRect& box, const QRect& area) {
    const int x = std::max(area.left(), std::min(box.left(), area.right() + 1 - box.width()));
    const int y = std::max(area.top(), std::min(box.top(), area.bottom() + 1 - box.height()));
    return {x, y};
}

int ShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? ShiftCtrl : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? ShiftAlt : 0);
}

} // namespace

void Lyric::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return; // each key acts once per press
    Form_KeyDown(VirtualKeyCode(*event), ShiftState(event->modifiers()));
}

void Lyric::Form_KeyDown(int keyCode, int shift) {
    if (keyCode >= VkNumpad0 && keyCode <= VkNumpad9) AddTypedDigit(qint16(keyCode));
    if (keyCode >= VkDigit0 && keyCode <= VkDigit9) AddTypedDigit(qint16(keyCode + 0x30));
    if (keyCode == VkK) ShowKaraokeDetails(this);
    if (keyCode == VkR) ToggleRecord();
    if (keyCode == VkF5) ToggleFullScreen();
    if (keyCode == VkP && shift == ShiftCtrl) showPreferences();
    if (keyCode == VkEscape && FullScreen) ToggleFullScreen();
    if (keyCode == VkAdd) StepFontSize(FontStep);
    if (keyCode == VkSubtract) StepFontSize(-FontStep);
    if (keyCode == VkF && shift == ShiftAlt) switchFitText();
    if (keyCode == VkZ) form<Player>().WSTECZ();
    if (keyCode == VkX) PlaySong(false);
    if (keyCode == VkC) PauseSong();
    if (keyCode == VkV) StopSong();
    if (keyCode == VkB) form<Player>().DALEJ();
    if (keyCode == VkM && !IsRecording) form<MidiEq>().Equ().SetMicro();
    if (keyCode == VkS) ToggleVoice();
    if (Theme && keyCode == VkF9) Theme->SetLyricsOffset(Theme->LyricsOffset() + OffsetStep);
    if (Theme && keyCode == VkF10) Theme->SetLyricsOffset(Theme->LyricsOffset() - OffsetStep);
    if (keyCode == VkK && shift == ShiftCtrl) closeByKey();
}

// Ctrl+P: the preferences open on their General page (a dialog already open keeps its page),
// centred on this window. Mended: kept on the window's monitor, so that a small window near an
// edge does not push the dialog's tabs and buttons off the screen.
void Lyric::showPreferences() {
    PrefsTab = GeneralPage;
    LyricOptions& dialog = form<LyricOptions>();
    const QRect centred(QPoint(x() + width() / 2 - dialog.width() / 2,
                               y() + height() / 2 - dialog.height() / 2),
                        dialog.size());
    dialog.move(screen() ? KeptInside(centred, screen()->availableGeometry()) : centred.topLeft());
    dialog.show();
}

// The preferred size changes by `step` points: a smaller size only from 12 up, a larger one
// without a limit (short of what the setting can hold). The text shows it at once unless it is
// fitted to the window.
void Lyric::StepFontSize(int step) {
    if (!Theme) return;
    const int size = Theme->LyricsFontSize();
    if (step > 0 || size >= SmallestSteppedSize) {
        const auto next = static_cast<qint16>(
            std::min<int>(size + step, std::numeric_limits<qint16>::max()));
        Theme->StoreLyricsFontSize(next);
        if (!Theme->LyricsFitFont()) {
            KaraokeFont.setPointSize(next);
            setFont(KaraokeFont);
        }
    }
    Repaint(false);
}

// Alt+F: fitting the text to the window on or off; off gives the preferred size back.
void Lyric::switchFitText() {
    if (!Theme) return;
    if (!Theme->LyricsFitFont()) {
        FitLyrics();
        Theme->SetLyricsFitFont(true);
    } else {
        Theme->SetLyricsFitFont(false);
        KaraokeFont.setPointSize(Theme->LyricsFontSize());
        setFont(KaraokeFont);
    }
    form<MENUS>().mnuKar(2)->setChecked(Theme->LyricsFitFont());
    Repaint(false);
}

// Ctrl+K: the window goes (it cannot delete itself inside its own key event) and the player
// takes the keys.
void Lyric::closeByKey() {
    LyricWindowShown = false;
    hide();
    deleteLater();
    form<Player>().setFocus();
}

void Lyric::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ToggleFullScreen();
}

// The top bar and its logo drag the window, the size grip sizes it; both are left to the
// window system, as a title bar and a frame corner would be. Elsewhere the window's own click.
// The move events that follow keep KaraokeBounds.
void Lyric::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    if (frame_.OnTopBar(at)) {
        if (left && !FullScreen) drag_.BeginMove(event->globalPosition().toPoint());
        return;
    }
    if (frame_.Sizer().contains(at)) {
        if (left) drag_.BeginSize(event->globalPosition().toPoint());
        return;
    }
    if (frame_.OnPiece(at)) return;
    Form_MouseDown(event);
}

void Lyric::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.MoveTo(event->globalPosition().toPoint())) QWidget::mouseMoveEvent(event);
}

void Lyric::mouseReleaseEvent(QMouseEvent* event) {
    drag_.End();
    QWidget::mouseReleaseEvent(event);
}

void Lyric::Form_MouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        form<MENUS>().mnuKaraoke()->popup(event->globalPosition().toPoint());
    if (event->button() == Qt::LeftButton) FullScreenClick(*this);
}

// The karaoke menu's captions, its fit-text tick, and its Options item, which opens the
// preferences as Ctrl+P does (not while recording).
void Lyric::SetMenuCaptions() {
    MENUS& menus = form<MENUS>();
    menus.SetCaptions(menus.mnuKaraoke());
    if (Theme && Theme->LyricsFitFont()) menus.mnuKar(2)->setChecked(true);
    menus.SetCommand(menus.mnuKar(16), [] {
        if (!IsRecording) form<Lyric>().showPreferences();
    });
}

} // namespace canterel
