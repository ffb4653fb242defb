// The main window's description: every setting of the window, its charts, series and menu, in the
// order the components are created.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWindow>

#include "app/picturewriter.h"
#include "app/runhandler.h"
#include "app/tform1.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/numbertext/numbertext.h"

namespace {

constexpr QPoint kPosition{442, 49};
constexpr QSize kOuterSize{600, 800};  // frame, caption and menu bar included
constexpr int kChart1Height = 400;
// The window does not shrink below what keeps each chart readable: at least three X labels and
// the legend's names whole in either chart, three Y labels in the lower one, with room to spare
// for other fonts (about 200 and 120 pixels suffice with the usual sans serif).
constexpr int kChartMinimumWidth = 240;
constexpr int kChart2MinimumHeight = 140;

TChartFont whiteArial() {
    return TChartFont{.Name = QStringLiteral("Arial"),
                      .Height = -11,
                      .Color = clWhite,
                      .Style = TFontStyle::fsNone};
}

void describeChart(TChart& chart, const QString& name) {
    chart.setObjectName(name);
    // The read-out shows a value as the chart data file writes it.
    chart.setValueText(&chartfile::numberToText);
    // A picture that cannot be written shows in the program's error box.
    chart.setCommandRunner(&runHandler);
    chart.setFileWriter(&writePictureFile);
    chart.Color = clBlack;
    chart.BackWall.Brush = TChartBrush{.Color = clWhite, .Style = TBrushStyle::bsClear};
    chart.Title.Text = QStringList{QString()};  // draws nothing, keeps one line of room
    chart.Title.Font.Color = clWhite;           // where an opened file's name shows
    chart.View3D = false;

    chart.BottomAxis.Axis.Color = clSilver;
    chart.BottomAxis.Axis.Width = 1;
    chart.BottomAxis.LabelsFont = whiteArial();

    chart.LeftAxis.Axis.Color = clSilver;
    chart.LeftAxis.Axis.Width = 1;
    chart.LeftAxis.LabelsFont = whiteArial();
    chart.LeftAxis.LabelsAngle = 90;
    chart.LeftAxis.TickLength = 0;
    chart.LeftAxis.Ticks.Width = 2;
    chart.LeftAxis.TicksInner.Width = 2;
    chart.LeftAxis.Title.Font = whiteArial();
}

TFastLineSeries* describeSeries(QObject* owner, const QString& name, TColor color, TChart& chart) {
    auto* series = new TFastLineSeries(owner);
    series->setObjectName(name);
    series->setSeriesColor(color);
    series->setMarks(TSeriesMarks{.Visible = false, .ArrowLength = 8});
    TChartValueList x = series->XValues();
    x.setName(QStringLiteral("X"));
    x.setMultiplier(1);
    x.setDateTime(false);
    x.setOrder(TChartListOrder::loAscending);
    TChartValueList y = series->YValues();
    y.setName(QStringLiteral("Y"));
    y.setMultiplier(1);
    y.setDateTime(false);
    y.setOrder(TChartListOrder::loNone);
    series->setParentChart(&chart);
    return series;
}

// The form font, 8 points at 96 ppi; the family is rarely installed on Linux, so a sans serif
// stands in.
QFont formFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace

void TForm1::readDescription() {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Test vemolin..."));
    move(kPosition);
    resize(kOuterSize);  // until the frame is known; see fitOuterSize
    QPalette colors = palette();
    colors.setColor(QPalette::Window, colors.color(QPalette::Button));
    setPalette(colors);
    setFont(formFont());

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(client);

    Chart1 = new TChart(client);
    describeChart(*Chart1, QStringLiteral("Chart1"));
    Chart1->setFixedHeight(kChart1Height);
    Chart1->setMinimumWidth(kChartMinimumWidth);
    layout->addWidget(Chart1);

    Series1 = describeSeries(this, QStringLiteral("Series1"), clRed, *Chart1);
    Series2 = describeSeries(this, QStringLiteral("Series2"), clGreen, *Chart1);
    Series3 = describeSeries(this, QStringLiteral("Series3"), clYellow, *Chart1);

    buildMenu();

    Chart2 = new TChart(client);
    describeChart(*Chart2, QStringLiteral("Chart2"));
    Chart2->setMinimumSize(kChartMinimumWidth, kChart2MinimumHeight);
    layout->addWidget(Chart2, 1);
    setTabOrder(Chart1, Chart2);
    // The keys work from the start, and Tab goes on to the lower chart.
    Chart1->setFocus();
}

void TForm1::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Save1 = File1->addAction(QStringLiteral("Save"));
    Save1->setObjectName(QStringLiteral("Save1"));
    Load1 = File1->addAction(QStringLiteral("Load"));
    Load1->setObjectName(QStringLiteral("Load1"));

    connect(Save1, &QAction::triggered, this, [this] { dispatch(&TForm1::Save1Click, Save1); });
    connect(Load1, &QAction::triggered, this, [this] { dispatch(&TForm1::Load1Click, Load1); });

    // Any delimited text file, after the two commands of the chart data file.
    File1->addSeparator();
    Open1 = File1->addAction(QStringLiteral("Open\u2026"));
    Open1->setObjectName(QStringLiteral("Open1"));
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    OpenRecent1 = File1->addMenu(QStringLiteral("Open Recent"));
    OpenRecent1->setObjectName(QStringLiteral("OpenRecent1"));
    Reload1 = File1->addAction(QStringLiteral("Reload"));
    Reload1->setObjectName(QStringLiteral("Reload1"));
    Reload1->setShortcut(QKeySequence(Qt::Key_F5));
    Reload1->setEnabled(false);  // until a file is opened
    Follow1 = File1->addAction(QStringLiteral("Follow"));
    Follow1->setObjectName(QStringLiteral("Follow1"));
    Follow1->setCheckable(true);
    setAcceptDrops(true);

    connect(Open1, &QAction::triggered, this, [this] { dispatch(&TForm1::Open1Click, Open1); });
    connect(Reload1, &QAction::triggered, this,
            [this] { dispatch(&TForm1::Reload1Click, Reload1); });
    connect(Follow1, &QAction::triggered, this,
            [this] { dispatch(&TForm1::Follow1Click, Follow1); });
    connect(OpenRecent1, &QMenu::aboutToShow, this, &TForm1::fillRecentMenu);
}

// The outer size counts the frame, which the window system adds only once the window is shown
// (and not at all without a window manager): then the client area gives up the frame's room,
// once, unless the user has already changed the size.
void TForm1::fitOuterSize() {
    if (outerSizeFitted_ || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    outerSizeFitted_ = true;
    if (size() != kOuterSize || windowState() != Qt::WindowNoState)
        return;
    resize(kOuterSize.shrunkBy(frame));
}
