// Renders the main window after "Save" and "Load" into a PNG file, without a display.
// Usage: vemolin_screenshot OUTPUT.png
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "app/tform1.h"
#include "chartfile/numbertext/decimalseparator.h"

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    chartfile::refreshDecimalSeparator();

    // The commands read and write the chart data file in the current directory.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    TForm1 form;
    form.show();
    QApplication::processEvents();
    try {
        // Called directly: a failure must end this run, not wait in a box nobody sees.
        form.Save1Click(form.Save1);
        form.Load1Click(form.Load1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QApplication::processEvents();
    if (!form.grab().save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
