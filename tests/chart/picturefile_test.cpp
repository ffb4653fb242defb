/*
 * Saves charts as PNG, SVG and PDF and reads the results back. The PNG must equal the chart's own
 * picture; the SVG is parsed to see where its lines run, and the PDF is searched for its page
 * entries. Most tests write into a temporary directory of their own, while the last puts a
 * function in place of the file writing. Failures are checked by the text of the exception, which
 * names the picture and then gives the reason.
 */
#include "chart/picturefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>
#include <stdexcept>
#include <vector>

#include "tests/support/qt/styledchart.h"

namespace {

// A file that cannot be opened reads as empty, so the caller's checks on the contents fail.
QByteArray readAll(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct SvgLine {
    QString stroke;
    QPolygonF points;  // in the drawing's own coordinates
};

// The polylines of an SVG drawing with the stroke and transform of the groups around them.
std::vector<SvgLine> svgPolylines(const QByteArray& svg) {
    // What an SVG group passes on to the elements within it.
    struct Group {
        QString stroke;
        QTransform transform;
    };
    // The stack starts with a group for the document itself, with no stroke and the identity
    // transform, so back() is valid outside any <g>. Each start tag pushes one entry and its end
    // tag pops it.
    std::vector<Group> groups{{}};
    std::vector<SvgLine> lines;
    QXmlStreamReader xml(svg);
    const QRegularExpression matrix(QStringLiteral("matrix\\(([^)]*)\\)"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            groups.pop_back();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("g")) {
            // Starting from a copy of the enclosing group lets a <g> without a stroke or transform
            // of its own inherit both.
            Group g = groups.back();
            const auto a = xml.attributes();
            if (a.hasAttribute(QStringLiteral("stroke")))
                g.stroke = a.value(QStringLiteral("stroke")).toString();
            if (const auto m = matrix.match(a.value(QStringLiteral("transform"))); m.hasMatch()) {
                const QStringList v = m.captured(1).split(QLatin1Char(','));
                // SVG's matrix(a,b,c,d,e,f) lists its numbers in the order this constructor takes
                // them. Qt applies the left factor of a product first, so a point goes through the
                // inner group's transform and then through the outer one's.
                g.transform = QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(),
                                         v[3].toDouble(), v[4].toDouble(), v[5].toDouble()) *
                              g.transform;
            }
            groups.push_back(g);
        } else if (xml.isStartElement() && xml.name() == QLatin1String("polyline")) {
            QPolygonF points;
            const QString text = xml.attributes().value(QStringLiteral("points")).toString();
            for (const QString& pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringList xy = pair.split(QLatin1Char(','));
                // Points are stored already mapped to the drawing's coordinates, so callers can
                // compare them with the chart's layout directly.
                points << groups.back().transform.map(QPointF(xy[0].toDouble(), xy[1].toDouble()));
            }
            lines.push_back({groups.back().stroke, points});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return lines;
}

}  // namespace

TEST(PictureFile, NameAndFormat) {
    EXPECT_EQ(proposedPictureName(QStringLiteral("/home/u/data"), QStringLiteral("Chart2")),
              QStringLiteral("/home/u/data/Chart2.png"));
    // Without a chart name the file is called "chart".
    EXPECT_EQ(proposedPictureName(QStringLiteral("/tmp"), QString()),
              QStringLiteral("/tmp/chart.png"));
    struct Case {
        const char* name;
        PictureFormat format;
    };
    // Only the last suffix decides, in either case, and anything but svg or pdf means PNG. A bare
    // "svg" has no suffix, and the dot in "dir.x" belongs to the directory.
    for (const Case c : {Case{"a.svg", PictureFormat::Svg},
                         {"dir.x/A.SVG", PictureFormat::Svg},
                         {"a.pdf", PictureFormat::Pdf},
                         {"A.PDF", PictureFormat::Pdf},
                         {"a.pdf.svg", PictureFormat::Svg},
                         {"a.png", PictureFormat::Png},
                         {"a", PictureFormat::Png},
                         {"svg", PictureFormat::Png},
                         {"a.svg.png", PictureFormat::Png}}) {
        EXPECT_EQ(pictureFormatOf(QString::fromLatin1(c.name)), c.format) << c.name;
    }
}

TEST(PictureFile, ThePngIsTheChartsPictureTheSvgADrawingOfIt) {
    SampleChart f;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    f.chart->savePicture(png);
    const QImage read(png);
    const QImage picture = f.chart->picture();
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), f.size * f.chart->devicePixelRatioF());
    // A PNG may load in another pixel format than the picture has, and images of different formats
    // compare unequal, so both are converted first.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(countColor(read, f.layout().plot, clRed), 100);

    const QString svg = dir.filePath(QStringLiteral("chart.SVG"));
    f.chart->savePicture(svg);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("<?xml"));
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("viewBox=\"0 0 592 400\""));
    EXPECT_TRUE(text.contains("stroke=\"#ff0000\"")) << "Series1's line";
}

TEST(PictureFile, AFailureNamesTheFileAndLeavesNothingBehind) {
    SampleChart f;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory "missing" does not exist, so the file cannot be created.
    const QString name = dir.filePath(QStringLiteral("missing/chart.png"));
    try {
        f.chart->savePicture(name);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string prefix = "Cannot save the picture \"" + name.toStdString() + "\". ";
        // Only the start of the message is fixed. The reason after it may vary with the system, so
        // it just has to be there.
        EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
        EXPECT_GT(std::string(e.what()).size(), prefix.size()) << "with the reason";
    }
    // Neither a partial file nor the missing directory may have been created.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Qt's SVG generator writes no clip for a clip rectangle: the lines themselves must end at the
// plot, here with the curves running far above and below a zoomed view. The drawing opens at the
// chart's size on a screen of 96 pixels per inch.
TEST(PictureFile, TheSvgsLinesStayInThePlotAndItsSizeIsTheChartsAt96Dpi) {
    SampleChart f;
    f.chart->zoomTo(ChartView{{100, 120}, {-1, 1}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("zoomed.svg"));
    f.chart->savePicture(name);
    const QByteArray svg = readAll(name);
    // 592 / 96 * 25.4 = 156.633 mm and 400 / 96 * 25.4 = 105.833 mm.
    EXPECT_TRUE(svg.contains("width=\"156.633mm\" height=\"105.833mm\"")) << "592 x 400 at 96 dpi";

    const ChartLayout layout = f.layout();
    const QRectF plot(layout.plot), legend(layout.legend);
    int seriesLines = 0;
    for (const SvgLine& line : svgPolylines(svg)) {
        // Lines in other colours, such as those of the axes, are passed over.
        if (line.stroke != QLatin1String("#ff0000") && line.stroke != QLatin1String("#00ff00") &&
            line.stroke != QLatin1String("#008000") && line.stroke != QLatin1String("#ffff00"))
            continue;
        ++seriesLines;
        for (const QPointF p : line.points) {
            // A series' colour outside the plot is its legend symbol.
            EXPECT_TRUE(plot.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p) || legend.contains(p))
                << line.stroke.toStdString() << " at " << p.x() << ", " << p.y();
        }
    }
    // Without this count the loop would also pass if no line had been found.
    EXPECT_GT(seriesLines, 3) << "the three curves and their legend symbols";
}

TEST(PictureFile, APdfIsOnePageOfTheChartsSize) {
    SampleChart f;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("chart.pdf"));
    f.chart->savePicture(name);
    const QByteArray pdf = readAll(name);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // 592 x 400 pixels at 96 per inch are 444 x 300 points.
    EXPECT_EQ(pdf.count("/MediaBox"), 1);
    // A PDF point is 1/72 inch, so pixels are multiplied by 72 / 96: 592 becomes 444 and 400
    // becomes 300.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 444.000000 300.000000]"));
    // The newline keeps "/Type /Pages", the node above the pages, out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n"), 1) << "one page";
}

// The window hands the chart its own writer; the chart names the file, the writer the cause.
TEST(PictureFile, AGivenWriterWritesTheBytesAndItsFailureIsTheReason) {
    SampleChart f;
    QByteArray written;
    QString writtenTo;
    // Bytes and name go into the locals above, which the function holds by reference. Nothing
    // reaches the disk, so the bare name is expected back unchanged.
    f.chart->setFileWriter([&](const QByteArray& bytes, const QString& name) {
        written = bytes;
        writtenTo = name;
    });
    f.chart->savePicture(QStringLiteral("picture.png"));
    EXPECT_EQ(writtenTo, QStringLiteral("picture.png"));
    EXPECT_EQ(QImage::fromData(written).convertToFormat(QImage::Format_RGB32),
              f.chart->picture().convertToFormat(QImage::Format_RGB32));

    // Replaces the first writer. The path below need not exist, since this one throws before
    // touching any file.
    f.chart->setFileWriter([](const QByteArray&, const QString&) {
        throw FileWriteFailure("No space left on device");
    });
    try {
        f.chart->savePicture(QStringLiteral("/pictures/full.svg"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The writer's text follows the chart's own sentence word for word.
        EXPECT_STREQ(e.what(),
                     "Cannot save the picture \"/pictures/full.svg\". No space left on device");
    }
}
