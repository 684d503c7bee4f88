#pragma once

#include "editor/LrcExport.h"

#include <QDialog>

class QRadioButton;

namespace canterel {

// The LRC export's small choice: one time per line or one time per syllable.
class lrcForm : public QDialog {
    Q_OBJECT
public:
    explicit lrcForm(QWidget* parent = nullptr);

    // Shows the choice modally over `owner`; NotChosen when it was closed without OK.
    static LrcExportMode Ask(QWidget* owner);

    LrcExportMode chosen() const { return mode_; }

private:
    void Command1_Click();

    QRadioButton* lineTimes_;
    LrcExportMode mode_ = LrcExportMode::NotChosen;
};

} // namespace canterel
