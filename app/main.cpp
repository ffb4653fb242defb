#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Test vemolin..."));
    window.resize(600, 800);
    window.show();
    return app.exec();
}
