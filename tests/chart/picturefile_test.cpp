#include "chart/picturefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <stdexcept>

#include "tests/support/qt/styledchart.h"

TEST(PictureFile, NameAndFormat) {
    EXPECT_EQ(proposedPictureName(QStringLiteral("/home/u/data"), QStringLiteral("Chart2")),
              QStringLiteral("/home/u/data/Chart2.png"));
    EXPECT_EQ(proposedPictureName(QStringLiteral("/tmp"), QString()),
              QStringLiteral("/tmp/chart.png"));
    struct Case {
        const char* name;
        PictureFormat format;
    };
    for (const Case c : {Case{"a.svg", PictureFormat::Svg},
                         {"dir.x/A.SVG", PictureFormat::Svg},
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
    const QString name = dir.filePath(QStringLiteral("missing/chart.png"));
    try {
        f.chart->savePicture(name);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string prefix = "Cannot save the picture \"" + name.toStdString() + "\". ";
        EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
        EXPECT_GT(std::string(e.what()).size(), prefix.size()) << "with the reason";
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
