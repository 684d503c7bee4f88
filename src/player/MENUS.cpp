#include "player/MENUS.h"

#include "core/LanguageTexts.h"
#include "core/ThemeClass.h"

#include <QAction>
#include <QMenu>

namespace canterel {

MENUS::MENUS(QWidget* parent)
    : QWidget(parent), player_(new QMenu(this)), options_(new QMenu(this)) {
    QAction* onTop = options_->addAction(GetText(QStringLiteral("OnTop")));
    onTop->setCheckable(true);
    connect(onTop, &QAction::triggered, this, [](bool on) {
        if (Theme) Theme->SetOnTop(on);
    });
    optionItems_.insert(6, onTop);
    options_->setTitle(GetText(QStringLiteral("Options")));
    player_->addMenu(options_);
}

} // namespace canterel
