/*
 * Builds the dialog that edits the playlist's font name, font size and four colours. The
 * constructor lays out the controls and fills them from Theme. The browse buttons and Reset change
 * only the dialog's own controls and colours_, and OkClicked alone carries the result to Theme and
 * to the list in UserList. Swatches 0 to 3 are the normal, highlighted, playing and border
 * colours, and SwatchKeys, ResetColours, the constructor and OkClicked must all keep that order.
 */
#include "playlist/plPrefs.h"

#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "ui/cFileDialog.h"
#include "platform/text/LeadingNumber.h"
#include "playlist/ListSurface.h"
#include "playlist/UserList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace canterel {

namespace {

constexpr int Twips = 15; // the designed positions are in twips
const QString ResetFont = QStringLiteral("MS Sans Serif");
// Normal, highlighted, playing, border: the settings' own defaults.
constexpr std::array<qint32, 4> ResetColours = {12760231, 0, 16777215, 11705750};
const char* const SwatchKeys[] = {"ListNormal", "ListHighlighted", "ListPlaying", "ListBorder"};

// Place(240, 120, 3855, 1215) gives a rectangle at 16, 8 of 257 by 81. The division is whole, so a
// position that is not a multiple of 15 would lose its remainder.
QRect Place(int left, int top, int width, int height) {
    return QRect(left / Twips, top / Twips, width / Twips, height / Twips);
}

// The parent owns the control from here on and deletes it. This also covers lbFont_ and fCMB_,
// which the constructor makes without a parent. The pointer is returned so that a control can be
// made, placed and kept in one expression.
template <typename T> T* Put(T* control, QWidget* parent, const QRect& place) {
    control->setParent(parent);
    control->setGeometry(place);
    return control;
}

} // namespace

plPrefs::plPrefs(QWidget* owner) : QDialog(owner), lbFont_(new QLabel), fCMB_(new QComboBox) {
    setObjectName(QStringLiteral("plPrefs"));
    setWindowTitle(GetText(QStringLiteral("ListOptionCaption")));
    setFixedSize(4275 / Twips, 4140 / Twips);

    auto* frame1 = Put(new QGroupBox, this, Place(240, 120, 3855, 1215));
    Put(new QLabel(GetText(QStringLiteral("ListFontName"))), frame1, Place(120, 270, 1095, 255));
    Put(lbFont_, frame1, Place(1320, 240, 1935, 300));
    lbFont_->setFrameShape(QFrame::Box);
    lbFont_->setAutoFillBackground(true);
    lbFont_->setBackgroundRole(QPalette::Base);
    auto* fontButton = Put(new QPushButton(QStringLiteral("...")), frame1, Place(3300, 240, 300, 300));
    connect(fontButton, &QPushButton::clicked, this, [this] { BrowseClicked(0); });
    Put(new QLabel(GetText(QStringLiteral("ListFontSize"))), frame1, Place(360, 750, 2415, 255));
    Put(fCMB_, frame1, Place(2880, 720, 735, 315));
    // Editable, so that a stored size outside the list, such as 11, can still be shown and typed.
    fCMB_->setEditable(true);
    fCMB_->addItems({"8", "9", "10", "12", "14", "16", "20"});

    auto* frame2 = Put(new QGroupBox(GetText(QStringLiteral("ListColors"))), this, Place(240, 1440, 3855, 2055));
    for (int i = 0; i < 4; ++i) {
        const int top = 360 + 390 * i;
        Put(new QLabel(GetText(QString::fromLatin1(SwatchKeys[i]))), frame2, Place(600, top, 1215, 255));
        CL_[static_cast<size_t>(i)] = Put(new QFrame, frame2, Place(2520, top - 30, 270, 270));
        CL_[static_cast<size_t>(i)]->setAutoFillBackground(true);
        auto* browse = Put(new QPushButton(QStringLiteral("...")), frame2, Place(2880, top - 30, 300, 300));
        // Index 0 is taken by the font button, so colour i is sent as i + 1 and BrowseClicked
        // takes the 1 off again: the playing colour, swatch 2, arrives as 3.
        connect(browse, &QPushButton::clicked, this, [this, i] { BrowseClicked(i + 1); });
    }

    auto* reset = Put(new QPushButton(QStringLiteral("Reset")), this, Place(240, 3720, 1095, 300));
    auto* ok = Put(new QPushButton(QStringLiteral("&Ok")), this, Place(1440, 3720, 1095, 300));
    auto* cancel = Put(new QPushButton(GetText(QStringLiteral("ButtonCancel"))), this, Place(3000, 3720, 1095, 300));
    connect(reset, &QPushButton::clicked, this, &plPrefs::ResetClicked);
    connect(ok, &QPushButton::clicked, this, &plPrefs::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (!Theme) return;
    lbFont_->setText(Theme->PlaylistFontName());
    fCMB_->setEditText(QString::number(Theme->PlaylistFontSize()));
    setSwatch(0, Theme->PlaylistForeColor());
    setSwatch(1, Theme->PlaylistSelColor());
    setSwatch(2, Theme->PlaylistPlayColor());
    setSwatch(3, Theme->PlaylistBorderColor());
}

QString plPrefs::FontCaption() const {
    return lbFont_->text();
}

QString plPrefs::SizeText() const {
    return fCMB_->currentText();
}

void plPrefs::SetSizeText(const QString& text) {
    fCMB_->setEditText(text);
}

// Keeps the number and its display in step. Swatch and OkClicked read colours_, while the frame's
// Window colour is only what its filled background paints.
void plPrefs::setSwatch(int index, qint32 colour) {
    colours_[static_cast<size_t>(index)] = colour;
    QPalette look = CL_[static_cast<size_t>(index)]->palette();
    look.setColor(QPalette::Window, ColourOf(colour));
    CL_[static_cast<size_t>(index)]->setPalette(look);
}

void plPrefs::BrowseClicked(int index) {
    cFileDialog dialog;
    dialog.hWnd = this;
    if (index > 0) {
        dialog.RGBColor = Swatch(index - 1);
        dialog.ShowColor();
        // A cancelled colour dialog leaves the swatch as it was.
        if (!dialog.CancelError) setSwatch(index - 1, dialog.RGBColor);
        return;
    }
    const QFont face = lbFont_->font();
    dialog.FontName = face.family();
    dialog.FontBold = face.bold();
    dialog.FontItalic = face.italic();
    dialog.FontUnderline = face.underline();
    dialog.FontSize = static_cast<qint16>(face.pointSize());
    dialog.ShowFont();
    if (dialog.CancelError || dialog.FontName.isEmpty()) return;
    // The label shows the chosen face at its own size; the size goes to the size box.
    QFont chosen = face;
    chosen.setFamily(dialog.FontName);
    chosen.setBold(dialog.FontBold);
    chosen.setItalic(dialog.FontItalic);
    lbFont_->setFont(chosen);
    lbFont_->setText(dialog.FontName);
    // A size picked in the font dialog is held to the range of the box's list: 36 is shown as 20,
    // and 6 as 8.
    fCMB_->setEditText(QString::number(std::clamp<int>(dialog.FontSize, 8, 20)));
}

// Only the dialog changes here; the settings and the playlist keep their values until OK. Index 0
// of the size box is the size 8.
void plPrefs::ResetClicked() {
    lbFont_->setText(ResetFont);
    fCMB_->setCurrentIndex(0);
    for (int i = 0; i < 4; ++i)
        setSwatch(i, ResetColours[static_cast<size_t>(i)]);
}

void plPrefs::OkClicked() {
    // The size box holds free text, so its number is rounded half to even: 10.5 gives 10, and 11.5
    // gives 12.
    const auto size = static_cast<qint16>(platform::RoundHalfEven(platform::LeadingNumber(SizeText())));
    if (Theme) {
        Theme->SetPlaylistFontName(FontCaption());
        Theme->SetPlaylistFontSize(size);
        Theme->SetPlaylistForeColor(Swatch(0));
        Theme->SetPlaylistSelColor(Swatch(1));
        Theme->SetPlaylistPlayColor(Swatch(2));
        Theme->SetPlaylistBorderColor(Swatch(3));
    }
    // The list is updated even when there is no Theme to store the values in.
    FlatList& list = form<UserList>().MMLISTA();
    list.SetForeColor(Swatch(0));
    list.SetFontName(FontCaption());
    list.SetFontSize(size);
    list.SetPlayingForeColor(Swatch(2));
    list.SetSelColor(Swatch(1));
    // The swatch stored as the border colour fills the selected row in the list, while SetSelColor
    // above gets the highlighted one.
    list.SetSelectedColor(Swatch(3));
    list.Refresh();
    accept();
}

} // namespace canterel
