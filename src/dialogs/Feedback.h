#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace canterel {

class LinkLabel;

// The feedback window: where news and the latest version are found and where reports go, with
// both addresses as links. Nothing is sent by the window itself: a click hands the home page to
// the browser or a mail link to the user's mail program.
class Feedback : public QDialog {
    Q_OBJECT
public:
    explicit Feedback(QWidget* parent = nullptr);

    QLabel* Header(int index) const { return header_.at(index); }
    QLabel* Lab(int index) const { return lab_.at(index); }
    LinkLabel* addr(int index) const { return addr_.at(index); }
    QPushButton* OK() const { return ok_; }

private:
    void addr_Click(int index);

    std::array<QLabel*, 2> header_{};
    std::array<QLabel*, 2> lab_{};
    std::array<LinkLabel*, 2> addr_{};
    QPushButton* ok_;
};

// Opens the feedback window over `owner` and returns when it is closed.
void ShowFeedback(QWidget* owner);

} // namespace canterel
