#pragma once

#include "dialogs/AboutLines.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace canterel {

class LinkLabel;

// The about window: product and version, the maker's notice, free memory, the system, and links
// to the home page and to support. Application-modal: while it is open the other windows take
// no input, and each keeps its own enabled state.
class About : public QDialog {
    Q_OBJECT
public:
    // With this machine's memory and system.
    explicit About(QWidget* parent = nullptr);
    About(const MemoryFigures& memory, const QString& systemLine, QWidget* parent = nullptr);

    QLabel* LB(int index) const { return lb_.at(index); }
    QLabel* mem(int index) const { return mem_.at(index); }
    LinkLabel* web(int index) const { return web_.at(index); }
    QPushButton* OK() const { return ok_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void build(const MemoryFigures& memory, const QString& systemLine);
    // The link under the mouse turns blue and underlined, the others black; -1 for none.
    void Hover(int index);
    void web_Click(int index);

    std::array<QLabel*, 3> lb_{};
    std::array<QLabel*, 2> mem_{};
    std::array<LinkLabel*, 2> web_{};
    QPushButton* ok_;
};

// Opens the about window over `owner` and returns when it is closed.
void ShowAbout(QWidget* owner);

} // namespace canterel
