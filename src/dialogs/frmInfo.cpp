/*
 * Builds a dialog that loads one file's MPEG details and ID3v1 and ID3v2 tags into boxes, lets the
 * user edit or copy between the tags, and saves them through the MP3Class it refers to. The
 * constructor builds the widgets, fills the genre lists and then reads the file, in that order,
 * because reading writes into the boxes and looks genres up. The boxes hold the edits until
 * SaveTags gathers them into one Id3TagTexts. After a successful save it updates the player's
 * labels if that song is open, emits the playlist row's new text and closes.
 */
#include "dialogs/frmInfo.h"

#include "ui/BusyPointer.h"
#include "core/Dialogs.h"
#include "ui/Forms.h"
#include "player/StartUp.h"
#include "ui/WindowZOrder.h"
#include "core/TimeHelpers.h"
#include "dialogs/InfoRowText.h"
#include "display/FullScreen.h"
#include "display/Lyric.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackState.h"
#include "engine/TagWriting.h"
#include "platform/text/LeadingNumber.h"
#include "player/Player.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace canterel {
namespace {

// Genres 0 to 125 go into both lists. Genre n sits at row n of combo2_ but at row n + 1 of
// combo1_, which starts with a blank row.
constexpr int NamedGenres = 126;
constexpr int Id1Limits[5] = {30, 30, 30, 30, 29};
constexpr int Track1Limit = 3;
const char* const Id1Captions[5] = {"Title", "Artist", "Album", "Year", "Comment"};
// The first five entries keep the order of Id1Captions, since the copy methods move texts between
// the tags index by index.
const char* const Id2Captions[10] = {"Title",    "Artist",       "Album",     "Year", "Comment",
                                     "Composer", "Orig. Artist", "Copyright", "URL",  "Encoded by"};

QString saveErrorText(qint16 result) {
    switch (result) {
    case Id3v1NotWritten: return QStringLiteral("Can't write ID3v1 tag.");
    case Id3v2NotWritten: return QStringLiteral("Can't write ID3v2 tag.");
    default: return QStringLiteral("Can't write both ID3v1 and Id3v2 tag.");
    }
}

// The ID3v2 genre as shown: "(17)Rock" shows "Rock", "(17)" nothing, any other text itself.
QString shownGenre(const QString& stored) {
    // Both brackets are needed: "(Rock" has no closing one and is shown whole.
    const qsizetype close = stored.indexOf(QLatin1Char(')'));
    if (stored.startsWith(QLatin1Char('(')) && close >= 0) return stored.mid(close + 1);
    return stored;
}

// The number a track text begins with, as decimal text ("3/12" -> "3"), "0" without one; the
// ID3v1 box cuts it to its three characters ("1234" -> "123").
QString leadingTrack(const QString& text) {
    // Format 'g' writes whole numbers without a decimal point.
    return QString::number(platform::LeadingNumber(text), 'g', 15);
}

// Compares canonical paths too, so two spellings of one path, or a link and its target, match.
// canonicalFilePath is empty for a file that does not exist, hence the check that keeps two
// missing files from counting as the same.
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return a == b || (!ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath());
}

// A limit of 0 leaves Qt's own default length. The box has no parent until a layout places it in a
// group.
QLineEdit* lineEdit(int limit = 0) {
    auto* edit = new QLineEdit;
    if (limit > 0) edit->setMaxLength(limit);
    return edit;
}

} // namespace

frmInfo::frmInfo(MP3Class& tag, int index, QWidget* parent)
    : QDialog(parent), tag_(tag), index_(index) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("MPEG file info box + ID3 tag editor"));
    build();
    ApplyFormFont(this);
    // Paired with the call in done(), which passes false when the dialog finishes.
    SetWindowZOrder(this, true);
    fillGenres();
    ReadInfo();
}

// The group builders must run before the connect and event filter loops: buildId3v2Group creates
// buttons_[3] and buttons_[4], and the groups create the boxes to be watched.
void frmInfo::build() {
    filepath_ = new QLineEdit;
    filepath_->setFrame(false);
    filepath_->setBackgroundRole(QPalette::Button);
    filepath_->setAutoFillBackground(true);
    filepath_->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));

    auto* left = new QVBoxLayout;
    left->addWidget(buildId3v1Group());
    left->addWidget(buildMpegGroup(), 1);
    auto* groups = new QHBoxLayout;
    groups->addLayout(left, 1);
    groups->addWidget(buildId3v2Group(), 1);

    const char* const captions[3] = {"&Update", "&Cancel", "Undo changes"};
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(QString::fromLatin1(captions[i]));
        row->addWidget(buttons_[i]);
    }
    row->addStretch();
    // The position in buttons_ is the case number in IDBtn_Click, so the two must change together.
    for (int i = 0; i < 5; ++i)
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { IDBtn_Click(i); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filepath_);
    layout->addLayout(groups, 1);
    layout->addLayout(row);
    resize(577, 404);

    for (QLineEdit* box : id1_) box->installEventFilter(this);
    // Slot 4 is null because the comment lives in comment2_, which therefore gets no filter.
    for (QLineEdit* box : id2_)
        if (box) box->installEventFilter(this);
    track1_->installEventFilter(this);
    track2_->installEventFilter(this);
}

QGroupBox* frmInfo::buildId3v1Group() {
    auto* frame = new QGroupBox(QStringLiteral("ID3v1"));
    auto* grid = new QGridLayout(frame);
    check1_ = new QCheckBox(QStringLiteral("Id3v&1 Tag"));
    track1_ = lineEdit(Track1Limit);
    grid->addWidget(check1_, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Track #")), 0, 2);
    grid->addWidget(track1_, 0, 3);
    for (int i = 0; i < 5; ++i) {
        id1_[i] = lineEdit(Id1Limits[i]);
        grid->addWidget(new QLabel(QString::fromLatin1(Id1Captions[i])), i + 1, 0);
        grid->addWidget(id1_[i], i + 1, 1, 1, 3);
    }
    combo1_ = new QComboBox;
    grid->addWidget(new QLabel(QStringLiteral("Genre")), 6, 0);
    grid->addWidget(combo1_, 6, 1, 1, 3);
    // clicked fires for the user's clicks but not for setChecked, so code that ticks the box has
    // to call Check1_Click itself. The same holds for check2_.
    connect(check1_, &QCheckBox::clicked, this, &frmInfo::Check1_Click);
    return frame;
}

QGroupBox* frmInfo::buildMpegGroup() {
    auto* frame = new QGroupBox(QStringLiteral("MPEG info"));
    mpegfo_ = new QLabel(QStringLiteral("no info"));
    mpegfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(frame))->addWidget(mpegfo_);
    return frame;
}

QGroupBox* frmInfo::buildId3v2Group() {
    auto* frame = new QGroupBox(QStringLiteral("ID3v2"));
    auto* grid = new QGridLayout(frame);
    check2_ = new QCheckBox(QStringLiteral("Id3v&2 Tag"));
    track2_ = lineEdit();
    grid->addWidget(check2_, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Track #")), 0, 2);
    grid->addWidget(track2_, 0, 3);
    // Created before the loop below, which places it through ID2(4).
    comment2_ = new QPlainTextEdit;
    comment2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    comment2_->setFixedHeight(48);
    combo2_ = new QComboBox;
    combo2_->setEditable(true);
    combo2_->setInsertPolicy(QComboBox::NoInsert); // the list never changes
    // A running row is needed because the genre goes in after the comment: fields 0 to 4 take rows
    // 1 to 5, the genre row 6, fields 5 to 9 rows 7 to 11, and the copy buttons row 12.
    int line = 1;
    for (int i = 0; i < 10; ++i) {
        if (i != 4) id2_[i] = lineEdit();
        grid->addWidget(new QLabel(QString::fromLatin1(Id2Captions[i])), line, 0);
        grid->addWidget(ID2(i), line++, 1, 1, 3);
        if (i == 4) {
            grid->addWidget(new QLabel(QStringLiteral("Genre")), line, 0);
            grid->addWidget(combo2_, line++, 1, 1, 3);
        }
    }
    buttons_[3] = new QPushButton(QStringLiteral("Copy &to ID3v1"));
    buttons_[4] = new QPushButton(QStringLiteral("Copy &from ID3v1"));
    grid->addWidget(buttons_[3], line, 0, 1, 2);
    grid->addWidget(buttons_[4], line, 2, 1, 2);
    connect(check2_, &QCheckBox::clicked, this, &frmInfo::Check2_Click);
    return frame;
}

// Hides the one multi-line field, so loops can run over 0 to 9 without a special case. Any index
// outside that range throws std::out_of_range from at().
QWidget* frmInfo::ID2(int index) const {
    if (index == 4) return comment2_;
    return id2_.at(index);
}

QString frmInfo::ID2Text(int index) const {
    return index == 4 ? comment2_->toPlainText() : id2_.at(index)->text();
}

void frmInfo::SetID2Text(int index, const QString& text) {
    if (index == 4)
        comment2_->setPlainText(text);
    else
        id2_.at(index)->setText(text);
}

void frmInfo::fillGenres() {
    combo1_->clear();
    combo2_->clear();
    // The blank row 0 stands for no genre, and a failed lookup falls back to it.
    combo1_->addItem(QString());
    for (int genre = 0; genre < NamedGenres; ++genre) {
        combo2_->addItem(GenreName(genre));
        combo1_->addItem(GenreName(genre));
    }
    // A file without an ID3v2 genre shows none, so a save writes none.
    combo2_->setCurrentIndex(-1);
    combo2_->setEditText(QString());
}

// Also serves "Undo changes". ReadTag has to come before the tag getters, so that the boxes show
// what the file holds now and not earlier values.
void frmInfo::ReadInfo() {
    filepath_->setText(tag_.Filename());
    tag_.ReadTag();
    mpegfo_->setText(QString(tag_.MPEGInfo()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    readId3v1();
    readId3v2();
}

void frmInfo::readId3v1() {
    if (!tag_.ID3v1Exist()) {
        // The texts and the box stay as they are.
        for (QWidget* box : {static_cast<QWidget*>(track1_), static_cast<QWidget*>(combo1_)})
            box->setEnabled(false);
        for (QLineEdit* box : id1_) box->setEnabled(false);
        return;
    }
    check1_->setChecked(true);
    Check1_Click();
    // A track of 0 is no track: the box keeps what it holds.
    if (platform::LeadingNumber(tag_.Track1()) != 0) track1_->setText(tag_.Track1());
    const QString texts[5] = {tag_.Title1(), tag_.Artist1(), tag_.Album1(), tag_.Year1(),
                              tag_.Comment1()};
    for (int i = 0; i < 5; ++i) id1_[i]->setText(texts[i]);
    // findText gives -1 for a genre not in the list, which qMax turns into the blank row 0.
    combo1_->setCurrentIndex(qMax(0, combo1_->findText(tag_.Genre1())));
}

void frmInfo::readId3v2() {
    if (!tag_.ID3v2Exist()) {
        track2_->setEnabled(false);
        combo2_->setEnabled(false);
        for (int i = 0; i < 10; ++i) ID2(i)->setEnabled(false);
        return;
    }
    check2_->setChecked(true);
    Check2_Click();
    track2_->setText(tag_.Track2());
    const QString texts[10] = {tag_.Title2(),    tag_.Artist2(),        tag_.Album2(),
                               tag_.Year2(),     tag_.Comment2(),       tag_.Composer(),
                               tag_.OriginalArtist(), tag_.Copyright(), tag_.url(),
                               tag_.Encoded()};
    for (int i = 0; i < 10; ++i) SetID2Text(i, texts[i]);
    // The combo box is editable, so a genre outside the list still appears as typed text.
    combo2_->setCurrentText(shownGenre(tag_.Genre2()));
}

void frmInfo::Check1_Click() {
    const bool on = check1_->isChecked();
    track1_->setEnabled(on);
    for (QLineEdit* box : id1_) box->setEnabled(on);
    combo1_->setEnabled(on);
}

void frmInfo::Check2_Click() {
    const bool on = check2_->isChecked();
    track2_->setEnabled(on);
    for (int i = 0; i < 10; ++i) ID2(i)->setEnabled(on);
    combo2_->setEnabled(on);
}

void frmInfo::IDBtn_Click(int index) {
    switch (index) {
    case 0: SaveTags(); break;
    case 1: reject(); break;
    case 2: ReadInfo(); break;
    case 3: copyToId3v1(); break;
    case 4: copyFromId3v1(); break;
    default: break;
    }
}

// Does nothing unless the ID3v2 tag is ticked. Otherwise it ticks ID3v1 and enables its boxes
// before overwriting them.
void frmInfo::copyToId3v1() {
    if (!check2_->isChecked()) return;
    check1_->setChecked(true);
    Check1_Click();
    track1_->setText(leadingTrack(track2_->text()));
    for (int i = 0; i < 5; ++i) id1_[i]->setText(ID2Text(i)); // cut to the box's limit
    // A typed genre that names no list entry leaves ID3v1 without a genre.
    combo1_->setCurrentIndex(qMax(0, combo1_->findText(combo2_->currentText())));
}

// Replaces the track, genre and first five ID3v2 fields, even with empty texts; Composer to
// "Encoded by" keep theirs.
void frmInfo::copyFromId3v1() {
    if (!check1_->isChecked()) return;
    track2_->setText(track1_->text());
    for (int i = 0; i < 5; ++i) SetID2Text(i, id1_[i]->text());
    check2_->setChecked(true);
    Check2_Click();
    combo2_->setCurrentText(combo1_->currentText());
}

// Puts the genre number in front of a listed name, the form shownGenre strips again: "Rock" at row
// 17 becomes "(17)Rock". This relies on row and genre number being equal in combo2_. The match is
// exact and case-sensitive, and a text that matches no row stays as typed.
void frmInfo::codeGenre() {
    const QString text = combo2_->currentText();
    for (int n = 0; n < combo2_->count(); ++n) {
        if (combo2_->itemText(n) == text) {
            combo2_->setCurrentText(QStringLiteral("(%1)%2").arg(n).arg(text));
            return;
        }
    }
}

void frmInfo::SaveTags() {
    // Must run before g2 is read, because it rewrites the text in combo2_.
    codeGenre();
    QString g1 = combo1_->currentText();
    QString g2 = combo2_->currentText();
    // An unticked tag is passed on as empty texts. Clearing the boxes, and not just the values
    // sent, also keeps its old texts out of the row text and labels built below.
    if (!check1_->isChecked()) {
        for (QLineEdit* box : id1_) box->clear();
        track1_->clear();
        g1.clear();
    }
    if (!check2_->isChecked()) {
        for (int i = 0; i < 10; ++i) SetID2Text(i, QString());
        track2_->clear();
        g2.clear();
    }
    // The values are positional: title, artist, album, year, comment, genre and track of ID3v1,
    // the same seven of ID3v2, then the five fields found only there. A swapped pair would still
    // compile, as all are strings.
    const Id3TagTexts texts{id1_[0]->text(), id1_[1]->text(), id1_[2]->text(), id1_[3]->text(),
                            id1_[4]->text(), g1,              track1_->text(), ID2Text(0),
                            ID2Text(1),      ID2Text(2),      ID2Text(3),      ID2Text(4),
                            g2,              track2_->text(), ID2Text(5),      ID2Text(6),
                            ID2Text(7),      ID2Text(8),      ID2Text(9)};
    qint16 result = 0;
    {
        // The inner block ends the life of busy before a message box can open.
        const BusyPointer busy;
        result = tag_.SaveId3Tag(texts);
    }
    // Only negative results count as failure. The window then stays open, and neither labels nor
    // playlist row change.
    if (result < 0) {
        // The reason, when the file refused the write (read-only, full disk), follows.
        const QString why = tag_.SaveError();
        CurrentDialogs().messageBox(this, QStringLiteral("CTR: Save error"),
                                    saveErrorText(result) + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                                    MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    const QString row =
        InfoRowText(id1_[1]->text(), id1_[0]->text(), ID2Text(1), ID2Text(0), tag_.BaseName());
    putLabels();
    emit RowTextChanged(index_, row);
    accept();
}

void frmInfo::putLabels() {
    // The labels show the open song; another entry's tags leave them alone.
    if (!sameFile(tag_.Filename(), CurrentFile)) return;
    QString title = id1_[0]->text();
    QString artist = id1_[1]->text();
    // A filled ID3v2 text wins over its ID3v1 counterpart, each field on its own: with ID3v2 title
    // "B" and no ID3v2 artist, the label takes "B" and the ID3v1 artist. Only the title falls back
    // to the file's base name; the artist may stay empty.
    if (check2_->isChecked()) {
        if (!ID2Text(0).isEmpty()) title = ID2Text(0);
        if (!ID2Text(1).isEmpty()) artist = ID2Text(1);
    }
    if (title.isEmpty()) title = tag_.BaseName();
    form<Player>().PutLabels(title, artist);
}

// accept() and reject() both end here, so this undoes the constructor's window order setting
// whether the user saved or cancelled.
void frmInfo::done(int result) {
    SetWindowZOrder(this, false);
    if (FullScreen && isLoaded<Lyric>()) form<Lyric>().raise();
    QDialog::done(result);
}

bool frmInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // After the box's own focus handling, which would otherwise set the selection again.
        QTimer::singleShot(0, this, [this, watched] { selectWholeText(watched); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmInfo::selectWholeText(QObject* box) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit || edit->text().isEmpty()) return;
    // Selects from the existing selection's start, or else the cursor, to the end: with the cursor
    // at 2 in "Artist", length 6 - 2 = 4 selects "tist". The whole text is selected only when that
    // start is 0.
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    edit->setSelection(start, edit->text().size() - start);
}

} // namespace canterel
