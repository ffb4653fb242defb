#include "app/errorbox.h"

#include <QMessageBox>

#include "app/apptitle.h"

std::string errorBoxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void showErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    QString::fromLocal8Bit(errorBoxText(message)), QMessageBox::Ok);
    // A message quotes file names and user data: never let it be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
