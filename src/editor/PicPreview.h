#pragma once

#include <QDialog>

class QLabel;

namespace canterel {

// A plain top-most window showing one picture at its natural size.
class PicPreview : public QDialog {
    Q_OBJECT
public:
    explicit PicPreview(QWidget* parent = nullptr);

    QLabel* img() const { return img_; }

private:
    QLabel* img_;
};

// Shows the picture file in the preview window at the screen's top-left corner, sized to the
// picture, with the path as its title. A missing file, or one that is no readable picture, gives
// a message and leaves the window as it was. False then.
bool PreviewPicture(const QString& path, QWidget* owner);

} // namespace canterel
