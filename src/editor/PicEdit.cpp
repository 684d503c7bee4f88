/*
 * Builds and runs a modeless form that edits one picture row of the details dialog. The
 * constructor lays out the controls, disables the details dialog, sets the captions and then fills
 * the fields from PictureEditRequest, so that global must be set before the form is created. A
 * click in the effect tree sets the direction buttons and plays a sample transition; the tree's
 * current item, the effect label and the chosen button together are the state that OK reads. OK
 * checks the path, then replaces the requested row or appends a new one. Each way out enables the
 * details dialog again.
 */
#include "editor/PicEdit.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/FileFilters.h"
#include "core/LanguageTexts.h"
#include "player/StartUp.h"
#include "ui/WindowZOrder.h"
#include "ui/cFileDialog.h"
#include "display/Effects.h"
#include "editor/Details.h"
#include "editor/PicPreview.h"
#include "editor/PictureEffects.h"
#include "editor/Up_Down.h"
#include "platform/text/LeadingNumber.h"
#include "player/EffectButton.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>

namespace canterel {
namespace {

// Layout numbers are in twips, 15 to a pixel at 96 dpi. Integer division drops the remainder, so a
// width of 1000 becomes 66 pixels.
constexpr int Twips = 15;
const QString MessageTitle = QStringLiteral("Picture details");
// Shown in the effect label and also compared there by OKbutton to tell that no effect is set, so
// every place must use this same constant.
const QString NoEffect = QStringLiteral("None");

QRect twips(int x, int y, int w, int h) {
    return {x / Twips, y / Twips, w / Twips, h / Twips};
}

// The two sample pictures the preview alternates between.
QImage samplePicture(QChar letter, QColor background, QColor ink) {
    QImage image(112, 80, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(image.rect(), Qt::AlignCenter, QString(letter));
    return image;
}

QIcon starIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // Ten points 36 degrees apart around (8, 8), alternating between the outer radius 7.5 and the
    // inner 3.2. The first angle is -90 degrees, which points up because y grows downwards: (8,
    // 0.5).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 3.2 : 7.5;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(8 + r * std::cos(a), 8 + r * std::sin(a));
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    p.fillPath(star, QColor(230, 180, 30));
    p.strokePath(star, QPen(QColor(150, 110, 0)));
    return QIcon(pixmap);
}

QPushButton* button(QWidget* parent, const QRect& place) {
    auto* b = new QPushButton(parent);
    b->setGeometry(place);
    return b;
}

} // namespace

// The order matters: build() creates the widgets that the later steps use, the font is applied
// before SetCaptions() measures texts with it, and LoadRequest() comes last because it needs the
// filled tree.
PicEdit::PicEdit(Details& details) : QDialog(nullptr), details_(&details) {
    setAttribute(Qt::WA_DeleteOnClose);
    prvB_ = samplePicture(u'B', QColor(220, 220, 220), QColor(30, 60, 170));
    prvA_ = samplePicture(u'A', QColor(30, 60, 170), QColor(235, 235, 245));
    build();
    ErrorReport report(QStringLiteral("PicEdit->Load"));
    report.step(1, [this] { ApplyFormFont(this); });
    // The preview starts on sample A while showsB_ is false, which makes B the target of the first
    // transition.
    eff_->SetPicture(prvA_);
    details_->setEnabled(false);
    SetWindowZOrder(this, true);
    report.step(6, [this] { SetCaptions(); });
    report.step(8, [this] { LoadRequest(); });
}

// Covers a form destroyed without being closed. Enabling the details dialog a second time changes
// nothing.
PicEdit::~PicEdit() {
    releaseDetails();
}

void PicEdit::build() {
    setFixedSize(340, 400);
    // All five captions start as children of the form; 3 and 4 move into the effect frame further
    // down.
    for (int i = 0; i < 5; ++i) lb_[size_t(i)] = new QLabel(this);
    lb_[0]->setGeometry(twips(240, 240, 2000, 240));
    picPath_ = new QLineEdit(this);
    picPath_->setGeometry(twips(240, 480, 4215, 300));
    browse_ = button(this, twips(4620, 480, 300, 300));
    browse_->setText(QStringLiteral("..."));
    lb_[1]->setGeometry(twips(240, 900, 480, 240));
    picTime_ = new Up_Down(this);
    PropertyBag time;
    time.WriteProperty(QStringLiteral("TimeFormat"), UpDownModel::Normal, QString());
    // The value is in whole seconds, so the largest, 999, becomes "16:39" in the row.
    time.WriteProperty(QStringLiteral("Max"), 999, 0);
    time.WriteProperty(QStringLiteral("MaxLength"), 3, 0);
    time.WriteProperty(QStringLiteral("Text"), QStringLiteral("0"), QString());
    time.WriteProperty(QStringLiteral("BackColor"), 0xFFFFFF, 0);
    picTime_->ReadProperties(time);
    picTime_->setGeometry(twips(720, 840, 855, 360));
    lb_[2]->setGeometry(twips(1650, 900, 1200, 240));
    preview_ = button(this, twips(3120, 840, 1335, 300));

    frame1_ = new QGroupBox(this);
    frame1_->setGeometry(twips(120, 1440, 4815, 3855));
    // The parent is changed before the geometry is set, because positions count from the parent's
    // corner.
    lb_[3]->setParent(frame1_);
    lb_[3]->setGeometry(twips(180, 360, 1000, 240));
    trName_ = new QLabel(frame1_);
    trName_->setGeometry(twips(1200, 360, 2200, 240));
    QFont bold = trName_->font();
    bold.setBold(true);
    trName_->setFont(bold);
    clear_ = button(frame1_, twips(3480, 330, 1215, 300));
    tv_ = new QTreeWidget(frame1_);
    tv_->setGeometry(twips(120, 840, 2415, 2415));
    tv_->setHeaderHidden(true);
    frame2_ = new QGroupBox(frame1_);
    frame2_->setGeometry(twips(2760, 720, 1935, 1635));
    eff_ = new TransitionPreviewBox(frame2_);
    eff_->move(120 / Twips, 300 / Twips);
    frame3_ = new QGroupBox(frame1_);
    frame3_->setGeometry(twips(2760, 2400, 1935, 1275));
    // A grid of two by two, in pixels x 40 and 72, y 20 and 50. DirectionNames() repeats these
    // places and must be changed along with them.
    const QPoint places[4] = {{600, 300}, {1080, 300}, {600, 750}, {1080, 750}};
    for (int i = 0; i < 4; ++i) {
        kr_[size_t(i)] = new EffectButton(frame3_);
        kr_[size_t(i)]->move(places[i] / Twips);
        // Directions are numbered from 1, as in KR(), while the array counts from 0.
        connect(kr_[size_t(i)], &EffectButton::Click, this, [this, i] { ClickDirection(i + 1); });
    }
    noOp_ = new QLabel(frame3_);
    noOp_->setGeometry(twips(270, 420, 1365, 495));
    noOp_->setFont(bold);
    // An explicit hide() keeps the label hidden when the form is shown; otherwise it would appear
    // together with its parent.
    noOp_->hide();
    lb_[4]->setParent(frame1_);
    lb_[4]->move(120 / Twips, 3450 / Twips);
    udf_ = new Up_Down(frame1_);
    PropertyBag speed;
    speed.WriteProperty(QStringLiteral("TimeFormat"), UpDownModel::Normal, QString());
    speed.WriteProperty(QStringLiteral("Min"), 1, 0);
    speed.WriteProperty(QStringLiteral("Max"), 20, 0);
    speed.WriteProperty(QStringLiteral("Value"), 5.0, 0.0);
    speed.WriteProperty(QStringLiteral("Text"), QStringLiteral("5"), QString());
    // The speed stays locked until an effect is chosen by a click or loaded from a row.
    speed.WriteProperty(QStringLiteral("Enabled"), false, true);
    speed.WriteProperty(QStringLiteral("BackColor"), 0xFFFFFF, 0);
    udf_->ReadProperties(speed);
    udf_->setGeometry(twips(1800, 3360, 855, 360));
    ok_ = button(this, twips(2640, 5520, 1095, 300));
    cancel_ = button(this, twips(3840, 5520, 1095, 300));
    FillTree();

    connect(browse_, &QPushButton::clicked, this, &PicEdit::Browse);
    connect(preview_, &QPushButton::clicked, this, &PicEdit::ShowPicture);
    connect(clear_, &QPushButton::clicked, this, &PicEdit::ClearEffect);
    connect(ok_, &QPushButton::clicked, this, &PicEdit::OKbutton);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(tv_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ClickNode(item->data(0, Qt::UserRole).toString()); });
}

void PicEdit::SetCaptions() {
    setWindowTitle(GetText(QStringLiteral("PictureCaption")));
    // The keys stand in the order of lb_[0] to lb_[3]; the fifth caption is set on its own because
    // it has a suffix.
    const char* const keys[4] = {"PictureFilename", "PictureTime", "PictureSeconds", "PictureTransition"};
    for (int i = 0; i < 4; ++i) lb_[size_t(i)]->setText(GetText(QString::fromLatin1(keys[i])));
    lb_[4]->setText(GetText(QStringLiteral("PictureSpeed")) + QStringLiteral(" (1-10)"));
    preview_->setText(GetText(QStringLiteral("PictureBtnPreview")));
    frame1_->setTitle(GetText(QStringLiteral("PictureEffect")));
    clear_->setText(GetText(QStringLiteral("PictureClearEffect")));
    frame2_->setTitle(GetText(QStringLiteral("PicturePreview")));
    frame3_->setTitle(GetText(QStringLiteral("PictureDetails")));
    noOp_->setText(GetText(QStringLiteral("PictureNoDetails")));
    ok_->setText(GetText(QStringLiteral("ButtonOK")));
    cancel_->setText(GetText(QStringLiteral("ButtonCancel")));
    // Has to follow the last setText(), since it works from the widths of the final texts.
    FitCaptions();
}

// Some languages' captions (and some desktops' fonts) are larger than their places: a control
// right of a caption moves along, the Clear effect button grows to the left, and the effect's
// name is as tall as its bold font.
void PicEdit::FitCaptions() {
    const auto rightOf = [](const QWidget* left, int gap) { return left->x() + left->width() + gap; };
    for (QLabel* label : lb_) label->adjustSize();
    // The designed place is the minimum. The caption starts at x 16, so at 50 pixels wide it
    // pushes the box from 48 to 16 + 50 + 4 = 70.
    picTime_->move(qMax(720 / Twips, rightOf(lb_[1], 4)), picTime_->y());
    // Measured from the time box after that has moved, so a long first caption shifts both.
    lb_[2]->move(qMax(1650 / Twips, rightOf(picTime_, 4)), lb_[2]->y());
    udf_->move(qMax(1800 / Twips, rightOf(lb_[4], 6)), udf_->y());
    // The right edge is taken before resizing and kept. It lies at 232 + 81 = 313, so a caption
    // 100 pixels wide gives a width of 116 and a left edge of 197.
    const int right = clear_->x() + clear_->width();
    const int width = qMax(1215 / Twips, clear_->fontMetrics().horizontalAdvance(clear_->text()) + 16);
    clear_->setGeometry(right - width, clear_->y(), width, clear_->height());
    trName_->move(qMax(1200 / Twips, rightOf(lb_[3], 6)), trName_->y());
    // The name fills the space up to 4 pixels before the button, so the button must already have
    // its final place.
    trName_->resize(clear_->x() - 4 - trName_->x(), qMax(240 / Twips, trName_->fontMetrics().height()));
}

void PicEdit::FillTree() {
    tv_->clear();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon star = starIcon();
    for (const EffectGroup& group : EffectTree()) {
        auto* node = new QTreeWidgetItem(tv_, {group.name});
        // The item's text is only for display; findNode(), clicks and OK go by the key in
        // UserRole. An effect shown as "Bar" under "Push" has the key "Push Bar".
        node->setData(0, Qt::UserRole, group.name);
        node->setIcon(0, folder);
        for (const EffectNode& effect : group.effects) {
            auto* child = new QTreeWidgetItem(node, {effect.text});
            child->setData(0, Qt::UserRole, effect.key);
            child->setIcon(0, star);
        }
    }
}

// Walks groups and effects alike and gives null for a key the tree does not hold, such as an
// unknown effect name stored in a row.
QTreeWidgetItem* PicEdit::findNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(tv_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
    return nullptr;
}

// Fills the form from the request. A new picture, a row without an effect and a row whose effect
// is not in the tree all end in the same "None" state.
void PicEdit::LoadRequest() {
    request_ = ParsePictureRequest(PictureEditRequest);
    PictureRow row;
    if (request_.Editing() && details_) {
        // RequestRow counts from 1, the rows of the details dialog from 0.
        row = details_->Row(request_.RequestRow - 1);
        picPath_->setText(row.Path);
        // A time of zero, or one that cannot be read, leaves the box at its initial value.
        const qint16 t = PictureTimeToSeconds(row.Time);
        if (t >= 1) picTime_->setValue(t);
    }
    QTreeWidgetItem* node = request_.Editing() && !row.Effect.isEmpty() ? findNode(row.Effect) : nullptr;
    if (!node) {
        setDirectionsEnabled(false);
        trName_->setText(NoEffect);
        return;
    }
    tv_->setCurrentItem(node);
    tv_->scrollToItem(node);
    trName_->setText(row.Effect);
    qint64 speed = 0;
    // A speed that is no number, or is zero or less, leaves the initial 5 in place. OK writes "0"
    // for a row without an effect, so zero is an ordinary stored value.
    if (platform::LeadingInteger(row.Speed, -1000000, 1000000, speed) && speed > 0) udf_->setValue(double(speed));
    DirectionNames(row.Effect);
    udf_->setEnabled(true);
    // DirectionNames() has just chosen the first button, so that choice is cleared before the
    // stored direction is looked up. For "Push Side" with "Left" the second button ends up chosen.
    for (EffectButton* kr : kr_) kr->SetValue(false);
    for (EffectButton* kr : kr_)
        if (kr->property("tag").toString() == row.Detail) {
            kr->SetValue(true);
            return;
        }
    // The stored direction fits none of the effect's buttons, so none is offered and none stays
    // chosen.
    for (EffectButton* kr : kr_) kr->hide();
    noOp_->show();
}

void PicEdit::setDirectionsEnabled(bool enabled) {
    for (EffectButton* kr : kr_) kr->SetEnabled(enabled);
}

void PicEdit::ClickNode(const QString& key) {
    // Made current first, because PreviewEffect() and OKbutton() read the effect from the tree's
    // current item and not from the label.
    if (QTreeWidgetItem* node = findNode(key)) tv_->setCurrentItem(node);
    // A group can be selected but is no effect: the label goes blank, direction and speed are
    // locked, and nothing is played.
    if (IsEffectGroup(key)) {
        trName_->clear();
        setDirectionsEnabled(false);
        udf_->setEnabled(false);
        return;
    }
    setDirectionsEnabled(true);
    udf_->setEnabled(true);
    trName_->setText(key);
    // Must precede the preview, which takes its direction from the button chosen here.
    DirectionNames(key);
    PreviewEffect();
}

// Sets the four buttons up for one effect and chooses the first. A choice made for the previous
// effect is lost, so LoadRequest() restores the stored direction only after this call.
void PicEdit::DirectionNames(const QString& name) {
    const std::optional<DirectionSet> set = DirectionsOf(name);
    if (!set) return;
    for (EffectButton* kr : kr_) {
        kr->hide();
        kr->SetValue(false);
    }
    kr_[0]->SetValue(true);
    noOp_->hide();
    for (size_t i = 0; i < 4; ++i) {
        // The tag is the direction name that is stored in the row and passed to the preview; the
        // sign only selects the icon.
        kr_[i]->setProperty("tag", set->buttons[i].tag);
        kr_[i]->SetSign(set->buttons[i].sign);
    }
    if (set->count == 0) {
        noOp_->show();
    } else if (set->count == 2) {
        // Two buttons share one row at y 32, between the grid's rows at 20 and 50. The other two
        // stay hidden from the loop above.
        kr_[0]->move(600 / Twips, 480 / Twips);
        kr_[1]->move(1080 / Twips, 480 / Twips);
        kr_[0]->show();
        kr_[1]->show();
    } else {
        // All four places are set again, because an effect with two directions may have moved the
        // first two buttons.
        const QPoint places[4] = {{600, 300}, {1080, 300}, {600, 750}, {1080, 750}};
        for (size_t i = 0; i < 4; ++i) {
            kr_[i]->move(places[i] / Twips);
            kr_[i]->show();
        }
    }
}

void PicEdit::ClickDirection(int index) {
    if (!KR(index)->Enabled()) return;
    // Makes the buttons exclusive: choosing one releases the other three.
    for (int i = 1; i <= 4; ++i) KR(i)->SetValue(i == index);
    PreviewEffect();
}

// Returns to the state without an effect. The speed box keeps its number, but OK then writes "0"
// as the speed.
void PicEdit::ClearEffect() {
    trName_->setText(NoEffect);
    setDirectionsEnabled(false);
    tv_->clearSelection();
    // Clearing the selection does not reset the current item, and a leftover one would still be
    // played by PreviewEffect().
    tv_->setCurrentItem(nullptr);
    tv_->collapseAll();
    udf_->setEnabled(false);
}

void PicEdit::PreviewEffect() {
    QTreeWidgetItem* node = tv_->currentItem();
    if (!node) return;
    const QString key = node->data(0, Qt::UserRole).toString();
    if (IsEffectGroup(key)) return;
    QString direction;
    // This effect has no directions, so the direction stays empty whichever button is chosen.
    if (key != QLatin1String("Stretch Zoom"))
        for (EffectButton* kr : kr_)
            if (kr->value()) {
                direction = kr->property("tag").toString();
                break;
            }
    ShowTransition(key, direction, *eff_, showsB_ ? prvA_ : prvB_, 5);
    // Alternates the target so that successive previews end on different pictures: B first, then
    // A, then B again.
    showsB_ = !showsB_;
}

void PicEdit::ShowPicture() {
    if (!picPath_->text().isEmpty()) PreviewPicture(picPath_->text(), this);
}

void PicEdit::Browse() {
    cFileDialog dialog;
    dialog.hWnd = this;
    dialog.DialogTitle = QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogOpenPicture"));
    dialog.InitDir = QDir::currentPath();
    dialog.Filter = PictureFileFilter();
    dialog.ShowOpen();
    // An empty name leaves the path already in the field untouched.
    if (!dialog.Filename.isEmpty()) picPath_->setText(dialog.Filename);
}

// OK on the question closes the dialog without writing; Cancel keeps it open.
bool PicEdit::confirmLeaving(const QString& text) {
    const MessageAnswer answer =
        CurrentDialogs().messageBox(this, MessageTitle, text, MessageIcon::None, MessageButtons::OkCancel);
    if (answer == MessageAnswer::Ok) close();
    return false;
}

// Checks the path in three stages, and any failure returns before a row is written. Only then is
// the row put together and handed to the details dialog.
void PicEdit::OKbutton() {
    const QString path = picPath_->text();
    if (path.isEmpty()) {
        confirmLeaving(QStringLiteral("Picture file is not assigned. Picture settings won't be affected.\r"
                                      "Do you want to continue?"));
        return;
    }
    // The stored block reads "%" as a separator and a line break as its end.
    if (path.contains(QLatin1Char('%')) || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
        CurrentDialogs().messageBox(this, MessageTitle,
                                    QStringLiteral("A picture path can hold no \"%\" and no line break."),
                                    MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    // A folder fails this test as well, not only a missing path.
    if (!QFileInfo(path).isFile()) {
        confirmLeaving(QStringLiteral("Picture file doesn't exist.\rCurrent settings won't be affected\r"
                                      "Do you want to continue?"));
        return;
    }
    // The pointer turns null when the details dialog is destroyed; there is then no list to write
    // to, so the form just closes.
    if (!details_) return close(), void();
    // The row starts as one without an effect: empty effect and direction, speed "0". The time is
    // rounded to whole seconds, so 75 becomes "01:15".
    PictureRow row{path, PictureSecondsToTime(static_cast<qint32>(platform::RoundHalfEven(picTime_->value()))), {},
                   QStringLiteral("0"), {}};
    QTreeWidgetItem* node = tv_->currentItem();
    const QString key = node ? node->data(0, Qt::UserRole).toString() : QString();
    // A group is no effect: no display knows it.
    if (trName_->text() != NoEffect && !key.isEmpty() && !IsEffectGroup(key)) {
        row.Effect = key;
        // Takes the first button that is both chosen and enabled. If there is none, the direction
        // stays empty.
        for (EffectButton* kr : kr_)
            if (kr->value() && kr->Enabled()) {
                row.Detail = kr->property("tag").toString();
                break;
            }
        row.Speed = QString::number(static_cast<int>(udf_->value()));
    }
    // The row count is checked again because the list may differ from when the form was opened.
    // Request 3 of 5 rows replaces index 2; with only 2 rows left, the picture is appended
    // instead.
    if (request_.Editing() && request_.RequestRow >= 1 && request_.RequestRow <= details_->RowCount())
        details_->SetRow(request_.RequestRow - 1, row);
    else
        details_->AppendRow(row);
    close();
}

// Called on close, on done() and on destruction, so it must stand being repeated, and it must cope
// with a details dialog that is already gone.
void PicEdit::releaseDetails() {
    if (details_) details_->setEnabled(true);
}

void PicEdit::closeEvent(QCloseEvent* event) {
    releaseDetails();
    QDialog::closeEvent(event);
}

// Escape reaches this through reject(), so the details dialog is released here too.
void PicEdit::done(int result) {
    releaseDetails();
    QDialog::done(result);
}

} // namespace canterel
