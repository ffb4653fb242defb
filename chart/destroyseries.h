#pragma once

#include <QObject>

class TChart;

// The owner of many series that go together, as the series one Load makes. Deleting an object
// deletes its children in time linear in their number, where series deleted one by one would each
// be looked for among all of their owner's children.
class TSeriesHolder : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
};

// Destroys every series of the chart, as destroying them one by one from position 0 does (each
// leaves its chart and its owner). Where the chart's series are all a holder holds, the holder
// goes with them at once; other series go one by one.
void destroyAllSeries(TChart& chart);
