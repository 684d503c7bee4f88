/*
 * Decodes a picture file, after checking its size, and shows it in a fixed-size preview window.
 */
#include "editor/PicPreview.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "ui/WindowZOrder.h"
#include "platform/shell/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace canterel {
namespace {

// Pictures larger than this are refused rather than decoded (a bad or hostile file).
constexpr int MaximumSide = 16384;

void refuse(QWidget* owner, const QString& text) {
    CurrentDialogs().messageBox(owner, AppName, text, MessageIcon::Critical, MessageButtons::Ok);
}

} // namespace

PicPreview::PicPreview(QWidget* parent) : QDialog(parent), img_(new QLabel(this)) {
    // Closing destroys the window, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    img_->move(0, 0);
    SetWindowZOrder(this, true);
}

bool PreviewPicture(const QString& path, QWidget* owner) {
    QFile file;
    if (!platform::OpenUserFile(file, path)) {
        refuse(owner, GetText(QStringLiteral("DetailsError")));
        return false;
    }
    QImageReader reader(&file);
    // The size is asked for before decoding, so an oversized picture is turned down without memory
    // being taken for its pixels.
    const QSize size = reader.size();
    QImage picture;
    // A format that cannot tell its size in advance is not decoded either; the null image then
    // leads to the message below.
    if (size.isValid() && size.width() <= MaximumSide && size.height() <= MaximumSide) picture = reader.read();
    if (picture.isNull()) {
        refuse(owner, QStringLiteral("The file is not a picture that can be shown:\r\n") + path);
        return false;
    }
    // Fetched only once the picture is decoded, so a refused file does not disturb a preview
    // already open.
    PicPreview& window = form<PicPreview>();
    window.img()->setPixmap(QPixmap::fromImage(picture));
    window.img()->resize(picture.size());
    window.setWindowTitle(path);
    window.setFixedSize(picture.size());
    window.move(0, 0);
    window.show();
    window.raise();
    return true;
}

} // namespace canterel
