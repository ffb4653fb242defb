#include "chart/picturefile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& reason) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    throw std::runtime_error(
        (QStringLiteral("Cannot save the picture \"") + path + QStringLiteral("\". ") + reason)
            .toStdString());
}

void writeSvg(QSaveFile& file, QSize size, const PicturePaint& draw) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter(&svg);
    draw(painter, QRect(QPoint(0, 0), size));
}

}  // namespace

PictureFormat pictureFormatOf(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0
               ? PictureFormat::Svg
               : PictureFormat::Png;
}

QString proposedPictureName(const QString& folder, const QString& chartName) {
    const QString base = chartName.isEmpty() ? QStringLiteral("chart") : chartName;
    return QDir(folder).filePath(base + QStringLiteral(".png"));
}

QImage renderPicture(QSize size, qreal dpr, const PicturePaint& draw) {
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    QPainter painter(&image);
    draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

void writePicture(const QString& fileName, QSize size, qreal dpr, const PicturePaint& draw) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        fail(fileName, file.errorString());
    if (pictureFormatOf(fileName) == PictureFormat::Svg) {
        writeSvg(file, size, draw);
    } else {
        QImageWriter writer(&file, "png");
        if (!writer.write(renderPicture(size, dpr, draw)))
            fail(fileName, writer.errorString());
    }
    // A write error on the way leaves the file unwritten; commit says so.
    if (!file.commit())
        fail(fileName, file.errorString());
}
