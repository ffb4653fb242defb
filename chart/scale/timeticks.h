#pragma once

#include "chart/scale/tickchoice.h"

// The ticks of a time axis: values are seconds since 1970-01-01 UTC, shown in local time (the
// zone in force, TZ). Ticks stand at calendar steps of the local clock:
//   1, 2, 5, 10, 20, 50, 100, 200, 500 ms; 1, 2, 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min;
//   1, 2, 3, 6, 12 h; 1, 2 days; 1 week (Mondays); 1, 3, 6 months; 1, 2, 5, 10, 20, 50 ... years
// with months and years at their true lengths and hours on the local clock across a change of
// clocks (a day it is set forward has a 3-hourly tick at 03:00 after the one at 00:00). The step
// is chosen by the scored search of chooseTicks: simplicity, coverage, density, at least three
// labels where they fit, none overlapping.
//
// A label is the shortest text that tells its tick apart, at most kMaxLabelLength characters:
//   years "2027"; months "Dec", January its year "2027"; days "26", the first tick and the first
//   of a new month with the month "Jan 2", January 1 its year "2027";
//   hours and minutes "14:05"; seconds "14:05:30"; below a second "30.250" (seconds and as
//   many decimals as the step has), a whole minute "14:06";
// and below a day a tick at local midnight shows its day instead ("Dec 26"). What the labels
// leave out, the date or the year of the first tick, is written once beside the axis' end in
// `labels.offset` ("2026-12-25", "2026-12-25 14:05", "2026"); `labels.factor` stays empty.
// `step` is the nominal step in seconds (a month counts 30 days).
//
// No ticks for a range outside the years 1 to 9999, not finite, or no pixels: the caller shows
// numbers there. A range narrower than a millisecond has one tick, in its middle.
TickChoice chooseTimeTicks(double min, double max, double pixels, const TextExtent& extent);

// Whether a time axis can show the range.
bool timeRangeFits(double min, double max);
