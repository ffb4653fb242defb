#!/usr/bin/env bash
# Load and Save of big chart data files against their peers in one run, as one table:
# figure, peer, ratio, goal, met or not; then Load's growth with the file's size. Usage: files_report.sh BUILD_DIR (a Release build with
# the benchmarks). The files are made in a temporary folder and removed again.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shapes=(1000000x3 100000x30 20x10000)
"$build/bench/make_chart_files" "$work" "${shapes[@]}" 5000000x3 1000000x3csv 20000000x3 \
  20000000x3csv
# Local times in a zone with summer time, and the same instants as numbers.
TZ=Europe/Berlin "$build/bench/make_chart_files" "$work" 1000000x3times 1000000x3seconds

# Runs files_bench with ARGS on the files made here, keeping only the aggregates of its
# repetitions, into $work/NAME.json. Usage: medians_into NAME ARGS...
medians_into() {
  local name=$1
  shift
  VEMOLIN_BENCH_FILES=$work QT_QPA_PLATFORM=offscreen "$build/bench/files_bench" "$@" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/$name.json" --benchmark_out_format=json >/dev/null 2>&1
}

# Wall-clock medians of three, the programs' own benchmarks first, then the Python peers.
medians_into bench \
  --benchmark_filter='-BM_(load_file_progress|load_progress_paired|open_time_csv|open_seconds_csv|follow_frame)|/20000000/' \
  --benchmark_repetitions=3
# Load with and without its progress: a goal of 3 % on a Load of some 25 ms needs many short
# repetitions (a tenth of a second, four or five Loads each), interleaved, so that a load on the
# machine that comes and goes for a second reaches all of them alike; their medians. Nine
# repetitions of half a second moved by twice as much from run to run in the same time.
medians_into progress \
  --benchmark_filter='^BM_load_file(_progress|_reports)?/1000000/3/' \
  --benchmark_repetitions=50 --benchmark_min_time=0.1 --benchmark_enable_random_interleaving=true
# The same three Loads in turn in every iteration want repetitions of many iterations instead: in
# one of a tenth of a second the turns cannot go round, and the first Load of a repetition, always
# the one without progress, has no series to destroy.
medians_into paired \
  --benchmark_filter='^BM_load_progress_paired/1000000/3/' \
  --benchmark_repetitions=12 --benchmark_min_time=1
# The file of 20 lines of 10,000 values beside its one-thread bound: a Load of some 10 ms against
# a bound that moves with the machine as much, in short repetitions interleaved as above.
medians_into wide \
  --benchmark_filter='^BM_load_(file|bound_fast_float|discarding)/20/10000/' \
  --benchmark_repetitions=30 --benchmark_min_time=0.1 --benchmark_enable_random_interleaving=true
# Open of the CSV file beside Load of the same values, interleaved as above.
medians_into open \
  --benchmark_filter='^BM_(load_file|open_csv)/1000000/3/' \
  --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
# Open of local times beside Open of the same instants as numbers, interleaved as above.
TZ=Europe/Berlin medians_into times \
  --benchmark_filter='^BM_open_(time|seconds)_csv/1000000/3/' \
  --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
# The 1.26 GB file: Load and Open against all cores converting the same text and storing nothing,
# on four threads and on all, and Load into no series; interleaved, as the machine's load moves.
medians_into big \
  --benchmark_filter='/20000000/3/([04]/)?real' \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
rm -f "$work/open-20000000x3.csv"
# Following a logger of 100,000 lines a second, in a process of its own for its peak memory.
TZ=Europe/Berlin QT_QPA_PLATFORM=offscreen "$build/bench/files_bench" \
  --benchmark_filter='^BM_follow_frame/' \
  --benchmark_out="$work/follow.json" --benchmark_out_format=json >/dev/null 2>&1
files=()
for shape in "${shapes[@]}"; do files+=("$work/load-$shape.txt"); done
files+=("$work/open-1000000x3.csv")
/usr/bin/python3 "$here/peers.py" --repetitions 3 "${files[@]}" >"$work/peers.txt" \
  || echo "the Python peers failed" >&2

# Many columns of few points: two lines of 1,000,000 one-digit values (4 MB), each column a
# series of two points.
/usr/bin/python3 -c '
import sys
line = "0 " * 1000001 + "\r\n"
open(sys.argv[1], "w", newline="").write(line + line)
' "$work/load-2x1000000.txt"

# Peak resident memory of one Load, each in a process of its own.
for shape in 1000000x3 5000000x3 20000000x3 2x1000000; do
  printf '%s %s\n' "$shape" "$(QT_QPA_PLATFORM=offscreen "$build/bench/load_rss" \
    "$work/load-$shape.txt" 2>/dev/null)" >>"$work/rss.txt"
done
big_size=$(stat -c %s "$work/load-20000000x3.txt")
rm -f "$work/load-20000000x3.txt"
# 1,000,000 line series without points, as a load's holder owns them, on a chart.
printf 'empty 1000000 %s\n' "$(QT_QPA_PLATFORM=offscreen "$build/bench/load_rss" --empty 1000000 \
  2>/dev/null)" >>"$work/rss.txt"
printf 'csv 1000000x3 %s\n' "$(QT_QPA_PLATFORM=offscreen "$build/bench/load_rss" --open \
  "$work/open-1000000x3.csv" 2>/dev/null)" >>"$work/rss.txt"

/usr/bin/python3 - "$work" "$big_size" <<'PY'
import json, os, sys

work = sys.argv[1]
big_size = sys.argv[2]
def medians(file):
    found = {}
    for b in json.load(open(os.path.join(work, file)))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name = b["run_name"].replace("/real_time", "").replace("/manual_time", "")
            found[name] = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
    return found
bench = medians("bench.json")
progress = medians("progress.json")
wide = medians("wide.json")
opened = medians("open.json")
times = medians("times.json")
big = medians("big.json")
follow = next((b for b in json.load(open(os.path.join(work, "follow.json")))["benchmarks"]
               if b["run_name"].startswith("BM_follow_frame/")), {})
peers = {}
for line in open(os.path.join(work, "peers.txt")):
    peer, name, seconds = line.split()
    shape = name.removeprefix("load-").removesuffix(".txt")
    if name.endswith(".csv"):
        shape = "csv " + name.removeprefix("open-").removesuffix(".csv")
    peers[peer, shape] = float(seconds) * 1e3
rss, rss_ms, rss_grown = {}, {}, {}
for line in open(os.path.join(work, "rss.txt")):
    parts = line.split()
    if len(parts) == 5:
        rss[parts[0]] = int(parts[2]) / 1024
        rss_grown[parts[0]] = (int(parts[2]) - int(parts[1])) * 1024
        rss_ms[parts[0]] = float(parts[4])
    elif len(parts) == 6:
        rss[parts[0] + " " + parts[1]] = int(parts[3]) / 1024
        rss_grown[parts[0] + " " + parts[1]] = (int(parts[3]) - int(parts[2])) * 1024

rows = []
def row(figure, value, peer, peer_value, ratio_of, goal, unit="ms"):
    if value is None or peer_value is None:
        rows.append((figure, "-", peer, "-", "-", goal, "not measured"))
        return
    ratio = ratio_of(value, peer_value)
    verdict = "-"
    if goal != "-":
        op, bound = goal.split()
        met = ratio <= float(bound) if op == "<=" else ratio >= float(bound)
        verdict = "met" if met else "NOT met"
    rows.append((figure, f"{value:.1f} {unit}", peer, f"{peer_value:.1f} {unit}",
                 f"{ratio:.2f}", goal, verdict))

for shape in ("1000000x3", "100000x30", "20x10000"):
    lines, columns = shape.split("x")
    measured = wide if shape == "20x10000" else bench
    load = measured.get(f"BM_load_file/{lines}/{columns}")
    row(f"Load {shape}", load, "fast_float bound, 1 thread",
        measured.get(f"BM_load_bound_fast_float/{lines}/{columns}"), lambda a, b: a / b, "<= 1.3")
    row(f"Load {shape}", load, "pandas.read_csv", peers.get(("pandas_read_csv", shape)),
        lambda a, b: b / a, ">= 2.5")
    row(f"Load {shape}", load, "numpy.loadtxt", peers.get(("numpy_loadtxt", shape)),
        lambda a, b: b / a, "-")
# What Load spends beyond the series it fills: Load into a sink that keeps nothing.
row("Load 20x10000 into no series", wide.get("BM_load_discarding/20/10000/0"),
    "fast_float bound, 1 thread", wide.get("BM_load_bound_fast_float/20/10000"),
    lambda a, b: a / b, "-")
# 1.26 GB (medians of 5, interleaved): against every core converting its share of the same text
# with fast_float and storing nothing; on all threads against four; the series' share of a Load.
load_big = big.get("BM_load_file/20000000/3")
bound_big = big.get("BM_load_bound_all_cores/20000000/3")
row("Load 20000000x3", load_big, "all cores converting, storing nothing", bound_big,
    lambda a, b: a / b, "<= 2.5")
row("Load 20000000x3 into no series", big.get("BM_load_discarding/20000000/3/0"),
    "all cores converting, storing nothing", bound_big, lambda a, b: a / b, "-")
discarding = big.get("BM_load_discarding/20000000/3/0")
row("Load 20000000x3, the series' part", None if load_big is None or discarding is None
    else load_big - discarding, "Load 20000000x3", load_big, lambda a, b: a / b, "-")
row("Load 20000000x3 on all threads", big.get("BM_load_threads/20000000/3/0"), "on 4 threads",
    big.get("BM_load_threads/20000000/3/4"), lambda a, b: a / b, "<= 1")
row("Open 20000000x3 CSV", big.get("BM_open_csv/20000000/3"),
    "all cores converting, storing nothing", big.get("BM_open_bound_all_cores/20000000/3"),
    lambda a, b: a / b, "<= 2.5")
row("Open 20000000x3 CSV into no series", big.get("BM_open_discarding/20000000/3"),
    "all cores converting, storing nothing", big.get("BM_open_bound_all_cores/20000000/3"),
    lambda a, b: a / b, "-")
row("Open 20000000x3 CSV on all threads", big.get("BM_open_csv_threads/20000000/3/0"),
    "on 4 threads", big.get("BM_open_csv_threads/20000000/3/4"), lambda a, b: a / b, "<= 1")
# The progress the window gives a Load (medians of 50 short repetitions): as it runs (shown only after 0.3 s, so
# never for this file), and shown from the first report on.
without = progress.get("BM_load_file/1000000/3")
for variant, label in (("1", "with progress"), ("0", "with progress shown at once")):
    row(f"Load 1000000x3 {label}", progress.get(f"BM_load_file_progress/1000000/3/{variant}"),
        "Load without progress", without, lambda a, b: a / b, "<= 1.03")
# The dialog alone, made, shown, drawn and gone again, with the caches warm (medians of 3).
row("Progress dialog alone, shown at once", bench.get("BM_progress_dialog"),
    "Load without progress", without, lambda a, b: a / b, "-")
# The file layer's side of the progress alone: a progress that only counts its reports.
row("Load 1000000x3 with reports counted", progress.get("BM_load_file_reports/1000000/3"),
    "Load without progress", without, lambda a, b: a / b, "<= 1.03")
# The same, the three Loads one after the other in every iteration (medians of 12 of the ratios
# of their sums): steadier on a machine whose load comes and goes.
paired = next((b for b in json.load(open(os.path.join(work, "paired.json")))["benchmarks"]
               if b["run_name"].startswith("BM_load_progress_paired/")
               and b.get("aggregate_name") == "median"), None)
for counter, label in (("at_once_ratio", "with progress shown at once, paired"),
                       ("counted_ratio", "with reports counted, paired")):
    if paired is None:
        row(f"Load 1000000x3 {label}", None, "Load without progress", None, None, "<= 1.03")
        continue
    without_ms = paired["without_ms"]
    row(f"Load 1000000x3 {label}", paired[counter] * without_ms, "Load without progress",
        without_ms, lambda a, b: a / b, "<= 1.03")
# Open of the same values as CSV (medians of 9, interleaved with Load).
row("Open 1000000x3 CSV", opened.get("BM_open_csv/1000000/3"), "Load 1000000x3",
    opened.get("BM_load_file/1000000/3"), lambda a, b: a / b, "<= 1.3")
row("Open 1000000x3 CSV", opened.get("BM_open_csv/1000000/3"), "pandas.read_csv of the CSV",
    peers.get(("pandas_read_csv_default", "csv 1000000x3")), lambda a, b: b / a, "-")
# A follow step of 20,000 appended lines (a fifth of a second at 100,000 lines a second) in a file
# of 1,000,000 lines, against the open of those lines alone.
row("Follow step, 20000 lines on 1000000", bench.get("BM_follow_step/1000000"),
    "Open of the 20000 lines alone", bench.get("BM_open_step_alone"), lambda a, b: a / b, "<= 1.5")
# Open of a first column of local dates and times against Open of the same instants as numbers
# (medians of 9, interleaved).
row("Open 1000000x3 CSV of local times", times.get("BM_open_time_csv/1000000/3"),
    "Open of the same seconds", times.get("BM_open_seconds_csv/1000000/3"), lambda a, b: a / b,
    "<= 1.3")
# Following a logger of 100,000 lines a second: 50 steps of 20,000 lines, each a follow step and
# the lower chart's frame, to 1,020,000 lines of three series.
row("Follow step and frame, mean of 50", follow.get("real_time"), "goal", 16, lambda a, b: a / b,
    "<= 1")
row("Follow step and frame, worst of 50", follow.get("worst_ms"), "goal", 16, lambda a, b: a / b,
    "<= 1")
points = follow.get("points")
row(f"Peak RSS of Follow, {points or 0:.0f} points", follow.get("peak_MB"),
    "16 B a point (X and Y)", None if points is None else points * 16 / 1e6, lambda a, b: a / b,
    "-", "MB")
row("Peak RSS growth a point, all steps", follow.get("B_per_point"), "after half of them",
    follow.get("half_B_per_point"), lambda a, b: a / b, "<= 1.25", "B")
row("Cancel of Load 5000000x3 half-way", bench.get("BM_load_cancel/5000000/3"), "goal", 200,
    lambda a, b: a / b, "<= 1")
for shape, limit in (("1000000x3", 130), ("5000000x3", 450)):
    row(f"Peak RSS of Load {shape}", rss.get(shape), "goal", limit, lambda a, b: a / b, "<= 1",
        "MB")
# The series of one load share one X column: 20,000,000 lines of three columns (1.26 GB) in
# memory that holds X once and Y three times.
row("Peak RSS of Load 20000000x3", rss.get("20000000x3"), "0.65 x the file's size",
    int(big_size) * 0.65 / 2**20, lambda a, b: a / b,
    "<= 1", "MB")
# 1,000,000 series of two points each: the memory and the time of the Load, and what it grew by
# for each series.
row("Peak RSS of Load 2x1000000", rss.get("2x1000000"), "goal", 400, lambda a, b: a / b, "<= 1",
    "MB")
row("Load 2x1000000 (in load_rss)", rss_ms.get("2x1000000"), "goal", 2000, lambda a, b: a / b,
    "<= 1")
grown = rss_grown.get("2x1000000")
row("Growth per series of 2 points", None if grown is None else grown / 1e6, "goal", 400,
    lambda a, b: a / b, "<= 1", "B")
empty = rss_grown.get("empty 1000000")
row("Growth per empty series, of 1000000", None if empty is None else empty / 1e6, "goal", 200,
    lambda a, b: a / b, "<= 1", "B")
row("Peak RSS of Open 1000000x3 CSV", rss.get("csv 1000000x3"), "Load 1000000x3",
    rss.get("1000000x3"), lambda a, b: a / b, "<= 1.1", "MB")
row("Save 3 x 1000000", bench.get("BM_save_file/1000000/3"), "fprintf(\"%.15g \") loop",
    bench.get("BM_save_fprintf/1000000/3"), lambda a, b: b / a, ">= 3")
row("Save 3 x 1000000", bench.get("BM_save_file/1000000/3"), "dd conv=fsync, same size",
    bench.get("BM_save_dd/1000000/3"), lambda a, b: a / b, "<= 1.5")

print("\nFiles: Load and Save against their peers (wall-clock medians of 3; ratio = how many "
      "times the peer's figure, goal on the ratio)")
header = ("figure", "value", "peer", "peer value", "ratio", "goal", "")
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
for r in [header] + rows:
    print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())

# Load's time should grow with the file's size alone, whether it comes from lines or columns.
def load_ms(shape):
    lines, columns = shape.split("x")
    return bench.get(f"BM_load_file/{lines}/{columns}")

def values(shape):
    lines, columns = shape.split("x")
    return int(lines) * (int(columns) + 1)

print("\nLoad growth (wall-clock medians of 3; in brackets the time and the number of values, "
      "each as a multiple of the row's first file)")
for shapes in (("50000x30", "100000x30"), ("10x5000", "10x10000", "20x10000")):
    base = load_ms(shapes[0])
    cells = []
    for shape in shapes:
        t = load_ms(shape)
        if t is None or base is None:
            cells.append(f"{shape} -")
        else:
            cells.append(f"{shape} {t:.1f} ms ({t / base:.2f}x time, "
                         f"{values(shape) / values(shapes[0]):.2f}x values)")
    print("   ".join(cells))
PY
