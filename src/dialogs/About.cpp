/*
 * Builds and shows the about window. The public constructor reads this machine's figures and hands
 * them to the second one, which takes them as given, lets build create the widgets and only then
 * fills in the texts from the language file. Mouse moves over a link pass through eventFilter and
 * moves that reach the dialog itself through mouseMoveEvent; both end in Hover, which restyles the
 * two links. Link 0 is the home page and link 1 support, an order shared by the icons, the texts
 * and web_Click.
 */
#include "dialogs/About.h"

#include "core/LanguageTexts.h"
#include "player/StartUp.h"
#include "ui/WindowZOrder.h"
#include "core/UrlOpener.h"
#include "core/WebAddresses.h"
#include "dialogs/LinkLabel.h"
#include "dialogs/ProductLogo.h"
#include "display/FullScreen.h"
#include "ui/RunModal.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace canterel {
namespace {

const QColor LinkHoverColour(0, 0, 255);
const QColor LinkColour(0, 0, 0);

// Returned without a parent; the layout it is added to hands it to the dialog, which then deletes
// it. The same holds for the labels from centred.
QFrame* rule() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* centred(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

About::About(QWidget* parent) : About(ReadMemoryFigures(), ReadSystemLine(), parent) {}

About::About(const MemoryFigures& memory, const QString& systemLine, QWidget* parent)
    : QDialog(parent) {
    setWindowModality(Qt::ApplicationModal);
    // Must come before the texts below: web_ holds null pointers until build has run.
    build(memory, systemLine);
    ApplyFormFont(this);
    // No language text has the window's own key; the one written for this window is used.
    setWindowTitle(GetText(QStringLiteral("AboutWindowCaption")));
    web_[0]->setText(GetText(QStringLiteral("Homepage")));
    web_[1]->setText(GetText(QStringLiteral("Support")));
    if (FullScreen)
        SetWindowZOrder(this, true);
    else
        raise();
}

void About::build(const MemoryFigures& memory, const QString& systemLine) {
    auto* logo = new QLabel;
    logo->setPixmap(ProductLogo(48));
    logo->setAlignment(Qt::AlignHCenter);
    lb_[0] = centred(QStringLiteral("Canterel 0.1"));
    QFont bold = lb_[0]->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lb_[0]->setFont(bold);
    lb_[1] = centred(QStringLiteral("Karaoke player and lyrics editor"));
    lb_[2] = centred(QStringLiteral("Free software by Orvane"));
    mem_[0] = centred(MemoryLine(memory));
    mem_[1] = centred(systemLine);

    auto* frame = new QFrame;
    // Installed on the frame, so the icons and links become the frame's children and move with it
    // as one block when it is centred.
    auto* links = new QGridLayout(frame);
    links->setContentsMargins(0, 0, 0, 0);
    const QStyle::StandardPixmap icons[2] = {QStyle::SP_DirHomeIcon,
                                             QStyle::SP_MessageBoxInformation};
    for (int i = 0; i < 2; ++i) {
        auto* img = new QLabel;
        img->setPixmap(style()->standardIcon(icons[i]).pixmap(16, 16));
        // The text stays empty here because the constructor sets it from the language texts.
        web_[i] = new LinkLabel(QString(), false);
        // Without tracking, Qt reports mouse moves only while a button is held down.
        web_[i]->setMouseTracking(true);
        web_[i]->installEventFilter(this);
        web_[i]->SetLook(LinkColour, false);
        // The index is captured by value, so each link keeps its own number after the loop ends.
        connect(web_[i], &LinkLabel::clicked, this, [this, i] { web_Click(i); });
        links->addWidget(img, i, 0);
        links->addWidget(web_[i], i, 1);
    }

    ok_ = new QPushButton(QStringLiteral("Ok"));
    // The default button also answers the Enter key.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    for (QLabel* label : lb_) layout->addWidget(label);
    layout->addWidget(rule());
    for (QLabel* label : mem_) layout->addWidget(label);
    layout->addWidget(rule());
    layout->addWidget(frame, 0, Qt::AlignHCenter); // the link panel centred on the window
    layout->addStretch();
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    setMouseTracking(true);
    setMinimumSize(292, 286);
}

// An index that matches no link, such as -1, gives both the plain look. It may run on every mouse
// move, since SetLook touches the palette and font only where they differ.
void About::Hover(int index) {
    for (int i = 0; i < 2; ++i) {
        const bool over = i == index;
        web_[i]->SetLook(over ? LinkHoverColour : LinkColour, over);
    }
}

bool About::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 2; ++i)
            if (watched == web_[i]) Hover(i);
    }
    // The event is passed on rather than consumed, so the link still handles it itself.
    return QDialog::eventFilter(watched, event);
}

void About::mouseMoveEvent(QMouseEvent* event) {
    Hover(-1);
    QDialog::mouseMoveEvent(event);
}

void About::web_Click(int index) {
    if (index == 0)
        OpenUrl(QUrl(HomePageAddress()));
    else
        OpenUrl(SupportMailLink());
}

// The window lives on the stack and is destroyed when RunModal returns, so no pointer to it may be
// kept.
void ShowAbout(QWidget* owner) {
    About window(owner);
    RunModal(window);
}

} // namespace canterel
