/*
 * Turns a program path into a title by string operations alone.
 */
#include "app/apptitle.h"

#include <QCoreApplication>

QString applicationTitle(const QString& programFilePath) {
    // Without a slash, lastIndexOf gives -1 and mid(0) keeps everything.
    QString name = programFilePath.mid(programFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle() {
    return applicationTitle(QCoreApplication::applicationFilePath());
}
