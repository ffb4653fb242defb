#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chartfile/opendelimited.h"

class QAction;
class QMenu;
class QMenuBar;
class TChart;
class TFastLineSeries;
class QTimer;
class ChartSeriesSink;

// The main window: the upper chart with the three sample curves, the lower chart that "Load"
// rebuilds from the chart data file, and the "&File" menu with "Save" and "Load", then the commands
// that open any delimited text file into the lower chart: Open..., Open Recent, Reload, Follow.
class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the window from its description, then runs FormCreate, before the first show.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The components, in the order the description creates them. The window owns them all, the
    // series that "Load" creates included (through a holder per Load, its child).
    TChart* Chart1 = nullptr;
    TFastLineSeries* Series1 = nullptr;
    TFastLineSeries* Series2 = nullptr;
    TFastLineSeries* Series3 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Load1 = nullptr;
    TChart* Chart2 = nullptr;
    QAction* Open1 = nullptr;
    QMenu* OpenRecent1 = nullptr;
    QAction* Reload1 = nullptr;
    QAction* Follow1 = nullptr;

    // The event handlers. They catch nothing: the dispatch shows their errors.
    void FormCreate(QObject* Sender);
    void Save1Click(QObject* Sender);
    void Load1Click(QObject* Sender);
    void Open1Click(QObject* Sender);
    void Reload1Click(QObject* Sender);
    void Follow1Click(QObject* Sender);

    // Opens a delimited text file into the lower chart, as Open... does; its errors show in the
    // error box. With `follow`, lines appended to it are shown as they come.
    void openFile(const QString& fileName, bool follow = false);
    // The file the lower chart shows, made absolute; empty when it shows none (or Load's file).
    QString openedFile() const { return openedFile_; }
    // Looks for appended lines at once, as the follow timer does every fifth of a second.
    void followStep();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    using Handler = void (TForm1::*)(QObject*);

    // In formdescription.cpp, beside the settings they apply.
    void readDescription();
    void buildMenu();
    void fitOuterSize();

    void dispatch(Handler handler, QObject* sender);
    void runCommand(const std::function<void()>& command);
    void chartOutOfMemory(TChart* chart);
    void useDecimalSeparator();
    // In tform1open.cpp.
    void openNow(const QString& fileName, bool follow);
    void readOpenedFile();
    void forgetOpenedFile();
    void showOpenedName();
    void fillRecentMenu();
    void rememberRecent(const QString& fileName);
    // The lower chart's X axis for the opened file: times where the file's X are dates and times
    // or the user chose "X as time" for it before; numbers for Load's file.
    void showOpenedAxis();
    void rememberTimeAxis(bool asTime);

    bool outerSizeFitted_ = false;
    // A command runs (its error box included); charts that ran out of memory meanwhile wait.
    bool commandRunning_ = false;
    std::vector<TChart*> chartsOutOfMemory_;
    // The opened file, what has been read of it, and the series it fills; the threads and memory
    // its follow steps keep.
    QString openedFile_;
    std::unique_ptr<ChartSeriesSink> openedSink_;
    std::optional<chartfile::DelimitedRead> openedRead_;
    chartfile::AppendReading followReading_;
    QTimer* followTimer_ = nullptr;
};

// The main window, set as soon as the object exists; the commands reach the charts through it.
extern TForm1* Form1;
