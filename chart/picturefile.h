#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QImage;
class QPainter;

// Picture files of a chart: PNG, or SVG where the name ends in ".svg" (any case).
enum class PictureFormat { Png, Svg };
PictureFormat pictureFormatOf(const QString& fileName);

// The name the save dialog proposes: `chartName` (or "chart" when it has none) and ".png", in
// `folder`.
QString proposedPictureName(const QString& folder, const QString& chartName);

// What draws a picture into a rectangle of logical pixels.
using PicturePaint = std::function<void(QPainter&, const QRect&)>;

// `size` logical pixels at `dpr` device pixels each, as `draw` draws them on black.
QImage renderPicture(QSize size, qreal dpr, const PicturePaint& draw);

// Writes what `draw` draws in `size` logical pixels as the name asks: a PNG image at `dpr`, or an
// SVG drawing. The file is replaced only once the new one is complete. A failure throws
// std::runtime_error with "Cannot save the picture "<full path>". <reason>".
void writePicture(const QString& fileName, QSize size, qreal dpr, const PicturePaint& draw);
