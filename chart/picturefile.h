#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <stdexcept>

class QImage;
class QPainter;

// Picture files of a chart: PNG, or SVG or PDF where the name ends in ".svg" or ".pdf" (any case).
enum class PictureFormat { Png, Svg, Pdf };
PictureFormat pictureFormatOf(const QString& fileName);

// The name the save dialog proposes: `chartName` (or "chart" when it has none) and ".png", in
// `folder`.
QString proposedPictureName(const QString& folder, const QString& chartName);

// What draws a picture into a rectangle of logical pixels.
using PicturePaint = std::function<void(QPainter&, const QRect&)>;

// `size` logical pixels at `dpr` device pixels each, as `draw` draws them on black.
QImage renderPicture(QSize size, qreal dpr, const PicturePaint& draw);

// The bytes of the picture file `format` asks for: a PNG image at `dpr`; an SVG drawing or a PDF
// page of `size` logical pixels at 96 per inch, the lines cut at the plot by `draw` itself where
// the SVG keeps no clip.
QByteArray pictureBytes(PictureFormat format, QSize size, qreal dpr, const PicturePaint& draw);

// What makes `bytes` a file's whole content, in place of what the name held, or fails with
// FileWriteFailure. The window hands the chart its own file writer, which keeps an old file's other
// names and attributes; without one the picture replaces the file.
using FileWriter = std::function<void(const QByteArray& bytes, const QString& fileName)>;

// Why a file could not be written, in the user's words ("No space left on device").
class FileWriteFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes what `draw` draws in `size` logical pixels as the name asks (see pictureBytes) through
// `write`, or a file of its own when none is given. A failure throws std::runtime_error with
// "Cannot save the picture "<full path>". <reason>".
void writePicture(const QString& fileName, QSize size, qreal dpr, const PicturePaint& draw,
                  const FileWriter& write = {});
