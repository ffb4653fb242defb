#include "app/tform1.h"

#include <QEvent>
#include <algorithm>

#include "app/chartbinding.h"
#include "app/progressdialog.h"
#include "app/runhandler.h"
#include "chart/destroyseries.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/errors.h"
#include "chartfile/numbertext/decimalseparator.h"
#include "curves/samplecurves.h"

TForm1* Form1 = nullptr;

namespace {
constexpr char kChartFileName[] = "SaveChart.txt";
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Form1 = this;
    readDescription();
    // Ready for the first long command, which would otherwise make and polish it as it starts.
    keepProgressDialog(this);
    useDecimalSeparator();
    for (TChart* chart : {Chart1, Chart2})
        connect(chart, &TChart::outOfMemory, this, [this, chart] { chartOutOfMemory(chart); });
    connect(Chart2, &TChart::xAxisKindChosen, this,
            [this](AxisKind kind) { rememberTimeAxis(kind == AxisKind::Time); });
    dispatch(&TForm1::FormCreate, this);
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::dispatch(Handler handler, QObject* sender) {
    runCommand([this, handler, sender] { (this->*handler)(sender); });
}

void TForm1::runCommand(const std::function<void()>& command) {
    commandRunning_ = true;
    runHandler(command);
    commandRunning_ = false;
    while (!chartsOutOfMemory_.empty()) {
        TChart* const chart = chartsOutOfMemory_.back();
        chartsOutOfMemory_.pop_back();
        chartOutOfMemory(chart);
    }
}

// A chart that cannot be drawn gives its memory back: the lower chart loses its series, as a Load
// that runs out of memory leaves it, and the upper one its points. A command that is running (a
// Load whose progress lets the chart repaint) may be using the series, so this waits for its end.
void TForm1::chartOutOfMemory(TChart* chart) {
    if (commandRunning_) {
        if (std::find(chartsOutOfMemory_.begin(), chartsOutOfMemory_.end(), chart) ==
            chartsOutOfMemory_.end())
            chartsOutOfMemory_.push_back(chart);
        return;
    }
    runCommand([this, chart] {
        if (chart->SeriesCount() == 0)
            return;  // already emptied, by a Load that ran out of memory itself
        if (chart == Chart2) {
            destroyAllSeries(*chart);
        } else {
            for (int k = 0; k < chart->SeriesCount(); ++k)
                chart->Series(k)->Clear();
        }
        throw chartfile::EOutOfMemory("Out of memory while drawing the chart");
    });
}

// The sample curves point by point across the three series; the first and the third line wider.
void TForm1::FormCreate(QObject*) {
    const curves::SampleCurves curves = curves::sampleCurves();
    TChartSeries* const series[] = {Series1, Series2, Series3};
    for (std::size_t i = 0; i < curves.x.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            series[k]->AddXY(curves.x[i], curves.y[k][i]);
    }
    Series1->setLinePenWidth(2);
    Series3->setLinePenWidth(3);
}

void TForm1::Save1Click(QObject*) {
    // Shown only while the file is held by another program for longer than a moment.
    ProgressDialog progress(Form1, QString::fromLatin1(kChartFileName),
                            std::chrono::milliseconds(300), QStringLiteral("Saving"));
    saveFromChart(*Form1->Chart1, kChartFileName, chartfile::DecimalSeparator, &progress);
}

void TForm1::Load1Click(QObject*) {
    Form1->forgetOpenedFile();
    ProgressDialog progress(Form1, QString::fromLatin1(kChartFileName));
    loadIntoChart(*Form1->Chart2, Form1, kChartFileName, chartfile::DecimalSeparator, {},
                  &progress);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        chartfile::refreshDecimalSeparator();
        useDecimalSeparator();
    }
    QMainWindow::changeEvent(event);
}

// The charts write their legend and axis numbers with the separator in force.
void TForm1::useDecimalSeparator() {
    Chart1->setDecimalSeparator(chartfile::DecimalSeparator);
    Chart2->setDecimalSeparator(chartfile::DecimalSeparator);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    fitOuterSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    fitOuterSize();
}
