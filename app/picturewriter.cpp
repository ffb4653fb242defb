/*
 * Passes picture bytes to the chart data file's writer, turning its FileError into
 * FileWriteFailure.
 */
#include "app/picturewriter.h"

#include <QFile>
#include <string_view>

#include "chart/picturefile.h"
#include "chartfile/textfile/errors.h"
#include "chartfile/textfile/filepath.h"
#include "chartfile/textfile/textfile.h"

void writePictureFile(const QByteArray& bytes, const QString& fileName) {
    // Other exceptions pass through unchanged; error code 0 falls back to what().
    try {
        // The explicit size keeps zero bytes within the picture from cutting it short.
        chartfile::writeText(std::string_view(bytes.constData(), bytes.size()),
                             QFile::encodeName(fileName).toStdString());
    } catch (const chartfile::FileError& e) {
        // The picture's message names the file itself; it takes only the cause.
        throw FileWriteFailure(e.error() != 0 ? chartfile::osErrorText(e.error()) : e.what());
    }
}
