/*
 * Asks with two radio buttons and an OK button which export format to use. The answer starts as
 * NotChosen and only the OK handler sets it, so a window closed in another way leaves it so. Ask
 * reads it from the form once RunModal has returned.
 */
#include "editor/lrcForm.h"
#include "ui/RunModal.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace canterel {

lrcForm::lrcForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("lrcForm"));
    setWindowTitle(QStringLiteral("Export LRS"));
    auto* layout = new QVBoxLayout(this);
    lineTimes_ = new QRadioButton(QStringLiteral("Lyrics3 (*LRS) format"), this);
    lineTimes_->setObjectName(QStringLiteral("LRC0"));
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // the OK handler needs to test only this one.
    lineTimes_->setChecked(true);
    auto* syllableTimes = new QRadioButton(QStringLiteral("Lyrics3 (*LRS) extended format"), this);
    syllableTimes->setObjectName(QStringLiteral("LRC1"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    layout->addWidget(lineTimes_);
    layout->addWidget(syllableTimes);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &lrcForm::Command1_Click);
}

void lrcForm::Command1_Click() {
    mode_ = lineTimes_->isChecked() ? LrcExportMode::LineTimes : LrcExportMode::SyllableTimes;
    accept();
}

LrcExportMode lrcForm::Ask(QWidget* owner) {
    lrcForm form(owner);
    RunModal(form);
    return form.chosen();
}

} // namespace canterel
