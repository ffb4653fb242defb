#!/usr/bin/env bash
# Runs bench/paint_bench (three repetitions, medians) and prints ms per frame for the chart and its
# peers on both shapes, then the ratios against the goals. Usage: paint_report.sh BUILD_DIR [ARGS]
# Without ARGS, the frames of 2 to 100,000 points, ours and QCustomPlot's, run again with nine
# repetitions: a frame of a tenth of a millisecond moves with the machine by more than the margin
# its goal asks, and their medians of nine take the place of those of three.
set -euo pipefail
build=$1
shift
json=$(mktemp)
small=$(mktemp)
trap 'rm -f "$json" "$small"' EXIT
run() {
  local repetitions=$1 out=$2
  shift 2
  QT_QPA_PLATFORM=offscreen "$build/bench/paint_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$out" --benchmark_out_format=json \
    "$@" >/dev/null
}
run 3 "$json" "$@"
small_runs=3
if [ $# -eq 0 ]; then
  run 9 "$small" --benchmark_filter='^BM_paint_(fastline|qcustomplot)/(2|1000|100000)/'
  small_runs=9
fi

awk -v small_runs="$small_runs" '
  function unit(u) { return u == "us" ? 1e-3 : u == "ns" ? 1e-6 : u == "s" ? 1e3 : 1 }
  /"run_name":/        { gsub(/[",]/, "", $2); run = $2 }
  /"aggregate_name":/  { gsub(/[",]/, "", $2); agg = $2 }
  /"real_time":/       { gsub(/,/, "", $2); t = $2 }
  /"time_unit":/       { gsub(/[",]/, "", $2); tu = $2 }
  /^    }/ {
    if (agg == "median") { split(run, p, "/"); ms[p[1], p[2], p[3]] = t * unit(tu) }
    agg = ""
  }
  function has(b, n, s) { return (b, n, s) in ms }
  function cell(b, n, s) { return has(b, n, s) ? sprintf("%9.2f", ms[b, n, s]) : "        -" }
  function ratio(a, an, b, bn, s) {
    return has(a, an, s) && has(b, bn, s) ? ms[a, an, s] / ms[b, bn, s] : -1
  }
  function goal(label, a, an, b, bn, op, want,   s, r, line, met) {
    line = sprintf("%-52s", label); met = 1
    for (s = 0; s <= 1; ++s) {
      r = ratio(a, an, b, bn, s)
      if (r < 0) { line = line sprintf(" %7s", "-"); met = 0; continue }
      line = line sprintf(" %7.2f", r)
      if ((op == ">=" && r < want) || (op == "<=" && r > want)) met = 0
    }
    printf "%s  %s\n", line, met ? "met" : "NOT MET"
  }
  # A time of its own, in ms, against an upper bound.
  function within(label, a, an, most,   s, line, met) {
    line = sprintf("%-52s", label); met = 1
    for (s = 0; s <= 1; ++s) {
      if (!has(a, an, s)) { line = line sprintf(" %7s", "-"); met = 0; continue }
      line = line sprintf(" %7.2f", ms[a, an, s])
      if (ms[a, an, s] > most) met = 0
    }
    printf "%s  %s\n", line, met ? "met" : "NOT MET"
  }
  END {
    split("BM_paint_fastline BM_paint_polyline_all BM_paint_qcustomplot BM_paint_fastline_w2 BM_paint_fastline_w3 BM_paint_lineseries BM_pan_fastline BM_zoom_fastline BM_ticks_fastline BM_time_ticks_fastline BM_wheel_step BM_pan_step BM_box_zoom", b, " ")
    split("fastline polyline_all qcustomplot w2 w3 lineseries pan zoom ticks timeticks wheel_step pan_step box_zoom", head, " ")
    nb = 13
    split("2 1000 100000 1000000 5000000 10000000 50000000", sizes, " ")
    split("band smooth", shapes, " ")
    printf "\nms per frame, 600 x 400 (median of 3; fastline and qcustomplot up to 100000 points: of %d; wheel_step", small_runs
    printf ", pan_step, box_zoom: an event through the handlers and its frame)\n"
    printf "%-7s %9s", "shape", "points"
    for (i = 1; i <= nb; ++i) printf " %9s", substr(head[i], 1, 9)
    printf "\n"
    for (s = 0; s <= 1; ++s) for (k = 1; k <= 7; ++k) {
      printf "%-7s %9d", shapes[s + 1], sizes[k]
      for (i = 1; i <= nb; ++i) printf " %s", cell(b[i], sizes[k], s)
      printf "\n"
    }
    printf "\nratios (goal in brackets)%29s %7s %7s\n", "", "band", "smooth"
    goal("qcustomplot / fastline, 2             (>= 1.2)", "BM_paint_qcustomplot", 2, "BM_paint_fastline", 2, ">=", 1.2)
    goal("qcustomplot / fastline, 1000          (>= 1.2)", "BM_paint_qcustomplot", 1000, "BM_paint_fastline", 1000, ">=", 1.2)
    goal("qcustomplot / fastline, 100k          (>= 1.2)", "BM_paint_qcustomplot", 100000, "BM_paint_fastline", 100000, ">=", 1.2)
    goal("qcustomplot / fastline, 1M            (>= 3)", "BM_paint_qcustomplot", 1000000, "BM_paint_fastline", 1000000, ">=", 3)
    goal("qcustomplot / fastline, 10M           (>= 10)", "BM_paint_qcustomplot", 10000000, "BM_paint_fastline", 10000000, ">=", 10)
    goal("fastline w2 / w1, 1M                  (<= 1.5)", "BM_paint_fastline_w2", 1000000, "BM_paint_fastline", 1000000, "<=", 1.5)
    goal("fastline w3 / w1, 1M                  (<= 1.5)", "BM_paint_fastline_w3", 1000000, "BM_paint_fastline", 1000000, "<=", 1.5)
    goal("fastline w2 / w1, 10M                 (<= 1.5)", "BM_paint_fastline_w2", 10000000, "BM_paint_fastline", 10000000, "<=", 1.5)
    goal("fastline w3 / w1, 10M                 (<= 1.5)", "BM_paint_fastline_w3", 10000000, "BM_paint_fastline", 10000000, "<=", 1.5)
    goal("fastline 10M / 1M                     (<= 1.5)", "BM_paint_fastline", 10000000, "BM_paint_fastline", 1000000, "<=", 1.5)
    goal("pan 50M / fastline 1M                 (<= 2)", "BM_pan_fastline", 50000000, "BM_paint_fastline", 1000000, "<=", 2)
    goal("zoom 50M / fastline 1M                (<= 2)", "BM_zoom_fastline", 50000000, "BM_paint_fastline", 1000000, "<=", 2)
    goal("ticks of both axes / fastline, 1M     (<= 0.05)", "BM_ticks_fastline", 1000000, "BM_paint_fastline", 1000000, "<=", 0.05)
    goal("time and number ticks / fastline, 1M  (<= 0.05)", "BM_time_ticks_fastline", 1000000, "BM_paint_fastline", 1000000, "<=", 0.05)
    printf "\ninteraction, ms per step (goal in brackets)%11s %7s %7s\n", "", "band", "smooth"
    within("wheel step, 5M                        (<= 16 ms)", "BM_wheel_step", 5000000, 16)
    within("wheel step, 50M                       (<= 16 ms)", "BM_wheel_step", 50000000, 16)
    within("pan step, 5M                          (<= 16 ms)", "BM_pan_step", 5000000, 16)
    within("pan step, 50M                         (<= 16 ms)", "BM_pan_step", 50000000, 16)
    within("box zoom, 5M                          (<= 16 ms)", "BM_box_zoom", 5000000, 16)
    within("box zoom, 50M                         (<= 16 ms)", "BM_box_zoom", 50000000, 16)
  }
' "$json" "$small"
