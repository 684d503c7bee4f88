#include "player/MENUS.h"

#include "core/Forms.h"
#include "core/FullScreen.h"
#include "core/LanguageTexts.h"
#include "display/CDG.h"
#include "engine/Transport.h"

#include <QAction>
#include <QMenu>

namespace canterel {

MENUS::MENUS(QWidget* parent)
    : QWidget(parent), options_(new QMenu(this)), cdg_(new QMenu(this)) {
    QAction* onTop = options_->addAction(GetText(QStringLiteral("OnTop")));
    onTop->setCheckable(true);
    optionItems_.insert(6, onTop);
    buildCdgMenu();
}

// Captions here are the design's; the CD+G window sets the language texts when it loads.
void MENUS::buildCdgMenu() {
    const auto item = [this](int index, const QString& caption) {
        QAction* action = cdg_->addAction(caption);
        connect(action, &QAction::triggered, this, [this, index] { mnuCDG_Click(index); });
        cdgItems_.insert(index, action);
    };
    item(0, QStringLiteral("Fullscreen"));
    cdgItems_[0]->setCheckable(true);
    cdgItems_.insert(1, cdg_->addSeparator());
    item(2, QStringLiteral("Play"));
    item(3, QStringLiteral("Pause"));
    item(4, QStringLiteral("Stop"));
    cdgItems_.insert(5, cdg_->addSeparator());
    QMenu* channels = cdg_->addMenu(QStringLiteral("Channels"));
    cdgItems_.insert(6, channels->menuAction());
    for (int i = 0; i < 16; ++i) {
        QAction* channel = channels->addAction(QString::number(i));
        channel->setCheckable(true);
        channel->setChecked(i < 2);
        connect(channel, &QAction::triggered, this, [this, i] { mnuChannel_Click(i); });
        channelItems_.insert(i, channel);
    }
}

void MENUS::mnuCDG_Click(int index) {
    switch (index) {
    case 0:
        // The switch sets the tick itself.
        cdgItems_[0]->setChecked(FullScreen);
        ToggleFullScreen();
        break;
    case 2:
        StartStreamsCdg();
        break;
    case 3:
        StopStreams();
        break;
    case 4:
        // The whole song stops, as the key V does: stopping the graphics alone would leave
        // the music playing behind a hidden window.
        StopSong();
        break;
    default:
        break;
    }
}

void MENUS::mnuChannel_Click(int index) {
    CDG& window = form<CDG>();
    const bool on = !window.GetChannel(index);
    window.SwitchChannel(index, on);
    channelItems_[index]->setChecked(on);
}

} // namespace canterel
