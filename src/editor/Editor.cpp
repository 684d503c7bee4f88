#include "editor/Editor.h"

#include "core/FontChoice.h"
#include "core/LanguageTexts.h"
#include "core/Registry.h"
#include "display/FullScreen.h"
#include "editor/FirstPlace.h"
#include "editor/PictureRows.h"
#include "editor/SyllableList.h"
#include "editor/Up_Down.h"
#include "editor/offset.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackState.h"
#include "platform/gfx/ServerPlace.h"
#include "player/Player.h"
#include "settings/ThemeClass.h"
#include "ui/BusyPointer.h"
#include "ui/Forms.h"
#include "ui/WindowZOrder.h"
#include "ui/cFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

namespace canterel {

SyllableArray RowClipboard;

void ResetEditorState() {
    EditorOpen = false;
    EditFile.clear();
    RowClipboard.Clear();
    PictureEditRequest.clear();
}

namespace {

constexpr int TimeColumnWidth = 64;
constexpr int BreakColumnWidth = 40;
// What a first start makes room for: lines of lyrics of this many characters in the free text,
// and this many rows in the list.
constexpr int WantedTextCharacters = 60;
constexpr int WantedListRows = 16;
const QString PositionValue = QStringLiteral("editor position");

// The key left of "1", whatever the layout prints on it: X11 and Wayland give it key code 49.
// Without a scan code (synthetic events) the US key's characters stand for it.
constexpr quint32 CaptureScanCode = 49;

// Sees every key press of the program first and runs the editor's capture for the key left of
// "1" pressed anywhere in the editor window.
class CaptureKeyFilter : public QObject {
public:
    explicit CaptureKeyFilter(Editor& editor) : QObject(&editor), editor_(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        if (static_cast<QWidget*>(watched)->window() != &editor_) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool capture = key.nativeScanCode() != 0
                                 ? key.nativeScanCode() == CaptureScanCode
                                 : key.key() == Qt::Key_QuoteLeft || key.key() == Qt::Key_AsciiTilde;
        if (!capture) return false;
        editor_.CaptureTime();
        return true;
    }

private:
    Editor& editor_;
};

// The kept "left,top,width,height" in twips; nothing for anything else.
std::optional<std::array<qint64, 4>> KeptPosition() {
    const QStringList parts = GetRegString(ProgramKey, PositionValue).split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    std::array<qint64, 4> twips{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        twips[size_t(i)] = parts[i].trimmed().toLongLong(&ok);
        if (!ok || std::abs(twips[size_t(i)]) > 10'000'000) return std::nullopt;
    }
    return twips;
}

QToolButton* iconButton(QStyle::StandardPixmap icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setFixedSize(26, 26);
    return button;
}

} // namespace

bool IsMediaOpen() {
    return Stream != 0 || MidiMode;
}

Editor::Editor(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Editor"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    buildMenus();
    connectControls();
    qApp->installEventFilter(new CaptureKeyFilter(*this));
    Form_Load();
}

Editor::~Editor() {
    Form_Unload();
}

void Editor::build() {
    client_ = new QWidget(this);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    for (int i = 0; i < 3; ++i) header_[i] = new QLabel(client_);
    lista_ = new SyllableList(client_);
    lista_->setModel(&rows_);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setTabKeyNavigation(false); // Tab goes on to the next control
    lista_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    lista_->setShowGrid(false);
    lista_->setWordWrap(false);
    lista_->setContextMenuPolicy(Qt::CustomContextMenu);
    lista_->horizontalHeader()->hide();
    lista_->verticalHeader()->hide();
    lista_->verticalHeader()->setDefaultSectionSize(lista_->fontMetrics().height() + 4);
    lista_->installEventFilter(this);
    lista_->viewport()->installEventFilter(this);

    fr2_ = new QFrame(client_);
    auto* sideLayout = new QVBoxLayout(fr2_);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    const QStyle::StandardPixmap sideIcons[3] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight,
                                                 QStyle::SP_DialogResetButton};
    for (int i = 0; i < 3; ++i) {
        side_[i] = iconButton(sideIcons[i], fr2_);
        sideLayout->addWidget(side_[i]);
    }
    sideLayout->addStretch();

    lyrics_ = new FreeTextBox(client_);
    lyrics_->installEventFilter(this);

    lText_ = new QLineEdit(client_);
    lText_->installEventFilter(this);
    chBreak_ = new QCheckBox(client_);
    tlb_ = buildBottomBar();

    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);

    actionTimer_ = new QTimer(this);
    actionTimer_->setInterval(50);
    actionTimer_->setSingleShot(true);
    correctTimer_ = new QTimer(this);
    correctTimer_->setInterval(80);

    setMinimumSize(EditorLeastSize);
}

QFrame* Editor::buildBottomBar() {
    auto* bar = new QFrame(client_);
    bar->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    const std::pair<int, QStyle::StandardPixmap> buttons[] = {
        {1, QStyle::SP_MediaStop},   {2, QStyle::SP_MediaPlay},
        {3, QStyle::SP_MediaPause},  {5, QStyle::SP_DialogDiscardButton},
        {6, QStyle::SP_ArrowUp},     {7, QStyle::SP_ArrowDown}};
    for (const auto& [index, icon] : buttons) {
        eBTN_[index] = iconButton(icon, bar);
        layout->addWidget(eBTN_[index]);
        if (index == 3) layout->addSpacing(10);
    }
    layout->addSpacing(10);
    capture_ = new QPushButton(bar);
    detale_ = new QPushButton(bar);
    layout->addWidget(capture_);
    layout->addWidget(detale_);
    layout->addSpacing(10);
    correct_ = new Up_Down(bar);
    PropertyBag settings;
    settings.WriteProperty(QStringLiteral("TimeFormat"), QStringLiteral("SubRip"), QString());
    settings.WriteProperty(QStringLiteral("Max"), 6000, 0);
    settings.WriteProperty(QStringLiteral("Text"), QStringLiteral("00:00,000"), QString());
    settings.WriteProperty(QStringLiteral("BackColor"), 0xFFFFFF, 0);
    correct_->ReadProperties(settings);
    correct_->setFixedWidth(100);
    layout->addWidget(correct_);
    layout->addSpacing(10);
    offst_ = new offset(bar);
    layout->addWidget(offst_);
    doOff_ = new QPushButton(bar);
    layout->addWidget(doOff_);
    layout->addStretch();
    return bar;
}

QToolButton* Editor::eBTN(int index) const {
    QToolButton* button = index >= 0 && index < int(eBTN_.size()) ? eBTN_[size_t(index)] : nullptr;
    return button;
}

void Editor::Form_Load() {
    EditorOpen = true;
    ApplyEditorFonts();
    setWindowTitle(GetText(QStringLiteral("EditorCaption")));
    header_[0]->setText(GetText(QStringLiteral("HeaderTime")));
    header_[1]->setText(GetText(QStringLiteral("HeaderText")));
    header_[2]->setText(GetText(QStringLiteral("HeaderEditor")));
    chBreak_->setText(GetText(QStringLiteral("LineBreak")));
    capture_->setText(GetText(QStringLiteral("Capture")));
    detale_->setText(GetText(QStringLiteral("Details")));
    const char* const sideHints[3] = {"MenuSplitText", "MenuMergeText", "MenuClear"};
    for (int i = 0; i < 3; ++i) side_[i]->setToolTip(GetText(QString::fromLatin1(sideHints[i])));
    const std::pair<int, const char*> hints[] = {{1, "Stop"},       {2, "Play"},      {3, "Pause"},
                                                 {5, "MenuDelete"}, {6, "MenuInsert"}, {7, "MenuAddNew"}};
    for (const auto& [index, key] : hints) eBTN_[index]->setToolTip(GetText(QString::fromLatin1(key)));
    doOff_->setText(GetText(QStringLiteral("Offset")));
    doOff_->setToolTip(GetText(QStringLiteral("Offset")));

    if (IsMediaOpen()) {
        // Shared with the player until either changes.
        rows_.Assign(Syllables);
        if (CurrentTag) EditFile = CurrentTag->Filename();
    } else {
        // The rows of an earlier opening went with it: the status bar and Save name no file the
        // editor holds nothing of.
        rows_.Assign({});
        EditFile.clear();
    }
    if (FullScreen) SetWindowZOrder(this, true);
    RowClipboard.Clear();
    SetMenuCaptions();
    setMinimumWidth(LeastWidth());
    RestorePosition();
    lista_->horizontalHeader()->moveSection(EditorRows::TimeColumn, 0);
    Form_Resize();
    // Filling the rows also gives the free text; without rows there is none to give.
    if (EditSyllables.HasItems())
        FillEditorList();
    else
        ShowSelectedRow();
    if (EditFile.isEmpty())
        mnuFile(5)->setEnabled(false);
    else
        MeasureLab();
    RowsKept();
}

void Editor::ApplyEditorFonts() {
    for (QWidget* box : std::initializer_list<QWidget*>{lista_, lyrics_, lText_}) {
        QFont font = FontInFamily(box->font(), {Theme->EditorFont()});
        font.setItalic(Theme->EditorFontItalic());
        font.setBold(Theme->EditorFontBold());
        box->setFont(font);
    }
}

void Editor::RestorePosition() {
    const std::optional<std::array<qint64, 4>> twips = KeptPosition();
    if (!twips) return PlaceAtFirstStart();
    const int w = qBound(minimumWidth(), int((*twips)[2] / TwipsPerPixel), 16000);
    const int h = qBound(minimumHeight(), int((*twips)[3] / TwipsPerPixel), 16000);
    move(int((*twips)[0] / TwipsPerPixel), int((*twips)[1] / TwipsPerPixel));
    resize(w, h);
}

// The bottom bar's captions differ in width by language and font: the window is never so narrow
// that they are cut.
int Editor::LeastWidth() const {
    return std::max(EditorLeastSize.width(), tlb_->sizeHint().width());
}

QSize Editor::WantedSize() const {
    const QFontMetrics text = lyrics_->fontMetrics();
    // The free text takes what the list leaves: 60 % of the width less its margins.
    const int forText = (WantedTextCharacters * text.averageCharWidth() + 63) * 5 / 3;
    const int width =
        std::max({forText, LeastWidth() + 8, menuBar()->sizeHint().width()});
    const int list = WantedListRows * lista_->verticalHeader()->defaultSectionSize();
    const int height =
        menuBar()->sizeHint().height() + list + 120 + statusBar()->sizeHint().height();
    return QSize(width, height).expandedTo(minimumSize());
}

// The window manager's frame is not known before the window is shown: a title bar of two lines
// of the menu's font and a thin border are made room for, and the window itself is placed
// inside them, so that a thinner frame stays within the place too.
void Editor::PlaceAtFirstStart() {
    const QMargins frame = FrameAllowance(menuBar()->fontMetrics().height());
    const Player* player = isLoaded<Player>() ? &form<Player>() : nullptr;
    QScreen* screen = player ? player->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect playerPlace;
    std::vector<QRect> buttons, others;
    if (player && player->isVisible()) {
        playerPlace = player->frameGeometry();
        const QPoint origin = player->mapToGlobal(QPoint(0, 0));
        for (const QRect& control : player->ControlBoxes())
            buttons.push_back(control.translated(origin));
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window != player && window->isVisible() &&
                (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
                others.push_back(window->frameGeometry());
    }
    const QRect place = FirstPlace(WantedSize().grownBy(frame), minimumSize().grownBy(frame),
                                   screen->availableGeometry(), playerPlace, buttons, others);
    setGeometry(place.marginsRemoved(frame));
    firstPlace_ = place;
}

void Editor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstPlace_) QTimer::singleShot(0, this, [this] { SettleFirstPlace(40, QRect()); });
}

// A window manager may put the frame, or the window, where the window was asked to stand, and
// tells the frame's size only once the window is on the screen: the frame is looked at where the
// server has it once it has stood still for a moment, and moved by what it is off, until it
// stands in its place.
void Editor::SettleFirstPlace(int triesLeft, QRect lastSeen) {
    const QWindow* window = windowHandle();
    if (!firstPlace_ || !window) return;
    const QMargins margins = window->frameMargins();
    // Where the server has the window: the toolkit's record may be off by the frame's title.
    QRect frame = frameGeometry();
    if (const std::optional<QPoint> origin = platform::gfx::ServerWindowOrigin(*window))
        frame.moveTopLeft(*origin - QPoint(margins.left(), margins.top()));
    const QRect place = *firstPlace_;
    const QSize inside = place.marginsRemoved(margins).size().expandedTo(minimumSize());
    const bool settled = window->isExposed() && frame == lastSeen;
    if ((settled && frame.topLeft() == place.topLeft() && size() == inside) || triesLeft == 0) {
        firstPlace_.reset();
        return;
    }
    if (settled) {
        if (size() != inside) resize(inside);
        if (frame.topLeft() != place.topLeft()) move(pos() + place.topLeft() - frame.topLeft());
    }
    QTimer::singleShot(50, this,
                       [this, triesLeft, frame] { SettleFirstPlace(triesLeft - 1, frame); });
}

void Editor::SavePosition() const {
    const QRect frame = frameGeometry();
    SetRegValue(ProgramKey, PositionValue,
                QStringLiteral("%1,%2,%3,%4")
                    .arg(frame.x() * TwipsPerPixel)
                    .arg(frame.y() * TwipsPerPixel)
                    .arg(width() * TwipsPerPixel)
                    .arg(height() * TwipsPerPixel));
}

void Editor::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) Form_Resize();
}

void Editor::Form_Resize() {
    if (isMinimized()) return;
    const int W = client_->width();
    const int H = client_->height();
    const int listWidth = int(0.4 * W);
    const int listLeft = 4;
    const int top = 22;
    lista_->setGeometry(listLeft, top, listWidth, H - 120);
    fr2_->setGeometry(listLeft + listWidth + 7, top, 40, 100);
    lyrics_->setGeometry(listWidth + 54, top, W - listWidth - 63, H - 120);
    header_[2]->setGeometry(listWidth + 54, 2, W - listWidth - 63, 18);
    tlb_->setGeometry(-4, H - 64, W + 8, 64);
    // The break option takes what its caption needs in this language and font; the text box the rest.
    const QSize breakSize = chBreak_->sizeHint().expandedTo(QSize(84, 18));
    lText_->setGeometry(listLeft, tlb_->y() - 28, W - 10 - breakSize.width(), 22);
    chBreak_->setGeometry(lText_->x() + lText_->width() + 6, lText_->y() + (22 - breakSize.height()) / 2,
                          breakSize.width(), breakSize.height());
}

// The time first, then the text, as wide as the list leaves; the break marker stays in view.
void Editor::FitColumns() {
    const int timeWidth = qMax(TimeColumnWidth, lista_->fontMetrics().horizontalAdvance(QStringLiteral("00:00,000")) + 12);
    const int breakWidth = qMax(BreakColumnWidth, lista_->fontMetrics().horizontalAdvance(QStringLiteral("break")) + 12);
    lista_->setColumnWidth(EditorRows::TimeColumn, timeWidth);
    lista_->setColumnWidth(EditorRows::BreakColumn, breakWidth);
    lista_->setColumnWidth(EditorRows::ItemColumn, qMax(40, lista_->viewport()->width() - timeWidth - breakWidth));
    header_[0]->setGeometry(lista_->x(), 2, timeWidth, 18);
    header_[1]->setGeometry(lista_->x() + timeWidth, 2, qMax(0, lista_->width() - timeWidth), 18);
}

void Editor::MeasureLab() {
    status_->setText(EditFile);
}

cFileDialog& Editor::EditorDialog() {
    if (!editorDialog_) {
        editorDialog_ = std::make_unique<cFileDialog>();
        editorDialog_->hWnd = this;
    }
    return *editorDialog_;
}

int Editor::SelectedRow() const {
    const QModelIndex current = lista_->currentIndex();
    if (!current.isValid() || !lista_->selectionModel()->isRowSelected(current.row(), {})) return -1;
    return current.row();
}

std::vector<bool> Editor::SelectedRows() const {
    std::vector<bool> selected(size_t(rows_.count()), false);
    for (const QModelIndex& index : lista_->selectionModel()->selectedRows())
        if (index.row() < rows_.count()) selected[size_t(index.row())] = true;
    return selected;
}

void Editor::SelectRow(int row) {
    if (row < 0 || row >= rows_.count()) return;
    lista_->selectionModel()->setCurrentIndex(rows_.index(row, EditorRows::TimeColumn),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShowRows(row, row);
    ShowSelectedRow();
}

// The view goes to a row by its current cell: the time cell, which stands first, so that going
// there never scrolls the times out to the left. The view lays out rows just added first: its
// scroll range would not reach them yet.
void Editor::ShowRows(int row, int alsoRow) {
    lista_->doItemsLayout();
    lista_->scrollTo(rows_.index(alsoRow, EditorRows::TimeColumn));
    if (alsoRow != row) lista_->scrollTo(rows_.index(row, EditorRows::TimeColumn));
}

void Editor::PushToPlayer() {
    KeepSongsRows();
    if (IsMediaOpen()) Syllables = EditSyllables;
}

void Editor::LetGoOfPlayersCopy() {
    KeepSongsRows();
    if (IsMediaOpen() && Syllables.SharesWith(EditSyllables)) Syllables.Clear();
}

void ShowEditor() {
    // The rows and the free text of a long song take a moment to fill: the pointer says so.
    const BusyPointer busy;
    Editor& editor = form<Editor>();
    editor.show();
    editor.raise();
    editor.activateWindow();
}

} // namespace canterel
