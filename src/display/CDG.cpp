#include "display/CDG.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/TimeHelpers.h"
#include "ui/WindowShapes.h"
#include "display/Indicator.h"
#include "display/Lyric.h"
#include "engine/AudioPosition.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "engine/VoicePlayback.h"
#include "platform/audio/AudioEngine.h"
#include "platform/text/LeadingNumber.h"
#include "player/Player.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace canterel {

bool CdgWindowOpen = false;

void ResetCdgWindowOpen() {
    CdgWindowOpen = false;
}

namespace {
Q_LOGGING_CATEGORY(cdgLog, "canterel.cdg")

std::int64_t monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A graphics file refused for its size: the song plays on without its graphics, so the player's
// notice line tells it, by the file's name as the lyrics' notice does, and nothing waits for a
// click; without the player a box says it with the whole path.
void TellRefused(const QString& file, const QString& refusal) {
    if (isLoaded<Player>()) {
        form<Player>().ShowNotice(
            GetText(QStringLiteral("CdgNotRead"))
                .arg(QFileInfo(file).fileName() + QStringLiteral(": ") + refusal));
        return;
    }
    CurrentDialogs().messageBox(nullptr, AppName,
                                QStringLiteral("The CD+G file was not read:\r\n%1\r\n%2")
                                    .arg(QDir::toNativeSeparators(file), refusal),
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

} // namespace

CDG::CDG(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), cover_(new QWidget(this)),
      // Its top bar runs under the right corner.
      frame_(this, {"cdg-top-logo", true}),
      recTimer_(new QTimer(this)), tickTimer_(new QTimer(this)), clock_(monotonicMs) {
    setObjectName(QStringLiteral("CDG"));
    setMinimumSize(KaraokeMinWidth, KaraokeMinHeight);
    cover_->setObjectName(QStringLiteral("bPic"));
    cover_->setAutoFillBackground(true);
    cover_->setPalette(QPalette(Qt::black));
    cover_->hide();
    // The window paints every pixel itself, so Qt fills no background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.SetRefreshHandler([this] { ScreenChanged(); });
    recTimer_->setInterval(RecBlinkMs);
    connect(recTimer_, &QTimer::timeout, this, [this] { RecTimer_Timer(); });
    tickTimer_->setSingleShot(true);
    tickTimer_->setTimerType(Qt::PreciseTimer);
    connect(tickTimer_, &QTimer::timeout, this, [this] { replay_.Tick(); });

    CdgWindowOpen = true;
    RestoreWindowPosition();
    SetRoundedRegion(this);
    SetMenuCaptions();
    screenReady_ = true;
}

CDG::~CDG() {
    CdgMode = false;
}

bool CDG::LoadCDG(const QString& file) {
    file_.CdgTimeIndex.assign(1, CdgTimeIndexEntry{});
    CdgMode = true;
    replay_.Stop();
    if (file.isEmpty()) return false;

    setBusy(true);
    QString refusal;
    const CdgLoadResult result = file_.Load(file, &refusal);
    if (result == CdgLoadResult::Loaded) {
        screen_.ClearScreen();
        placeCover();
        show();
        if (isLoaded<Lyric>()) form<Lyric>().hide();
        cover_->show();
        repaint();
        replay_.SetCurrentPacket(0);
    } else {
        cover_->hide();
        CdgWindowOpen = false;
        if (result == CdgLoadResult::PathNotFound)
            CurrentDialogs().messageBox(
                this, QStringLiteral("Path Not Found"),
                QStringLiteral("The selected file cannot be found in the path specified!"),
                MessageIcon::Exclamation, MessageButtons::Ok);
        else if (result == CdgLoadResult::TooLarge)
            TellRefused(file, refusal);
    }
    setBusy(false);
    CdgWindowOpen = false;
    return true;
}

void CDG::PlayCDG() {
    if (!CdgMode) return;
    replay_.Play();
}

void CDG::PauseCDG() {
    replay_.Pause();
}

void CDG::StopCDG() {
    replay_.Stop();
    CdgMode = false;
    file_.Reset();
    screen_.ClearScreen();
    cover_->hide();
    hide();
}

void CDG::CloseCDG() {
    screen_.ClearScreen();
    replay_.SetCurrentPacket(0);
    file_.CdgTimeIndex.assign(1, CdgTimeIndexEntry{});
    queryUnload();
    deleteLater();
}

// The window closes, whoever asks: the replay stops and CD+G mode ends. It is never refused.
void CDG::queryUnload() {
    replay_.Stop();
    screen_.ClearScreen();
    CdgMode = false;
    file_.Reset();
}

void CDG::closeEvent(QCloseEvent* event) {
    queryUnload();
    QWidget::closeEvent(event);
}

QString CDG::getState(const QString&) const {
    return replay_.ReplayState();
}

void CDG::MoveCDG(double progress) {
    namespace audio = platform::audio;
    replay_.SetSeeking(true);
    const float length = Stream == 0 ? 0.0f : Bytes2Seconds(Stream, StreamLength());
    // A song of no length (or none) seeks to its start.
    const float t =
        length > 0 ? static_cast<float>(platform::RoundHalfEven(progress * length * 1000) / 1000)
                   : 0.0f;
    // The audio lands on the graphics packet found. Where there is none before the audio's end
    // (past the last graphics, or the next ones due after the audio has ended), it lands where
    // asked, with the screen as the packets before it leave it.
    const std::optional<CdgTimeIndexEntry> entry = replay_.EntryAtOrAfter(t);
    const bool onGraphics = entry && (length <= 0 || entry->Time <= length);
    setBusy(true);
    if (onGraphics)
        replay_.SeekRebuild(entry->Packet);
    else if (entry)
        replay_.SeekShortOf(entry->Packet, t);
    else
        replay_.SeekToEnd();
    setBusy(false);
    // A seek before the first play lands on a screen the replay has not uncovered.
    if (replay_.BorderShown()) cover_->hide();
    update(ScreenRect());
    if (Stream != 0) {
        const float at = onGraphics ? entry->Time : t;
        SetChannelPosition(Stream, static_cast<qint32>(audio::SecondsToBytes(Stream, at)));
    }
    if (VoicePlaying) AlignVoice();
    PlaybackWindows().ShowSongTime(t, length);
    replay_.SetSeeking(false);
    if (replay_.ReplayState() != ReplayPause) PlayCDG();
}

std::int64_t CDG::NowMs() {
    return clock_();
}

std::optional<double> CDG::AudioPosition() {
    if (Stream == 0 || !platform::audio::ChannelPlaying(Stream)) return std::nullopt;
    return GetAudioPosition();
}

void CDG::StartAudio() {
    StartStreams();
}

void CDG::HideCover() {
    cover_->hide();
}

// Only the tiles a tick drew are repainted.
void CDG::ScreenChanged() {
    const QRect changed = picture_.TakeChanged() & ScreenRect();
    if (!changed.isEmpty()) update(changed);
}

void CDG::ArmTimer(std::int64_t delayMs) {
    if (delayMs < 0)
        tickTimer_->stop();
    else
        tickTimer_->start(static_cast<int>(delayMs));
}

void CDG::LogInformation(const QString& text) {
    qCInfo(cdgLog).noquote() << text;
}

// The hourglass over the whole program while a file is read or a seek rebuilds the screen.
void CDG::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CDG::RecTimer_Timer() {
    pRec()->setVisible(!pRec()->isVisible());
}

} // namespace canterel
