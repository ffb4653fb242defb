#pragma once

#include <QMainWindow>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TChart;
class TFastLineSeries;

// The main window: the upper chart with the three sample curves, the lower chart that "Load"
// rebuilds from the chart data file, and the "&File" menu with "Save" and "Load".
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

    // The event handlers. They catch nothing: the dispatch shows their errors.
    void FormCreate(QObject* Sender);
    void Save1Click(QObject* Sender);
    void Load1Click(QObject* Sender);

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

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

    bool outerSizeFitted_ = false;
    // A command runs (its error box included); charts that ran out of memory meanwhile wait.
    bool commandRunning_ = false;
    std::vector<TChart*> chartsOutOfMemory_;
};

// The main window, set as soon as the object exists; the commands reach the charts through it.
extern TForm1* Form1;
