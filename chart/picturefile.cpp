/*
 * Draws a chart into picture bytes held in memory, then puts them into a file. writePicture takes
 * the format from the name, pictureBytes runs the caller's draw function on the matching paint
 * device, and the result goes to the caller's writer or to saveFile. The bytes are complete before
 * either is called, so a PNG that fails to encode leaves an existing file as it was.
 * FileWriteFailure from any step becomes the message with the full path; other exceptions pass
 * through.
 */
#include "chart/picturefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

// Vector pictures carry the chart's size at the screen's nominal density, so that they open as
// large as the chart is.
constexpr int kPictureDpi = 96;

[[noreturn]] void fail(const QString& fileName, const QString& reason) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    throw std::runtime_error(
        (QStringLiteral("Cannot save the picture \"") + path + QStringLiteral("\". ") + reason)
            .toStdString());
}

void drawSvg(QBuffer& out, QSize size, const PicturePaint& draw) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setResolution(kPictureDpi);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // Declared after the generator, so it is destroyed first and ends the drawing while the
    // generator and its buffer still exist.
    QPainter painter(&svg);
    draw(painter, QRect(QPoint(0, 0), size));
}

// One page the chart's size, without margins, in points (72 per inch).
void drawPdf(QBuffer& out, QSize size, const PicturePaint& draw) {
    QPdfWriter pdf(&out);
    pdf.setResolution(kPictureDpi);
    // A chart 960 pixels wide gives 960 * 72 / 96 = 720 points, which at the resolution set above
    // is again 960 painter units, so the rectangle given to `draw` fills the page.
    const QSizeF points = QSizeF(size) * 72.0 / kPictureDpi;
    // Set before the painter begins, as the first page takes its size then; ExactMatch keeps it
    // from becoming a standard paper size.
    pdf.setPageLayout(
        QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    draw(painter, QRect(QPoint(0, 0), size));
}

// The default writer: the new file takes the name once complete.
void saveFile(const QByteArray& bytes, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteFailure(file.errorString().toStdString());
    file.write(bytes);
    // A write error on the way leaves the file unwritten; commit says so.
    if (!file.commit())
        throw FileWriteFailure(file.errorString().toStdString());
}

}  // namespace

PictureFormat pictureFormatOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return PictureFormat::Svg;
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return PictureFormat::Pdf;
    // Other suffixes, or none, also mean PNG, and only the last one counts: "a.svg.png" is a PNG.
    return PictureFormat::Png;
}

QString proposedPictureName(const QString& folder, const QString& chartName) {
    const QString base = chartName.isEmpty() ? QStringLiteral("chart") : chartName;
    return QDir(folder).filePath(base + QStringLiteral(".png"));
}

QImage renderPicture(QSize size, qreal dpr, const PicturePaint& draw) {
    // The pixel size is rounded to whole pixels: 801 at 1.25 gives 1001.
    QImage image(size * dpr, QImage::Format_RGB32);
    // Lets `draw` work in logical pixels whatever the density.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    QPainter painter(&image);
    draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

QByteArray pictureBytes(PictureFormat format, QSize size, qreal dpr, const PicturePaint& draw) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    switch (format) {
        case PictureFormat::Svg:
            drawSvg(out, size, draw);
            break;
        case PictureFormat::Pdf:
            drawPdf(out, size, draw);
            break;
        case PictureFormat::Png: {
            QImageWriter writer(&out, "png");
            if (!writer.write(renderPicture(size, dpr, draw)))
                throw FileWriteFailure(writer.errorString().toStdString());
            break;
        }
    }
    return bytes;
}

void writePicture(const QString& fileName, QSize size, qreal dpr, const PicturePaint& draw,
                  const FileWriter& write) {
    QByteArray bytes;
    try {
        bytes = pictureBytes(pictureFormatOf(fileName), size, dpr, draw);
        if (write)
            write(bytes, fileName);
        else
            saveFile(bytes, fileName);
    } catch (const FileWriteFailure& e) {
        fail(fileName, QString::fromStdString(e.what()));
    }
}
