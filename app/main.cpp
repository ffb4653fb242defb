#include <QApplication>

#include "decimalseparator.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    chartfile::refreshDecimalSeparator();
    TForm1 form;  // also Form1
    form.show();
    return application.exec();
}
