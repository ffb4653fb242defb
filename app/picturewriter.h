#pragma once

#include <QByteArray>
#include <QString>

// The charts' file writer: a picture file is written as the chart data file is, so that an old
// picture keeps its other names, owner, mode and attributes, and a failure leaves it as it was.
// A failure throws FileWriteFailure (chart/picturefile.h) with the system's reason.
void writePictureFile(const QByteArray& bytes, const QString& fileName);
