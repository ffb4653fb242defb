#include <QApplication>
#include <QIcon>

#include "app/apptitle.h"
#include "app/commandline.h"
#include "app/platformstart.h"
#include "app/tform1.h"
#include "chartfile/numbertext/decimalseparator.h"

namespace {

// --help, --version and a missing display are answered before any window system starts.
std::optional<EarlyExit> answerWithoutDisplay(int& argc, char* argv[]) {
    const QCoreApplication core(argc, argv);  // names the program in the help text
    return answerBeforeStart(QCoreApplication::arguments(), currentDisplayEnvironment());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<EarlyExit> answer = answerWithoutDisplay(argc, argv))
        return deliver(*answer);
    PlatformStartWatch watch(applicationTitle(QString::fromLocal8Bit(argv[0])));
    QApplication application(argc, argv);
    watch.finish();
    if (const std::optional<EarlyExit> answer = answerAfterStart(QApplication::arguments()))
        return deliver(*answer);

    // Wayland finds the desktop entry, and with it the icon, by this name; X11 docks match the
    // window's class to the entry's StartupWMClass, which must not depend on how we were called.
    QGuiApplication::setDesktopFileName(QStringLiteral(VEMOLIN_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral("vemolin"));
    // The installed theme's icon where there is one; the built-in one otherwise.
    QApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral(VEMOLIN_APP_ID), QIcon(QStringLiteral(":/icons/" VEMOLIN_APP_ID ".png"))));
    chartfile::refreshDecimalSeparator();
    TForm1 form;  // also Form1
    form.show();
    if (const StartFile file = startFile(QApplication::arguments()); !file.fileName.isEmpty())
        form.openFile(file.fileName, file.follow);
    return application.exec();
}
