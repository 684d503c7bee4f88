/*
 * Runs a dialog within an EventsMidway scope that outlasts exec().
 */
#include "ui/RunModal.h"

#include "core/EndAsked.h"

#include <QDialog>

namespace canterel {

int RunModal(QDialog& box) {
    const EventsMidway loop;
    return box.exec();
}

} // namespace canterel
