#pragma once

#include "editor/PictureRows.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace canterel {

class Details;
class EffectButton;
class TransitionPreviewBox;
class Up_Down;

// The picture details dialog: one timed picture of the karaoke details dialog's list (its file,
// time, transition effect, direction and speed), added at the end or edited in place as
// PictureEditRequest asks. The details dialog stays disabled while it is open. Deletes itself
// when closed.
class PicEdit : public QDialog {
    Q_OBJECT
public:
    explicit PicEdit(Details& details);
    ~PicEdit() override;

    QLineEdit* PicPath() const { return picPath_; }
    Up_Down* PicTime() const { return picTime_; }
    Up_Down* UDF() const { return udf_; }
    QLabel* trName() const { return trName_; }
    QLabel* NoOp() const { return noOp_; }
    QTreeWidget* TV() const { return tv_; }
    // KR(1) to KR(4).
    EffectButton* KR(int index) const { return kr_.at(size_t(index - 1)); }
    TransitionPreviewBox* EFF() const { return eff_; }
    QPushButton* OK() const { return ok_; }
    QPushButton* bCancel() const { return cancel_; }
    QPushButton* Command1() const { return clear_; }
    QPushButton* Detale() const { return preview_; }
    // The sample picture the preview box ends on: 'A' or 'B'.
    char PreviewTarget() const { return showsB_ ? 'B' : 'A'; }

    // A click on the tree node with this key (a group name or an effect name).
    void ClickNode(const QString& key);
    void ClickDirection(int index);
    void ClearEffect();
    void Browse();
    void ShowPicture();
    void OKbutton();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void build();
    void SetCaptions();
    void FitCaptions();
    void LoadRequest();
    void FillTree();
    QTreeWidgetItem* findNode(const QString& key) const;
    void DirectionNames(const QString& name);
    void PreviewEffect();
    void setDirectionsEnabled(bool enabled);
    void releaseDetails();
    bool confirmLeaving(const QString& text);

    QPointer<Details> details_;
    PictureRequest request_;
    QLineEdit* picPath_;
    Up_Down* picTime_;
    Up_Down* udf_;
    QLabel* trName_;
    QLabel* noOp_;
    QTreeWidget* tv_;
    QGroupBox* frame1_;
    QGroupBox* frame2_;
    QGroupBox* frame3_;
    std::array<QLabel*, 5> lb_{};
    std::array<EffectButton*, 4> kr_{};
    TransitionPreviewBox* eff_;
    QPushButton* browse_;
    QPushButton* preview_;
    QPushButton* clear_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QImage prvA_;
    QImage prvB_;
    bool showsB_ = false;
};

} // namespace canterel
