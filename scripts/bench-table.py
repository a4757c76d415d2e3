#!/usr/bin/env python3
"""Prints the benchmark figures of bench/ as Markdown tables.

Reads Google Benchmark JSON (--benchmark_out=FILE) of rotate_benchmark and
auto_orient_benchmark and prints the rotations against Leptonica and memcpy
measured in the same run, the page turns by each kernel, the quarter turn of
samples, the cost of whole AutoOrient calls, and the targets with the ratios
that decide them. The figure of a benchmark is the median of its repetitions.

Usage:
  scripts/bench-table.py FILE.json...
  scripts/bench-table.py --run BUILD_DIR [--repetitions N] [--min-time SECONDS]
      runs both benchmarks of BUILD_DIR first (a Release build)
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
PAGE = "2480x3508"


def load(paths):
    """Median real time in microseconds of every benchmark, by name."""
    times = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for bench in data.get("benchmarks", []):
            if bench.get("run_type") == "aggregate" or bench.get("error_occurred"):
                continue
            # Options the benchmark was registered with trail its name.
            name = bench.get("run_name", bench["name"]).replace("/manual_time", "")
            times.setdefault(name, []).append(bench["real_time"] * TO_US[bench["time_unit"]])
    return {name: statistics.median(values) for name, values in times.items()}


def fmt_time(us):
    return f"{us / 1000:.2f} ms" if us >= 1000 else f"{us:.2f} us"


def fmt_ratio(ratio):
    return "-" if ratio is None else (f"{ratio:.3f}" if ratio < 0.1 else f"{ratio:.2f}")


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def peer_bits(bits):
    return 32 if bits == 24 else bits


def rotation_rows(t):
    rows = []
    for size in (PAGE, "400x60", "60x400"):
        for bits in (1, 8, 24):
            copy = t.get(f"copy/memcpy/{bits}bit/{size}")
            for rotation in (1, 2, 3):
                ours = t.get(f"rotate/pgorient/{bits}bit/r{rotation}/{size}")
                peer = t.get(f"rotate/leptonica/{peer_bits(bits)}bit/r{rotation}/{size}")
                if ours is None:
                    continue
                rows.append((size, bits, rotation, ours, peer, copy))
    return rows


def print_table(intro, header, align, rows):
    if not rows:
        return
    print(intro + "\n")
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---:" if a == "r" else "---" for a in align) + "|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()


def print_rotations(t):
    rows = [(size, str(bits), str(rotation), fmt_time(ours),
             "-" if peer is None else fmt_time(peer), "-" if copy is None else fmt_time(copy),
             fmt_ratio(ratio(ours, peer)), fmt_ratio(ratio(ours, copy)))
            for size, bits, rotation, ours, peer, copy in rotation_rows(t)]
    print_table("RotateOrientImage beside Leptonica's pixRotateOrth (32 bits beside our 24) and\n"
                "memcpy of the same bytes, one run:",
                ("size", "bits", "rotation", "ours", "Leptonica", "memcpy", "ours / Leptonica",
                 "ours / memcpy"), "lrrrrrrr", rows)


def print_kernels(t):
    rows = []
    for name, us in t.items():
        if name.startswith("kernel/") and name.endswith("/" + PAGE):
            _, kernel, bits, rotation, _ = name.split("/")
            copy = t.get(f"copy/memcpy/{bits}/{PAGE}")
            rows.append((bits[:-3], rotation[1:], kernel, fmt_time(us),
                         fmt_ratio(ratio(us, copy))))
    order = ("portable", "sse2", "ssse3", "avx2")
    rows.sort(key=lambda row: (int(row[0]), row[1], order.index(row[2])))
    print_table("The page turned by each kernel whose code differs (the fastest one the processor\n"
                "runs is the one above):", ("bits", "rotation", "kernel", "time", "/ memcpy"),
                "rrlrr", rows)


def print_turns(t):
    rows = []
    for name, us in t.items():
        if name.startswith("turn/"):
            _, _, bits, size = name.split("/")
            rows.append((size, bits[:-3], fmt_time(us)))
    rows.sort(key=lambda row: (int(row[1]), row[0]))
    print_table("TurnQuarterClockwise of a sample (a fresh bitmap, the turn and the adoption):",
                ("sample", "bits", "time"), "lrr", rows)


def print_pages(t):
    rows = []
    for name, us in sorted(t.items()):
        if name.startswith("page/"):
            _, _, kind, page = name.split("/")
            rows.append((kind, page, fmt_time(us)))
    print_table("Whole AutoOrient calls on generated A4 pages at 300 dpi; the recognizer answers at\n"
                "once (decisive: a clear best position; silent: no characters, so all 15 "
                "attempts):", ("recognizer", "page", "time per page"), "llr", rows)


def worst(values):
    values = [v for v in values if v is not None]
    return max(values) if values else None


def print_targets(t):
    def quarter(bits, against):
        return worst(ratio(t.get(f"rotate/pgorient/{bits}bit/r{r}/{PAGE}"), against(bits, r))
                     for r in (1, 3))

    def peer(bits, r):
        return t.get(f"rotate/leptonica/{bits}bit/r{r}/{PAGE}")

    def copy(bits, _r):
        return t.get(f"copy/memcpy/{bits}bit/{PAGE}")

    page = worst(us for name, us in t.items() if name.startswith("page/AutoOrient/decisive/"))
    half = t.get(f"rotate/pgorient/1bit/r2/{PAGE}")
    targets = [
        ("1-bit quarter turn of a page, ours / Leptonica", quarter(1, peer), 0.1),
        ("1-bit quarter turn of a page, ours / memcpy", quarter(1, copy), 10.0),
        ("1-bit half turn of a page, ours / Leptonica", ratio(half, peer(1, 2)), 1.0),
        ("1-bit half turn of a page, ours / memcpy", ratio(half, copy(1, 2)), 3.0),
        ("8-bit quarter turn of a page, ours / Leptonica", quarter(8, peer), 0.25),
        ("24-bit quarter turn of a page, ours / memcpy", quarter(24, copy), 4.0),
    ]
    rows = [(what, fmt_ratio(limit), fmt_ratio(measured),
             "-" if measured is None else ("yes" if measured <= limit else "no"))
            for what, measured, limit in targets]
    if page is not None:
        rows.append(("AutoOrient per page, decisive recognizer, slowest page", "2.00 ms",
                     fmt_time(page), "yes" if page < 2000 else "no"))
    print_table("Targets (quarter turns: the slower of rotations 1 and 3):",
                ("target", "limit", "measured", "met"), "lrrl", rows)


def run(build_dir, repetitions, min_time, out_dir):
    paths = []
    for program in ("rotate_benchmark", "auto_orient_benchmark"):
        exe = os.path.join(build_dir, "bench", program)
        if not os.access(exe, os.X_OK):
            sys.exit(f"bench-table: {exe} is missing; build the target {program} first.")
        path = os.path.join(out_dir, program + ".json")
        subprocess.run([exe, f"--benchmark_out={path}", "--benchmark_out_format=json",
                        f"--benchmark_repetitions={repetitions}",
                        "--benchmark_enable_random_interleaving=true",
                        f"--benchmark_min_time={min_time}"],
                       check=True, stdout=subprocess.DEVNULL)
        paths.append(path)
    return paths


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*", help="Google Benchmark JSON files")
    parser.add_argument("--run", metavar="BUILD_DIR", help="run the benchmarks of BUILD_DIR first")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", default="0.2", help="seconds per benchmark and repetition")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as out_dir:
        paths = list(args.files)
        if args.run:
            paths += run(args.run, args.repetitions, args.min_time, out_dir)
        if not paths:
            parser.error("give JSON files or --run BUILD_DIR")
        times = load(paths)
    if not times:
        sys.exit("bench-table: no benchmark figures in the input.")
    print_rotations(times)
    print_kernels(times)
    print_turns(times)
    print_pages(times)
    print_targets(times)


if __name__ == "__main__":
    main()
