#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QLabel;

namespace canterel {

// The playlist's look: font name and size and four colours (normal, highlighted, playing and
// the selection fill). OK stores them in the settings and applies them to the playlist at once;
// Cancel, or closing the window, changes nothing.
class plPrefs : public QDialog {
    Q_OBJECT
public:
    explicit plPrefs(QWidget* owner = nullptr);

    // The dialog's controls, as a user would touch them.
    void BrowseClicked(int index); // 0 the font, 1 to 4 the colours
    void ResetClicked();
    void OkClicked();

    QString FontCaption() const;
    QString SizeText() const;
    void SetSizeText(const QString& text);
    qint32 Swatch(int index) const { return colours_[static_cast<size_t>(index)]; }

private:
    void setSwatch(int index, qint32 colour);

    QLabel* lbFont_;
    QComboBox* fCMB_;
    std::array<QFrame*, 4> CL_{};
    std::array<qint32, 4> colours_{};
};

} // namespace canterel
