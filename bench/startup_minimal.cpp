// The least a Qt Widgets program does to show a window like ours: the same fixed size, one label
// and one button, so that it loads the widgets, the style and a font as the real one does. The
// start-up benchmark (bench/startup.sh) measures the real window against it.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(399, 450);
    QLabel label(QStringLiteral("Cautare"), &window);
    label.setGeometry(8, 16, 55, 16);
    QPushButton button(QStringLiteral("&Cauta"), &window);
    button.setGeometry(312, 12, 83, 25);
    window.move(305, 120);
    window.show();
    return QApplication::exec();
}
