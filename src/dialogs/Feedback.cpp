/*
 * Builds the feedback window as two blocks, home page first and support second, each with a bold
 * heading, an explanation and a clickable address. The constructor creates all widgets, then
 * applies the form font and fills in the language texts; the index of a block also tells
 * addr_Click which address was clicked.
 */
#include "dialogs/Feedback.h"

#include "core/LanguageTexts.h"
#include "player/StartUp.h"
#include "core/UrlOpener.h"
#include "core/WebAddresses.h"
#include "dialogs/LinkLabel.h"
#include "ui/RunModal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace canterel {

Feedback::Feedback(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    const QString addresses[2] = {HomePageAddress(), SupportAddress()};
    for (int i = 0; i < 2; ++i) {
        header_[i] = new QLabel;
        QFont bold = header_[i]->font();
        bold.setBold(true);
        header_[i]->setFont(bold);
        lab_[i] = new QLabel;
        lab_[i]->setWordWrap(true);
        addr_[i] = new LinkLabel(addresses[i], true);
        addr_[i]->SetLook(QColor(0, 0, 255), true);
        connect(addr_[i], &LinkLabel::clicked, this, [this, i] { addr_Click(i); });
        // Adding a widget to the dialog's layout makes it the dialog's child, so the raw pointers
        // kept in the arrays need no delete.
        layout->addWidget(header_[i]);
        layout->addWidget(lab_[i]);
        layout->addWidget(addr_[i]);
        layout->addSpacing(8);
    }
    ok_ = new QPushButton(QStringLiteral("Ok"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    layout->addStretch();
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    setMinimumSize(315, 278);

    ApplyFormFont(this);
    setWindowTitle(GetText(QStringLiteral("FeedbackCaption")));
    header_[0]->setText(GetText(QStringLiteral("Homepage")));
    header_[1]->setText(GetText(QStringLiteral("Support")));
    lab_[0]->setText(GetText(QStringLiteral("FeedbackInfo1")));
    lab_[1]->setText(GetText(QStringLiteral("FeedbackInfo2")));
}

void Feedback::addr_Click(int index) {
    // The home page is opened from the label's own text, so what is shown is what opens. Support
    // goes through SupportMailLink instead of its label's text.
    if (index == 0)
        OpenUrl(QUrl(addr_[0]->text()));
    else
        OpenUrl(SupportMailLink());
}

void ShowFeedback(QWidget* owner) {
    Feedback window(owner);
    RunModal(window);
}

} // namespace canterel
