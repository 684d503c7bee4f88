#include "player/MENUS.h"

#include "core/LanguageTexts.h"

#include <QAction>
#include <QMenu>

namespace canterel {

MENUS::MENUS(QWidget* parent) : QWidget(parent), options_(new QMenu(this)) {
    QAction* onTop = options_->addAction(GetText(QStringLiteral("OnTop")));
    onTop->setCheckable(true);
    optionItems_.insert(6, onTop);
}

} // namespace canterel
