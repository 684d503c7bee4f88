// Canterel's entry point. Start-up grows into `Main` as the player window arrives.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Canterel"));
    return 0;
}
