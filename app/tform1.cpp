#include "app/tform1.h"

#include <QEvent>

#include "app/runhandler.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/loadchart.h"
#include "chartfile/numbertext/decimalseparator.h"
#include "chartfile/savechart.h"
#include "curves/samplecurves.h"

TForm1* Form1 = nullptr;

namespace {
constexpr char kChartFileName[] = "SaveChart.txt";
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Form1 = this;
    readDescription();
    useDecimalSeparator();
    dispatch(&TForm1::FormCreate, this);
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::dispatch(Handler handler, QObject* sender) {
    runHandler([this, handler, sender] { (this->*handler)(sender); });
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
    chartfile::saveChart(*Form1->Chart1, kChartFileName, chartfile::DecimalSeparator);
}

void TForm1::Load1Click(QObject*) {
    chartfile::loadChart(*Form1->Chart2, Form1, kChartFileName, chartfile::DecimalSeparator);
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
