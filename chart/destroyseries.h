#pragma once

class TChart;

// Destroys every series of the chart, as destroying them one by one from position 0 does (each
// leaves its chart and its owner), in time linear in their number: one by one, each owner would
// look for each series among all its children.
void destroyAllSeries(TChart& chart);
