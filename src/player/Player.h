#pragma once

#include <QWidget>

namespace canterel {

// The player window, the program's main window; one instance, reached through form<Player>().
class Player : public QWidget {
    Q_OBJECT
public:
    explicit Player(QWidget* parent = nullptr);
};

} // namespace canterel
