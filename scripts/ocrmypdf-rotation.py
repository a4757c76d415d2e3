#!/usr/bin/env python3
"""OCRmyPDF's --rotate-pages with the pgorient plugin against its built-in
orientation (Tesseract's), on one scanned PDF of turned corpus pages.

Makes the PDF from a corpus that holds every page in all four turns (as
make_corpus and tools/corpus/make-real-corpus.sh write them): page i of it
is the i-th upright page turned so that it needs 1 + i % 3 clockwise quarter
turns. Runs OCRmyPDF both ways with the same jobs and environment, and
judges each output page against the upright original by its look alone:
the turn of the original whose small picture is nearest the rendered page
is the one it came out in. Prints the pages that came out upright, left as
they were and turned wrong, and the wall time, as Markdown.

Usage:
  scripts/ocrmypdf-rotation.py CORPUS_DIR WORK_DIR --build BUILD_DIR [--jobs N]
      [--languages chi_sim+chi_tra+jpn]
"""

import argparse
import csv
import os
import subprocess
import sys
import time
from pathlib import Path

import img2pdf
import numpy as np
from PIL import Image

THUMB = 96  # pixels across a page's small picture


def turned_pages(corpus):
    """(file, its code, its upright original) of each page of the PDF."""
    with open(corpus / "manifest.tsv", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    upright = sorted(row["file"] for row in rows if row["code"] == "0")
    pages = []
    for i, name in enumerate(upright):
        code = 1 + i % 3
        pages.append((corpus / name.replace("-code0.", f"-code{code}."), code, corpus / name))
    return pages


def thumbnail(image, size):
    return np.asarray(image.convert("L").resize(size, Image.BILINEAR), dtype=np.float32)


def code_seen(rendered, original):
    """The code the rendered page looks like it needs: the clockwise quarter
    turns that bring it back to the original it looks most like."""
    page = Image.open(rendered)
    size = (THUMB, max(1, round(THUMB * page.height / page.width)))
    seen = thumbnail(page, size)
    source = Image.open(original)
    distances = []
    for code in range(4):
        # PIL turns counterclockwise: a page needing code turns shows so.
        candidate = source.rotate(90 * code, expand=True)
        if (candidate.width > candidate.height) != (page.width > page.height):
            distances.append(float("inf"))
            continue
        distances.append(float(np.abs(thumbnail(candidate, size) - seen).mean()))
    return int(np.argmin(distances))


def run(pdf, out, plugin, args, env):
    command = ["ocrmypdf", "--rotate-pages", "-l", args.languages, "-j", str(args.jobs)]
    if plugin:
        command += ["--plugin", "pgorient.ocrmypdf_plugin"]
    start = time.monotonic()
    subprocess.run(command + [str(pdf), str(out)], check=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("corpus", type=Path)
    parser.add_argument("work", type=Path)
    parser.add_argument("--build", type=Path, required=True, help="build tree with python/")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--languages", default="chi_sim+chi_tra+jpn")
    args = parser.parse_args()

    args.work.mkdir(parents=True, exist_ok=True)
    pages = turned_pages(args.corpus)
    pdf = args.work / "turned.pdf"
    pdf.write_bytes(img2pdf.convert([str(turned) for turned, _, _ in pages]))
    # The same for both: the plugin's package on the path, single-threaded
    # Tesseracts (their OpenMP threads spin while waiting for a processor).
    env = dict(os.environ, OMP_THREAD_LIMIT="1",
               PYTHONPATH=str((args.build / "python").resolve()))

    print(f"{len(pages)} turned pages, OCRmyPDF -j {args.jobs} -l {args.languages}\n")
    print("| orientation | upright | left as it was | turned wrong | wall time s |")
    print("|---|--:|--:|--:|--:|")
    for name, plugin in (("OCRmyPDF built-in (Tesseract)", False), ("pgorient plugin", True)):
        out = args.work / ("plugin.pdf" if plugin else "builtin.pdf")
        seconds = run(pdf, out, plugin, args, env)
        stem = args.work / out.stem
        subprocess.run(["pdftoppm", "-r", "30", "-gray", str(out), str(stem)], check=True)
        rendered = sorted(args.work.glob(f"{out.stem}-*.pgm"))
        seen = [code_seen(page, original) for page, (_, _, original) in zip(rendered, pages)]
        upright = seen.count(0)
        left = sum(code == given for code, (_, given, _) in zip(seen, pages))
        wrong = len(pages) - upright - left
        print(f"| {name} | {upright} | {left} | {wrong} | {seconds:.1f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
