// The player's skin: its pictures and button regions, the looks of the buttons, the status
// lights and the song's labels.
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "ui/SkinPictures.h"
#include "ui/WindowShapes.h"
#include "engine/PlaybackState.h"
#include "player/MySlider.h"
#include "player/Player.h"
#include "player/TimeNumbers.h"
#include "player/navButton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace canterel {

namespace {

// The status lights: x offset and width of each cell in the 69 x 10 strip.
struct LightCell {
    int x, width;
};
constexpr std::array<LightCell, 6> LightCells{{{0, 5}, {9, 6}, {19, 6}, {33, 10}, {49, 6}, {60, 9}}};
constexpr QPoint StatusStripAt(19, 72);
constexpr QSize StatusStripSize(69, 10);
constexpr QPoint BallsAt(184, 122);
constexpr int BallsWidth = 81;
constexpr int LightHeight = 10;
constexpr QSize DisabledCell(23, 15);
constexpr int LabelWidth = 180;
constexpr int NoticeMs = 15000; // long enough for a host who looks up from the microphone
constexpr qsizetype MostNotices = 3;
constexpr QStringView NoticeSeparator = u"  \u00b7  ";

const char* const ButtonTipKeys[] = {"Previous",   "Play",    "Pause",   "Stop",
                                     "Next",       "Mute",    "Preferences", "FileOpen",
                                     "Controls",   "UserList", "SwitchMicrophone", "Record",
                                     "YourVoice",  "Editor",  "Fullscreen"};

QImage skinPicture(Skin picture) {
    return LoadSkinPicture(picture).convertToFormat(QImage::Format_RGB32);
}

bool latched(qint16 id) {
    return (id == qint16(PlayerButton::Mute) && Muted) ||
           (id == qint16(PlayerButton::Record) && IsRecording);
}

} // namespace

void Player::LoadSkin() {
    for (int i = 1; i <= SkinButtonCount; ++i) {
        ButtonTips[size_t(i)] = GetText(QLatin1String(ButtonTipKeys[i - 1]));
        ButtonRegions[size_t(i)] = LoadRegionFromResource(120 + i);
    }
    sld = skinPicture(Skin::VolumeBalls);
    disab = skinPicture(Skin::DisabledCells);
    state_pic = {skinPicture(Skin::StatusLightsOff), skinPicture(Skin::StatusLightsOn)};
    bClose_->setToolTip(GetText(QStringLiteral("Close")));
    bMinimize_->setToolTip(GetText(QStringLiteral("Minimize")));
    bOnTop_->setToolTip(GetText(QStringLiteral("OnTop")));
    SkinNormal = skinPicture(Skin::PlayerNormal);
    setFixedSize(SkinNormal.size());
    face_ = SkinNormal;
    copyToFace(state_pic[0], QRect(QPoint(0, 0), StatusStripSize), StatusStripAt);
    SkinLit = SkinPressed = QImage();
    SetWindowRegion(this, LoadRegionFromResource(109));
    placeControls();
    LightOut(2);
}

// The sliders and the time display sit on the skin with its pictures.
void Player::placeControls() {
    Progress_->SetSliderImage(SkinPart(QStringLiteral("player-progress-track")));
    Progress_->SetThumbImage(SkinPart(QStringLiteral("player-progress-thumb")));
    Progress_->move(7, 98);
    Volume_->SetSliderImage(SkinPart(QStringLiteral("player-volume-track")));
    Volume_->SetThumbImage(SkinPart(QStringLiteral("player-volume-thumb")));
    Volume_->move(183, 132);
    const QRect time(222, 37, 71, 25);
    NUMS_->SetImage(QPixmap::fromImage(SkinNormal.copy(time)));
    NUMS_->setGeometry(time);
}

// A player used without its load (the tool's headless runs) has no skin and no face to paint.
void Player::copyToFace(const QImage& source, const QRect& from, const QPoint& to) {
    if (face_.isNull()) return;
    QPainter p(&face_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(to, source, from);
    p.end();
    update(QRect(to, from.size()));
}

const QImage& Player::skinLook(int look) {
    if (look == 1 && SkinLit.isNull()) SkinLit = skinPicture(Skin::PlayerLit);
    if (look == 2 && SkinPressed.isNull()) SkinPressed = skinPicture(Skin::PlayerPressed);
    return look == 2 ? SkinPressed : look == 1 ? SkinLit : SkinNormal;
}

QRect Player::ButtonBox(qint16 id) const {
    if (id < 1 || id > SkinButtonCount) return {};
    return ButtonRegions[size_t(id)].boundingRect();
}

std::vector<QRect> Player::ControlBoxes() const {
    std::vector<QRect> boxes;
    for (qint16 id = 1; id <= SkinButtonCount; ++id)
        boxes.push_back(ButtonBox(id));
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{bClose_, bMinimize_, bOnTop_, Progress_, Volume_})
        boxes.push_back(control->geometry());
    return boxes;
}

QString Player::ButtonTip(qint16 id) const {
    if (id < 1 || id > SkinButtonCount) return {};
    return ButtonTips[size_t(id)];
}

qint16 Player::ButtonAt(const QPoint& at) const {
    for (qint16 id = 1; id <= SkinButtonCount; ++id)
        if (ButtonRegions[size_t(id)].contains(at)) return id;
    return 0;
}

void Player::SetButton(qint16 look, qint16 id) {
    if (id == qint16(PlayerButton::SwitchMicrophone) && IsRecording) return;
    if (id == qint16(PlayerButton::Record) && !MicrophoneOn) return;
    if (id == qint16(PlayerButton::YourVoice) && IsRecording) return;
    if (id < 1 || id > SkinButtonCount) return;
    if (id == qint16(PlayerButton::Mute) || id == qint16(PlayerButton::Record))
        look = latched(id) ? 2 : look == 2 ? 0 : look;
    const QRect box = ButtonBox(id);
    copyToFace(skinLook(look), box, box.topLeft());
    LitSkinButton = id;
}

void Player::Light(qint16 index, qint16 state) {
    if (index < 0 || index >= qint16(LightCells.size())) return;
    const LightCell cell = LightCells[size_t(index)];
    copyToFace(state_pic[state == 1 ? 1 : 0], QRect(cell.x, 0, cell.width, LightHeight),
               StatusStripAt + QPoint(cell.x, 0));
    lamps_[size_t(index)] = state;
    emit LightChanged(index, state);
}

qint16 Player::LampState(qint16 index) const {
    return index >= 0 && index < qint16(lamps_.size()) ? lamps_[size_t(index)] : 0;
}

void Player::LightOut(qint16 index) {
    static const QPoint places[] = {{293, 95}, {318, 95}, {318, 70}};
    if (index < 1 || index > 3) return;
    copyToFace(disab, QRect(QPoint((index - 1) * DisabledCell.width(), 0), DisabledCell),
               places[index - 1]);
}

void Player::DrawVolumeBalls(int lit) {
    copyToFace(sld, QRect(0, LightHeight, lit, LightHeight), BallsAt);
    copyToFace(sld, QRect(lit, 0, BallsWidth - lit, LightHeight), BallsAt + QPoint(lit, 0));
}

// The text as it fits in the label's 180 pixels at this size: cut, with "...", when too wide.
// Measured on beginnings of the text, growing, then halving the gap: a title of thousands of
// characters costs a few measures of a few dozen, not one measure of it all per character cut.
QString Player::fitted(const QString& text, int pointSize) const {
    QFont font = tLab->font();
    font.setPointSize(pointSize);
    const QFontMetrics metrics(font);
    // A beginning never ends in half a surrogate pair: it would be measured as a box.
    const auto whole = [&](qsizetype length) {
        return length > 0 && text[length - 1].isHighSurrogate() ? length - 1 : length;
    };
    const auto width = [&](qsizetype length, const QString& end) {
        return metrics.horizontalAdvance(text.left(whole(length)) + end);
    };
    // A beginning too wide even without the dots; the whole text when it fits.
    qsizetype tooWide = 16;
    for (;; tooWide *= 2) {
        if (tooWide >= text.size()) {
            if (width(text.size(), {}) <= LabelWidth) return text;
            tooWide = text.size();
            break;
        }
        if (width(tooWide, {}) > LabelWidth) break;
    }
    // The longest beginning that fits with the dots.
    const QString dots = QStringLiteral("...");
    qsizetype fits = 0;
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (width(middle, dots) <= LabelWidth)
            fits = middle;
        else
            tooWide = middle;
    }
    return text.left(whole(fits)) + dots;
}

void Player::PutLabels(const QString& title, const QString& artist) {
    ErrorReport report(QStringLiteral("Player->PutLabels"));
    report.step(10, [&] {
        QFont font = tLab->font();
        font.setPointSize(13);
        tLab->setFont(font);
        tLab->setText(fitted(title, 13));
    });
    artist_ = artist;
    if (notice_->isActive() || !progress_.isEmpty()) return;
    report.step(20, [&] { setArtistLine(artist); });
}

void Player::setArtistLine(const QString& text) {
    QFont font = aLab->font();
    font.setPointSize(11);
    aLab->setFont(font);
    aLab->SetStill(fitted(text, 11));
}

void Player::ShowNotice(const QString& text) {
    if (!notice_->isActive()) notices_.clear();
    if (!notices_.contains(text)) notices_ << text;
    while (notices_.size() > MostNotices)
        notices_.removeFirst();
    if (!progress_.isEmpty()) {
        notice_->start(NoticeMs);
        return;
    }
    rollNotices();
}

void Player::rollNotices() {
    QFont font = aLab->font();
    font.setPointSize(11);
    aLab->setFont(font);
    aLab->Roll(notices_.join(NoticeSeparator));
    // A long notice runs through the line twice at least.
    notice_->start(std::max(NoticeMs, 2 * aLab->RunMs()));
}

void Player::EndSongNotices() {
    if (notices_.isEmpty()) return;
    notice_->stop();
    notices_.clear();
    if (progress_.isEmpty()) setArtistLine(artist_);
}

// The notices given meanwhile show once the work has ended, for their whole time.
void Player::ShowProgress(const QString& text) {
    if (text == progress_) return;
    progress_ = text;
    if (!progress_.isEmpty())
        setArtistLine(progress_);
    else if (!notices_.isEmpty() && notice_->isActive())
        rollNotices();
    else
        setArtistLine(artist_);
}

QString Player::Notice() const {
    return notice_->isActive() ? notices_.join(NoticeSeparator) : QString();
}

QString Player::TitleText() const {
    return tLab->text();
}

QString Player::ArtistText() const {
    return aLab->text();
}

} // namespace canterel
