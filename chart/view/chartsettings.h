#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include "chart/data/tcolor.h"

// The look of a chart view, set field by field by the window that holds it.
// Sizes are logical pixels on a 96 pixels-per-inch basis.

struct TChartPen {
    TColor Color = clBlack;
    int Width = 1;
    Qt::PenStyle Style = Qt::SolidLine;
    bool Visible = true;
    bool operator==(const TChartPen&) const = default;
};

enum class TBrushStyle { bsSolid, bsClear };

struct TChartBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    bool operator==(const TChartBrush&) const = default;
};

enum class TFontStyle { fsNone = 0, fsBold = 1, fsItalic = 2 };

struct TChartFont {
    QString Name = QStringLiteral("Arial");
    int Height = -11;  // negative: character height in pixels, without internal leading
    TColor Color = clBlack;
    TFontStyle Style = TFontStyle::fsNone;
    bool operator==(const TChartFont&) const = default;
};

struct TChartWall {
    TColor Color = clDefault;  // unset unless the window gives one; the palette skips it when set
    TChartBrush Brush;
    bool operator==(const TChartWall&) const = default;
};

struct TChartTitle {
    QStringList Text;  // one line per entry; an empty line still takes the room of one line
    TChartFont Font;
    bool operator==(const TChartTitle&) const = default;
};

struct TAxisTitle {
    QString Caption;
    TChartFont Font;
    bool operator==(const TAxisTitle&) const = default;
};

struct TChartAxis {
    TChartPen Axis;
    TChartFont LabelsFont;
    int LabelsAngle = 0;  // degrees, counter-clockwise: 90 reads from bottom to top
    int TickLength = 4;   // outer ticks
    int TickInnerLength = 0;
    // Grey shows on a light and on a dark panel alike.
    TChartPen Ticks{.Color = clGray};
    TChartPen TicksInner{.Color = clGray};
    TAxisTitle Title;
    TChartPen Grid{.Color = clGray, .Style = Qt::DotLine};  // across the plot at each label
    bool operator==(const TChartAxis&) const = default;
};

enum class TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };
