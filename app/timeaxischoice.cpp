/*
 * Keeps the files shown with X as time as one settings list of absolute paths, newest choice
 * first, which a lookup searches whole.
 */
#include "app/timeaxischoice.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

const QString kKey = QStringLiteral("chart/xAsTimeFiles");

QString keyOf(const QString& filePath) {
    return QFileInfo(filePath).absoluteFilePath();
}

}  // namespace

bool remembersXAsTime(const QSettings& settings, const QString& filePath) {
    return settings.value(kKey).toStringList().contains(keyOf(filePath));
}

void rememberXAsTime(QSettings& settings, const QString& filePath, bool asTime) {
    QStringList files = settings.value(kKey).toStringList();
    const QString key = keyOf(filePath);
    // Removed first in either case, so a path chosen again moves to the front without a duplicate.
    files.removeAll(key);
    if (asTime)
        files.prepend(key);
    while (files.size() > kTimeAxisFiles)
        files.removeLast();
    settings.setValue(kKey, files);
}
