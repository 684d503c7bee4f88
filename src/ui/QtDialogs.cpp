#include "ui/QtDialogs.h"

#include "core/EndAsked.h"
#include "ui/RunModal.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QFontDialog>
#include <QMessageBox>
#include <algorithm>

namespace canterel {

namespace {

// Whether a window of ours is shown kept above the others: the player and playlist on top, or
// brought up over the full-screen karaoke window, which is kept on top itself.
bool windowKeptOnTop() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MessageAnswer answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Abort:
        return MessageAnswer::Abort;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    case QMessageBox::Ignore:
        return MessageAnswer::Ignore;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Ok;
    }
}

// Qt's folder dialog refuses a typed folder that does not exist by itself (its Choose button
// goes grey); this one keeps Choose for any typed text and first hands such a folder to the
// caller, who may create it.
class FolderBrowser final : public QFileDialog {
public:
    FolderBrowser(QWidget* parent, const QString& title, const QString& folder,
                  Dialogs::MissingFolder missing)
        : QFileDialog(parent, title, folder), missing_(std::move(missing)) {
        setFileMode(QFileDialog::Directory);
        setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        typed_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (const auto* buttons = findChild<QDialogButtonBox*>()) choose_ = buttons->button(QDialogButtonBox::Open);
        if (choose_ && typed_ && missing_) choose_->installEventFilter(this);
    }

    void accept() override {
        const QString typed = selectedFiles().value(0);
        if (typed.isEmpty() || QFileInfo(typed).isDir() || !missing_) return QFileDialog::accept();
        if (!missing_(typed)) return reject();
        selectFile(typed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == choose_ && event->type() == QEvent::EnabledChange && !choose_->isEnabled() &&
            !typed_->text().trimmed().isEmpty())
            QMetaObject::invokeMethod(choose_, [button = choose_] { button->setEnabled(true); },
                                      Qt::QueuedConnection);
        return QFileDialog::eventFilter(watched, event);
    }

private:
    Dialogs::MissingFolder missing_;
    QLineEdit* typed_ = nullptr;
    QPointer<QPushButton> choose_;
};

} // namespace

MessageAnswer QtDialogs::messageBox(QWidget* parent, const QString& title, const QString& text,
                                    MessageIcon icon, MessageButtons buttons) {
    QMessageBox box(qtIcon(icon), title, text, qtButtons(buttons), parent);
    // The box comes above every window of ours: a window manager stacks a window kept on top
    // above any other, the box that waits for the host among them.
    if (windowKeptOnTop()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (buttons == MessageButtons::YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
    return answerOf(RunModal(box));
}

QString QtDialogs::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                const QString& filter) {
    const EventsMidway loop; // the dialog's own
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QStringList QtDialogs::openFileNames(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& filter) {
    const EventsMidway loop; // the dialog's own
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& title, const QString& path,
                                const QString& filter) {
    const EventsMidway loop; // the dialog's own
    return QFileDialog::getSaveFileName(parent, title, path, filter);
}

QString QtDialogs::folderName(QWidget* parent, const QString& title, const QString& folder,
                              const MissingFolder& missing) {
    FolderBrowser browser(parent, title, folder, missing);
    if (RunModal(browser) != QDialog::Accepted) return QString();
    return browser.selectedFiles().value(0);
}

std::optional<QColor> QtDialogs::colour(QWidget* parent, const QColor& initial) {
    const EventsMidway loop; // the dialog's own
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

std::optional<QFont> QtDialogs::font(QWidget* parent, const QFont& initial) {
    bool ok = false;
    const EventsMidway loop; // the dialog's own
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) return std::nullopt;
    return chosen;
}

} // namespace canterel
