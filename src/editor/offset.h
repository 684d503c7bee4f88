#pragma once

#include "editor/OffsetModel.h"

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace canterel {

class SpinButton;

// The offset spin box: a signed offset in seconds shown in a label, with a plus and a minus
// button and an auto-repeat while one is held.
class offset : public QWidget {
    Q_OBJECT
public:
    explicit offset(QWidget* parent = nullptr);

    OffsetModel& Model() { return model_; }
    double value() const { return model_.value(); }
    // Clamps, rounds and shows; raises no Change.
    void setValue(double value);
    void ReadProperties(const PropertyBag& bag);

    QLabel* TX() const { return tx_; }
    SpinButton* Up() const { return up_; }
    SpinButton* Down() const { return down_; }
    QTimer* Stoper() const { return stoper_; }

signals:
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize textSize() const;
    void press(SpinDirection direction, Qt::MouseButton button);
    void Stoper_Timer();

    OffsetModel model_;
    QLabel* tx_;
    SpinButton* up_;
    SpinButton* down_;
    QFrame* shp_;
    QTimer* stoper_;
};

} // namespace canterel
