#!/usr/bin/python3
"""Times the Python peers of Load on chart data files: numpy.loadtxt and pandas.read_csv; and of
Open on CSV files (a name ending in .csv): pandas.read_csv as it reads a CSV by default.

Usage: peers.py [--repetitions N] FILE...
Prints one line per peer and file: "<peer> <file name> <median seconds>".
"""
import argparse
import os
import statistics
import time

import numpy
import pandas


def numpy_loadtxt(path):
    return numpy.loadtxt(path)


def pandas_read_csv(path):
    return pandas.read_csv(path, sep=" ", engine="c", header=None)


def pandas_read_csv_default(path):
    return pandas.read_csv(path)


def median_seconds(peer, path, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        peer(path)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    for path in args.files:
        csv = path.endswith(".csv")
        for peer in (pandas_read_csv_default,) if csv else (numpy_loadtxt, pandas_read_csv):
            seconds = median_seconds(peer, path, args.repetitions)
            print(f"{peer.__name__} {os.path.basename(path)} {seconds:.4f}", flush=True)


if __name__ == "__main__":
    main()
