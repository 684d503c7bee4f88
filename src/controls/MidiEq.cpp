// The controls window itself: its load and unload, skin, pages, place, keys and drag.
#include "controls/MidiEq.h"

#include "controls/MidiPanel.h"
#include "controls/PanelParts.h"
#include "controls/advance.h"
#include "controls/equalizer.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "core/Registry.h"
#include "display/KaraokeBounds.h"
#include "engine/MicrophoneCapture.h"
#include "engine/MidiPlayer.h"
#include "engine/SongChoice.h"
#include "engine/VoiceRecorder.h"
#include "platform/audio/AudioEngine.h"
#include "player/Ed_Button.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/navButton.h"
#include "ui/Forms.h"
#include "ui/WindowShapes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <optional>

namespace canterel {

namespace {

constexpr int TransposeTop = 171, TempoTop = 186;

// The hot picture's name is the normal one with "-hot" added, so a new kind of button needs both
// pictures in the skin.
Ed_Button* pageButton(QWidget* parent, const char* name, const QString& caption, bool menu,
                      int left, int top) {
    auto* button = new Ed_Button(parent);
    button->setObjectName(QLatin1String(name));
    const QString picture =
        menu ? QStringLiteral("controls-menu-button") : QStringLiteral("controls-page-button");
    button->SetNormal(SkinPart(picture));
    button->SetHot(SkinPart(picture + QStringLiteral("-hot")));
    button->SetCaption(caption);
    button->move(left, top);
    return button;
}

// Starts at "0", which matches a thumb resting at the centre.
QLabel* valueLabel(QWidget* parent, const char* name, int top) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(161, top, 17, 11);
    label->setAlignment(Qt::AlignCenter);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    label->setFont(small);
    QPalette look = label->palette();
    look.setColor(QPalette::WindowText, QColor(120, 230, 255));
    label->setPalette(look);
    return label;
}

// The thumb's left edge is its value: it starts at ThumbCentre, and its distance from there is the
// key or tempo offset.
QLabel* thumb(QWidget* parent, const char* name, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(SkinPicture(Skin::HorizontalThumb));
    label->setGeometry(MidiEq::ThumbCentre, top, 17, 9);
    return label;
}

} // namespace

// buildControls comes first because the steps after it use the pages, thumbs and labels it makes.
// The player's present state is shown before listenToPlayer connects its signals, so from then on
// only changes need to arrive. The voice page is brought forward last.
MidiEq::MidiEq(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("MidiEq"));
    setWindowTitle(QStringLiteral("Controls"));
    buildControls();
    ErrorReport report(QStringLiteral("MidiEq->Load"));
    report.step(2, [this] {
        setFixedSize(DesignedSize);
        background_ = SkinPicture(Skin::Controls);
    });
    report.step(3, [this] { bClose_->setToolTip(GetText(QStringLiteral("Close"))); });
    report.step(4, [this] { SetWindowRegion(this, LoadRegionFromResource(111)); });
    report.step(5, [this] { showPlayer(); });
    report.step(6, [this] { LoadWindowPosition(); });
    report.step(8, [this] { equ_->MuteMicro(true); });
    report.step(9, [this] { captionMidiMenu(); });
    report.step(10, [this] { co_button_Click(); });
    listenToPlayer();
    PutControlsWindow(this);
    // The recorder and the meter take the captured sound from here on, for the program's life.
    HookRecordWindow();
    // The sink holds a plain pointer to this window, so the destructor has to clear it. The meter
    // wants a length in bytes: 1024 samples are passed on as 2048.
    SetMeterSink([this](const platform::audio::CapturedBuffer& buffer) {
        callBackWave(buffer.samples.data(), qint32(buffer.samples.size() * sizeof(qint16)));
    });
}

// Undoes the constructor's registrations before anything else, since the window handed to
// PutControlsWindow and the sink's captured pointer must not outlast it.
MidiEq::~MidiEq() {
    TakeAwayControlsWindow(this);
    SetMeterSink({});
    ErrorReport report(QStringLiteral("MidiEq->Unload"));
    // A window never shown this run keeps the place it was given (the tools open songs here
    // without showing it).
    if (shown_) report.step(3, [this] { SaveWindowPosition(); });
}

// The three pages share one place and cover each other, so the page in front is the one raised
// last. The children belong to this window through their Qt parent and are not deleted by hand.
void MidiEq::buildControls() {
    equ_ = new equalizer(this);
    equ_->move(13, 20);
    panel_ = new MidiPanel(this);
    panel_->move(13, 20);
    advan_ = new advance(this);
    advan_->move(13, 20);
    efButton_ = pageButton(this, "ef_button", QStringLiteral("TONE"), false, 215, 177);
    miButton_ = pageButton(this, "mi_button", QStringLiteral("MIDI"), false, 284, 177);
    coButton_ = pageButton(this, "co_button", QStringLiteral("VOICE"), false, 215, 216);
    midMenu_ = pageButton(this, "mid_menu", QStringLiteral("MENU"), true, 230, 177);
    midMenu_->hide();
    bClose_ = new navButton(0, this);
    bClose_->setObjectName(QStringLiteral("bClose"));
    bClose_->move(333, 6);
    trn_ = thumb(this, "trn", TransposeTop);
    tmp_ = thumb(this, "tmp", TempoTop);
    labTone_ = valueLabel(this, "labTONE", 170);
    labTmp_ = valueLabel(this, "labTMP", 186);
    // The thumbs are plain labels without a drag of their own; the filter brings their mouse
    // events to MidiEq::eventFilter.
    for (QLabel* t : {trn_, tmp_})
        t->installEventFilter(this);
    connect(efButton_, &Ed_Button::Click, this, &MidiEq::ef_button_Click);
    connect(miButton_, &Ed_Button::Click, this, &MidiEq::mi_button_Click);
    connect(midMenu_, &Ed_Button::Click, this,
            [this] { form<MENUS>().MidiMenu()->popup(mapToGlobal(QPoint(109, 195))); });
    connect(coButton_, &Ed_Button::Click, this, &MidiEq::co_button_Click);
    // Closing only hides the window. It keeps its pages, its connections to the player and the
    // meter sink, and its place is written at the unload.
    connect(bClose_, &navButton::Click, this, [this] {
        ControlsShown = false;
        hide();
    });
    connect(panel_, &MidiPanel::chVolume, this,
            [](qint16 channel, qint16 volume) { UseMidiPlayer().chVolume(channel, volume); });
    connect(panel_, &MidiPanel::chBalance, this,
            [](qint16 channel, qint16 balance) { UseMidiPlayer().chBalance(channel, balance); });
    // Carries the strip's whole state after a change, including a volume set while the channel is
    // switched off, which chVolume does not send.
    connect(panel_, &MidiPanel::StripChanged, this,
            [](qint16 channel, bool on, qint16 volume, qint16 balance) {
                UseMidiPlayer().KeepStrip(channel, on, volume, balance);
            });
    connect(advan_, &advance::BalanceChanged, this, &MidiEq::BalanceChanged);
}

// The MIDI menu's items say what they do in the user's language and run the song's channel
// settings commands.
void MidiEq::captionMidiMenu() {
    MENUS& menus = form<MENUS>();
    menus.SetCaptions(menus.MidiMenu());
    // The menu belongs to the MENUS form, not to this window. The pointer turns null when the
    // window is destroyed, and a command chosen after that does nothing.
    const QPointer<MidiEq> window(this);
    // Takes any member without arguments, whatever it returns: the bool of SaveMidi and
    // RemoveSettings is dropped here.
    const auto command = [window](auto member) {
        return [window, member] {
            if (window) (window.data()->*member)();
        };
    };
    menus.SetCommand(menus.mnuMidi(1), command(&MidiEq::SaveMidi));
    menus.SetCommand(menus.mnuMidi(2), command(&MidiEq::RemoveSettings));
    menus.SetCommand(menus.mnuMidi(4), command(&MidiEq::RestoreMidi));
}

// Remembered for the destructor, which saves the place only of a window that was shown.
void MidiEq::showEvent(QShowEvent* event) {
    shown_ = true;
    QWidget::showEvent(event);
}

void MidiEq::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, background_);
}

// The other pages are not hidden, only covered. The effects are read again at each visit, before
// the page is shown.
void MidiEq::co_button_Click() {
    midMenu_->hide();
    equ_->ReadEffects();
    equ_->show();
    equ_->raise();
    efButton_->show();
    // Put left of the window instead of hidden: the other two page commands bring it back with
    // move alone and never call show.
    coButton_->move(-200, 0);
}

void MidiEq::ef_button_Click() {
    midMenu_->hide();
    advan_->SetEffects();
    advan_->show();
    advan_->raise();
    // The voice button takes the tone button's place and is raised to cover it, so the same spot
    // now leads back.
    coButton_->move(215, 177);
    coButton_->raise();
}

void MidiEq::mi_button_Click() {
    panel_->show();
    panel_->raise();
    // Here the voice button covers the MIDI button. The menu button at 230 would overlap the tone
    // button at 215, so that one is hidden until the voice page shows it again.
    coButton_->move(284, 177);
    coButton_->raise();
    midMenu_->show();
    midMenu_->raise();
    efButton_->hide();
}

void MidiEq::ResetRemover() {
    equ_->SetRemover(false);
}

void MidiEq::ZeroSync() {
    equ_->resetSynchro();
}

// Buffers that arrive while the capture is not open are dropped.
void MidiEq::callBackWave(const void* pBuffer, qint32 largoBuffer) {
    if (WaveInOpen) equ_->Monitor(pBuffer, largoBuffer);
}

// Without a stored place the window goes right under the player: a player at (100, 50) and 200
// high puts it at (100, 250). A stored text that yields no place throws inside the constructor's
// step 6.
void MidiEq::LoadWindowPosition() {
    const QString stored = GetRegString(ProgramKey, EqPositionValue);
    if (stored.isEmpty()) {
        const Player& player = form<Player>();
        move(player.x(), player.y() + player.height());
        return;
    }
    // The place as saved, or brought within reach of the screens there are now, docked to the
    // player where it stood docked.
    const QWidget* player = isLoaded<Player>() ? &form<Player>() : nullptr;
    const std::optional<QRect> place = StartFrames(player).controls;
    if (!place) throw NumberedError(13, "eq position is not two numbers");
    move(place->topLeft());
}

// A window out of reach is not recorded, so the last stored place stays. Pixels are multiplied by
// TwipsPerPixel before they are written as "x,y".
void MidiEq::SaveWindowPosition() {
    if (!StandsWithinReach(*this)) return;
    const QPoint at = StandingFrame(*this).topLeft();
    SetRegValue(ProgramKey, EqPositionValue,
                QStringLiteral("%1,%2").arg(at.x() * TwipsPerPixel).arg(at.y() * TwipsPerPixel));
}

// The background moves the window, as a caption would, snapping to the other windows.
void MidiEq::mousePressEvent(QMouseEvent* event) {
    // Presses on the key and tempo thumbs do not get here, because eventFilter consumes them;
    // dragging a thumb therefore leaves the window where it is.
    if (event->button() == Qt::LeftButton) dock_.BeginMove(event->globalPosition().toPoint());
}

void MidiEq::mouseMoveEvent(QMouseEvent* event) {
    // Screen coordinates, since the window moves under the pointer and would shift positions
    // measured within it.
    dock_.MoveTo(event->globalPosition().toPoint());
}

void MidiEq::mouseReleaseEvent(QMouseEvent*) {
    dock_.End();
}

// Digits typed here choose a playlist entry, as on the player.
void MidiEq::keyPressEvent(QKeyEvent* event) {
    // The digit is passed on as 96 plus its value, so 7 becomes 103. Other keys go on to QWidget.
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        AddTypedDigit(qint16(96 + key - Qt::Key_0)); // as the keypad's digit
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace canterel
