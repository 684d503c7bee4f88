// The preferences dialog's six pages and their controls; captions come later, by key.
#include "dialogs/LinkLabel.h"
#include "dialogs/LyricOptions.h"
#include "dialogs/ProductLogo.h"
#include "display/LyricLines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace canterel {

namespace {

constexpr int SwatchSize = 18;
constexpr int LogoSize = 32;
constexpr QSize PreviewSize(160, 120);

// The Shortcuts card: the action label's index and the key text of its key label, by group.
// Each key is one the window's own key handler answers; an action no key runs has no row.
struct Shortcut {
    // Index of the action's caption in labels_. It must lie in 20 to 49, because shortcutsPage
    // keeps the matching key label at label - 20 in keys_.
    int label;
    const char* key;
};
// The rows of a table stand on the card in this order, which need not follow the indexes: caption
// 27 comes right after 24, and 25 further down.
constexpr Shortcut PlayerKeys[] = {{20, "Z"},     {21, "X"},      {22, "C"},     {23, "V"},
                                   {24, "B"},     {27, "CTRL+O"}, {29, "ALT+L"}, {28, "ALT+C"},
                                   {30, "K"},     {31, "CTRL+E"}, {25, "R"},     {26, "M"},
                                   {34, "S"},     {32, "ALT+3"},  {33, "CTRL+T"}, {35, "CTRL+P"}};
constexpr Shortcut EditorKeys[] = {{36, "Insert"}, {37, "F-12"}, {38, "Del"},
                                   {39, "Space"},  {40, "Up"},   {41, "Down"}};
constexpr Shortcut KaraokeKeys[] = {{42, "F-5"}, {43, "ALT+F"}, {44, "Num +"}, {45, "Num -"},
                                    {47, "F9"},  {48, "F10"},   {49, "CTRL+P"}};

QPushButton* dots(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setFixedWidth(28);
    return button;
}

// A list of the machine's devices or monitors: their names can be of any length, so the list
// takes the width its page gives it and does not widen the dialog to its longest row.
QComboBox* deviceList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the width hint comes from this character count and not from the rows.
    list->setMinimumContentsLength(12);
    return list;
}

QPushButton* resetButton(QWidget* parent) {
    return new QPushButton(QStringLiteral("RESET"), parent);
}

// Makes the N radio buttons of one choice, with the array index as the button id. The QButtonGroup
// keeps one choice apart from the others made under the same parent, and select() reaches it
// through options[0]->group() when it has to leave every option unchecked.
template <size_t N> void addOptions(std::array<QRadioButton*, N>& options, QWidget* parent) {
    auto* group = new QButtonGroup(parent);
    for (size_t i = 0; i < N; ++i) {
        options[i] = new QRadioButton(parent);
        group->addButton(options[i], static_cast<int>(i));
    }
}

// A tristate box steps through unchecked, partly checked and checked as the user clicks.
// ApplySettings counts the middle state as on for auto play, the ball and the title, but as off
// for the text fitting, which needs a full check.
QCheckBox* check(QWidget* parent, const QString& text = {}) {
    auto* box = new QCheckBox(text, parent);
    box->setTristate(true);
    return box;
}

} // namespace

// Makes the label at its first request and returns the same one afterwards, so a page may ask
// twice for an index. The dialog is only its first parent: the layout it is added to moves it to
// the page or group box. An index outside 0 to 49 throws.
QLabel* LyricOptions::caption(int index) {
    QLabel*& label = labels_.at(static_cast<size_t>(index));
    if (!label) label = new QLabel(this);
    return label;
}

// Null for an index outside the array, and also for one within it that no page has asked caption()
// for, such as 15 or 46. Callers that run through all the indexes must allow for null.
QLabel* LyricOptions::LB(int index) const {
    return index >= 0 && index < static_cast<int>(labels_.size())
               ? labels_[static_cast<size_t>(index)]
               : nullptr;
}

// Unlike caption(), this makes a new box at every call, so call it once for each index and use
// rm() from then on. A second call would put another box in the array and leave the first as a
// stray child of the dialog. The callers hand the box straight to a layout, which lays out its
// inside.
QGroupBox* LyricOptions::group(int index) {
    QGroupBox*& box = groups_.at(static_cast<size_t>(index));
    box = new QGroupBox(this);
    return box;
}

// Must run before any value is shown: SetValues, SetCL and ShowPreview use the controls made here
// without a null check.
void LyricOptions::buildPages() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TB"));
    tabs_->setUsesScrollButtons(false);
    // The order must match PreferencesPage, since the array position becomes the tab index:
    // PicturePage is 4 and picturePage() stands fifth. TABA() counts from 1, so the same page is
    // TABA(5).
    pages_ = {productPage(), generalPage(), audioPage(), colorsPage(), picturePage(),
              shortcutsPage()};
    for (QWidget* page : pages_)
        tabs_->addTab(page, QString());
    ok_ = new QPushButton(this);
    accept_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(accept_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
}

QWidget* LyricOptions::productPage() {
    auto* page = new QWidget(this);
    auto* logo = new QLabel(page);
    logo->setPixmap(ProductLogo(LogoSize));
    logo->setAlignment(Qt::AlignHCenter);
    tt_ = {new QLabel(QStringLiteral("Canterel 0.1"), page),
           new QLabel(QStringLiteral("Karaoke player and lyrics editor"), page),
           new QLabel(QStringLiteral("Free software by Orvane"), page)};
    // Changing a copy of the label's own font keeps its family and size and alters only the
    // weight.
    QFont bold = tt_[0]->font();
    bold.setBold(true);
    tt_[0]->setFont(bold);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(logo);
    for (QLabel* line : tt_) {
        line->setAlignment(Qt::AlignHCenter);
        layout->addWidget(line);
    }
    layout->addSpacing(24);
    for (int i = 0; i < 2; ++i) {
        // Captions 1 and 2 belong to links 0 and 1; caption 0 is the MIDI list's on the audio
        // page.
        QLabel* above = caption(i + 1);
        above->setAlignment(Qt::AlignHCenter);
        address_[static_cast<size_t>(i)] = new LinkLabel(QString(), true, page);
        LinkLabel* link = address_[static_cast<size_t>(i)];
        link->setAlignment(Qt::AlignHCenter);
        link->SetLook(QColor(0, 0, 128), false);
        // The index is captured by value because the connection outlives the loop.
        connect(link, &LinkLabel::clicked, this, [this, i] { address_Click(i); });
        layout->addWidget(above);
        layout->addWidget(link);
        layout->addSpacing(8);
    }
    layout->addStretch();
    return page;
}

// The controls start as children of the page and move into their group boxes when the boxes'
// layouts take them. Only the check boxes, the two buttons at the bottom and the boxes themselves
// stay directly on the page.
QWidget* LyricOptions::generalPage() {
    auto* page = new QWidget(this);
    addOptions(modeOption_, page);
    addOptions(alg_, page);
    addOptions(chMode_, page);
    checkBall_ = check(page);
    chTitle_ = check(page);
    chAutoPlay_ = check(page, QStringLiteral("Auto play"));
    fitText_ = check(page);
    fLabel_ = new QLabel(page);
    fLabel_->setFrameShape(QFrame::Panel);
    fLabel_->setFrameShadow(QFrame::Sunken);
    // showFont gives this label the karaoke face, so a fixed height keeps the page from shifting
    // with the font.
    fLabel_->setFixedHeight(28);
    fntSize_ = new QComboBox(page);
    // SetValues shows the stored size with setEditText, which needs an editable list. The rows
    // hold only even sizes from 10 to 72, so a stored 17 can still be shown and is read back as
    // text.
    fntSize_->setEditable(true);
    outlineSize_ = new QComboBox(page);
    outlineSize_->setEditable(true);
    monitors_ = deviceList(page);
    // Editable so that the stored monitor name shows even when no such monitor is in the list;
    // ApplySettings stores the text, not the row.
    monitors_->setEditable(true);
    deft_ = new QPushButton(page);
    // reset_ goes by the numbers cmdReset_Click takes, not by tab order: Colors is 0 here, though
    // its tab is 3.
    reset_[1] = resetButton(page);

    auto* lineMode = new QVBoxLayout(group(0));
    for (QRadioButton* option : modeOption_)
        lineMode->addWidget(option);
    auto* alignment = new QVBoxLayout(group(3));
    // Only the order on screen changes. The array index stays the value that SetValues selects by
    // and ApplySettings stores, so the option shown first still means alignment 1.
    for (int i : {1, 0, 2})
        alignment->addWidget(alg_[static_cast<size_t>(i)]);
    auto* karaokeMode = new QVBoxLayout(group(1));
    karaokeMode->addWidget(chMode_[1]);
    karaokeMode->addWidget(chMode_[0]);
    auto* font = new QGridLayout(group(2));
    QPushButton* fontButton = dots(page);
    connect(fontButton, &QPushButton::clicked, this, [this] { BRS_Click(10); });
    font->addWidget(fLabel_, 0, 0, 1, 2);
    font->addWidget(fontButton, 0, 2);
    font->addWidget(fitText_, 1, 0, 1, 3);
    font->addWidget(caption(3), 2, 0);
    font->addWidget(fntSize_, 2, 1, 1, 2);
    font->addWidget(caption(4), 3, 0);
    font->addWidget(outlineSize_, 3, 1, 1, 2);
    auto* fullscreen = new QVBoxLayout(group(4));
    fullscreen->addWidget(monitors_);

    auto* left = new QVBoxLayout;
    // rm() only reads what group() stored, so the box layouts above have to be made first; before
    // that it would give null.
    left->addWidget(rm(0));
    left->addWidget(rm(3));
    left->addWidget(checkBall_);
    left->addWidget(chTitle_);
    left->addWidget(chAutoPlay_);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(rm(1));
    right->addWidget(rm(2));
    right->addWidget(rm(4));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(deft_);
    bottom->addStretch();
    bottom->addWidget(reset_[1]);
    right->addStretch();
    right->addLayout(bottom);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right);
    connect(deft_, &QPushButton::clicked, this, &LyricOptions::deft_Click);
    connect(reset_[1], &QPushButton::clicked, this, [this] { cmdReset_Click(1); });
    return page;
}

QWidget* LyricOptions::audioPage() {
    auto* page = new QWidget(this);
    audioDev_ = deviceList(page);
    midiDev_ = deviceList(page);
    recDev_ = deviceList(page);
    soundQuality_ = new QComboBox(page);
    addOptions(soundMode_, page);
    // SoundMode() counts from 1, so this button is SoundMode(2) and is stored as record mode 2;
    // Mono is mode 1.
    soundMode_[1]->setText(QStringLiteral("Stereo"));
    soundMode_[0]->setText(QStringLiteral("Mono"));
    addOptions(recDir_, page);
    // The toggled connection below fires only when the option changes, so SetAudio also sets the
    // enabled state itself for the values first shown.
    txtRecord_ = new QLineEdit(page);
    QPushButton* browse = dots(page);
    reset_[3] = resetButton(page);

    auto* devices = new QGridLayout(group(12));
    const std::pair<int, QComboBox*> rows[] = {{5, audioDev_}, {0, midiDev_}, {14, recDev_}};
    int row = 0;
    for (const auto& [label, list] : rows) {
        // The first caption() call makes the label and the next one returns it again, so the
        // alignment set here is that of the label placed in the grid.
        caption(label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        devices->addWidget(caption(label), row, 0);
        devices->addWidget(list, row++, 1);
    }
    devices->setColumnStretch(1, 1);
    auto* voice = new QGridLayout(group(13));
    caption(16)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    voice->addWidget(caption(16), 0, 0);
    voice->addWidget(soundQuality_, 0, 1, 1, 2);
    voice->addWidget(soundMode_[1], 1, 1);
    voice->addWidget(soundMode_[0], 1, 2);
    voice->setColumnStretch(1, 1);
    auto* folder = new QGridLayout(group(11));
    folder->addWidget(recDir_[0], 0, 0, 1, 3);
    folder->addWidget(recDir_[1], 1, 0);
    folder->addWidget(txtRecord_, 1, 1);
    folder->addWidget(browse, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(rm(12));
    layout->addWidget(rm(13));
    layout->addWidget(rm(11));
    layout->addStretch();
    layout->addWidget(reset_[3], 0, Qt::AlignRight);
    connect(browse, &QPushButton::clicked, this, &LyricOptions::RecBrowse_Click);
    connect(reset_[3], &QPushButton::clicked, this, [this] { cmdReset_Click(3); });
    // The folder box takes input only while the folder option is chosen.
    connect(recDir_[1], &QRadioButton::toggled, txtRecord_, &QLineEdit::setEnabled);
    return page;
}

QWidget* LyricOptions::colorsPage() {
    auto* page = new QWidget(this);
    // Lays out one colour as caption, swatch and button in columns c to c + 2, which is why the
    // second set on a row starts at column 3. The swatch number is the index for CL(), SetCL() and
    // BRS_Click(), and SetValues and ApplySettings fix its meaning: 0 text, 1 highlight, 2 to 5
    // the outlines, 6 the ball, 7 the background.
    const auto row = [this, page](QGridLayout* grid, int r, int c, int label, int swatch) {
        QLabel*& box = swatchBox_[static_cast<size_t>(swatch)];
        box = new QLabel(page);
        box->setFixedSize(SwatchSize, SwatchSize);
        box->setFrameShape(QFrame::Box);
        // SetCL changes only the palette's Window colour, and a plain label does not paint that by
        // itself; without this the swatch would show the page behind it.
        box->setAutoFillBackground(true);
        QPushButton* button = dots(page);
        connect(button, &QPushButton::clicked, this, [this, swatch] { BRS_Click(swatch); });
        grid->addWidget(caption(label), r, c);
        grid->addWidget(box, r, c + 1);
        grid->addWidget(button, r, c + 2);
    };
    auto* text = new QGridLayout(group(5));
    row(text, 0, 0, 6, 0);
    row(text, 1, 0, 7, 1);
    // The four outline colours: i = 2 puts caption 10 and swatch 4, the third outline colour, in
    // row 2.
    for (int i = 0; i < 4; ++i)
        row(text, i, 3, 8 + i, 2 + i);
    // The caption columns take the spare width, so each swatch stays beside its button.
    text->setColumnStretch(0, 1);
    text->setColumnStretch(3, 1);
    auto* misc = new QGridLayout(group(6));
    row(misc, 0, 0, 12, 6);
    row(misc, 0, 3, 13, 7);
    misc->setColumnStretch(0, 1);
    misc->setColumnStretch(3, 1);
    reset_[0] = resetButton(page);
    connect(reset_[0], &QPushButton::clicked, this, [this] { cmdReset_Click(0); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(rm(5));
    layout->addWidget(rm(6));
    layout->addStretch();
    layout->addWidget(reset_[0], 0, Qt::AlignRight);
    return page;
}

QWidget* LyricOptions::picturePage() {
    auto* page = new QWidget(this);
    picPath_ = new QLineEdit(page);
    QPushButton* browse = dots(page);
    previewBox_ = new QLabel(page);
    // A fixed size keeps the page steady whatever the picture's shape, and also when there is
    // none.
    previewBox_->setFixedSize(PreviewSize);
    previewBox_->setFrameShape(QFrame::Box);
    previewBox_->setAlignment(Qt::AlignCenter);
    bClear_ = new QPushButton(page);
    reset_[2] = resetButton(page);
    addOptions(chLayout_, page);

    auto* box = new QGridLayout(group(7));
    box->addWidget(picPath_, 0, 0, 1, 2);
    box->addWidget(browse, 0, 2);
    box->addWidget(previewBox_, 1, 0, 1, 3, Qt::AlignHCenter);
    box->addWidget(bClear_, 2, 0, Qt::AlignLeft);
    box->addWidget(reset_[2], 2, 1, 1, 2, Qt::AlignRight);
    // One under the other: the longer translations do not fit side by side.
    auto* layouts = new QVBoxLayout;
    // Screen order only: the second option shown is still layout 2 when it is selected or stored.
    for (int i : {0, 2, 1})
        layouts->addWidget(chLayout_[static_cast<size_t>(i)]);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(rm(7));
    layout->addLayout(layouts);
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] { BRS_Click(8); });
    connect(bClear_, &QPushButton::clicked, this, &LyricOptions::bClear_Click);
    connect(reset_[2], &QPushButton::clicked, this, [this] { cmdReset_Click(2); });
    return page;
}

QWidget* LyricOptions::shortcutsPage() {
    auto* page = new QWidget(this);
    // The keys parameter is generic because the three tables differ in length and so in type.
    const auto card = [this](int groupIndex, const auto& keys) {
        auto* grid = new QGridLayout(group(groupIndex));
        int row = 0;
        for (const Shortcut& s : keys) {
            // Caption 20 goes with keys_[0] and 49 with keys_[29]. No table has a row for 46, so
            // keys_[26] stays null and sh(26) returns null.
            QLabel*& key = keys_.at(static_cast<size_t>(s.label - 20));
            key = new QLabel(QString::fromLatin1(s.key), this);
            grid->addWidget(caption(s.label), row, 0);
            grid->addWidget(key, row++, 1, Qt::AlignRight);
        }
        grid->setVerticalSpacing(1);
    };
    card(8, PlayerKeys);
    card(9, EditorKeys);
    card(10, KaraokeKeys);
    auto* right = new QVBoxLayout;
    right->addWidget(rm(9));
    right->addWidget(rm(10));
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    // Aligned to the top, the long card keeps its own height and its rows are not spread over the
    // page.
    layout->addWidget(rm(8), 0, Qt::AlignTop);
    layout->addLayout(right);
    return page;
}

// Keeps the number and the painted box in step. ApplySettings stores the number through CL(), so a
// colour painted on the box alone would be lost.
void LyricOptions::SetCL(int index, qint32 colour) {
    swatch_.at(static_cast<size_t>(index)) = colour;
    QLabel* box = swatchBox_.at(static_cast<size_t>(index));
    QPalette palette = box->palette();
    // A settings colour has red in its lowest byte, so pure red is 255, which Qt's own order would
    // read as blue; hence the conversion.
    palette.setColor(QPalette::Window, QColor::fromRgb(WinRgb(colour)));
    box->setPalette(palette);
}

// Keeps the picture at full size in preview_, because storePicture hands that image to the
// settings; only the box gets the scaled copy. With a null image the box is cleared, and
// storePicture then stores the built-in picture and "default" in place of a typed path.
void LyricOptions::ShowPreview(const QImage& picture) {
    preview_ = picture;
    // The picture is fitted inside 160 by 120 with its proportions kept: 1920 by 1080 becomes 160
    // by 90, and a small 80 by 60 is enlarged to fill the box. A null image is not scaled but
    // gives an empty pixmap.
    previewBox_->setPixmap(picture.isNull() ? QPixmap()
                                            : QPixmap::fromImage(picture.scaled(
                                                  PreviewSize, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)));
}

} // namespace canterel
