#include "display/CDG.h"

#include "core/Dialogs.h"
#include "core/Forms.h"
#include "core/FullScreen.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"

#include <QApplication>
#include <QPainter>

namespace canterel {

bool CdgWindowOpen = false;

namespace {
const QString StateStop = QStringLiteral("stop");
const QString StatePause = QStringLiteral("pause");
const QString StatePlay = QStringLiteral("play");

// The skin's title and bottom bars around the screen of the windowed CD+G window.
constexpr int TitleBarHeight = 20;
constexpr int BarsHeight = 37;
} // namespace

CDG::CDG(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), cover_(new QWidget(this)), replayState_(StateStop) {
    setObjectName(QStringLiteral("CDG"));
    cover_->setObjectName(QStringLiteral("bPic"));
    cover_->setAutoFillBackground(true);
    cover_->setPalette(QPalette(Qt::black));
    cover_->hide();
    picture_.SetRefreshHandler([this] { update(); });
    CdgWindowOpen = true;
}

CDG::~CDG() {
    CdgMode = false;
}

bool CDG::LoadCDG(const QString& file) {
    file_.CdgTimeIndex.assign(1, CdgTimeIndexEntry{});
    CdgMode = true;
    replayState_ = StateStop;
    if (file.isEmpty()) return false;

    setBusy(true);
    const CdgLoadResult result = file_.Load(file);
    if (result == CdgLoadResult::Loaded) {
        screen_.ClearScreen();
        placeCover();
        show();
        if (isLoaded<Lyric>()) form<Lyric>().hide();
        cover_->show();
        repaint();
        currentPacket_ = 0;
    } else {
        cover_->hide();
        CdgWindowOpen = false;
        if (result == CdgLoadResult::PathNotFound)
            CurrentDialogs().messageBox(
                this, QStringLiteral("Path Not Found"),
                QStringLiteral("The selected file cannot be found in the path specified!"),
                MessageIcon::Exclamation, MessageButtons::Ok);
    }
    setBusy(false);
    CdgWindowOpen = false;
    return true;
}

void CDG::PlayCDG() {
    if (!CdgMode) return;
    replayState_ = StatePlay;
    StartStreams();
}

void CDG::PauseCDG() {
    replayState_ = StatePause;
}

void CDG::StopCDG() {
    currentPacket_ = 0;
    CdgMode = false;
    replayState_ = StateStop;
    file_.Reset();
    screen_.ClearScreen();
    cover_->hide();
    hide();
}

void CDG::placeCover() {
    if (FullScreen)
        cover_->setGeometry(0, 0, width(), height());
    else
        cover_->setGeometry(0, TitleBarHeight, width(), height() - BarsHeight);
}

// The hourglass over the whole program while the file is read.
void CDG::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace canterel
