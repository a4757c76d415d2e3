#!/usr/bin/python3
"""Writes a corpus of Chinese, Japanese and Korean page images typeset by
LuaLaTeX from Debian's documentation, in every slice and all four turns,
with its manifest. The same seed gives the same corpus."""

import argparse
import multiprocessing
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
# pylint: disable=wrong-import-position
import fonts
import page_maker
import tex_render
from manifest import write_manifest
from slices import BY_NAME, SLICES

ATTEMPTS = 3


def arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("out", help="folder to write into (new or empty)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the corpus (default 1)")
    parser.add_argument("--per-slice", type=int, default=26,
                        help="upright pages per slice, each written in four turns (default 26)")
    parser.add_argument("--slices", default="", help="only these slices, comma-separated")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count(),
                        help="pages made at once (default: the number of cores)")
    args = parser.parse_args()
    names = [n for n in args.slices.split(",") if n]
    unknown = [n for n in names if n not in BY_NAME]
    if unknown:
        parser.error(f"no slice {', '.join(unknown)}; the slices are {', '.join(BY_NAME)}")
    if args.per_slice < 1 or args.jobs < 1:
        parser.error("--per-slice and -j take a positive number")
    args.chosen = [BY_NAME[n] for n in names] if names else SLICES
    return args


def font_groups():
    """Families by font file: a family's name less its language tag."""
    groups = {}
    for choices in fonts.CJK_FONTS.values():
        for body, heading, _ in choices:
            for family in (body, heading):
                stem = family.rsplit(" ", 1)[0] if family.split()[-1] in ("JP", "SC", "TC", "KR", "CN", "TW") else family
                groups.setdefault(stem, set()).add(family)
    return [sorted(g) for _, g in sorted(groups.items())]


def warm(task):
    families, folder = task
    tex_render.run_lualatex(tex_render.warm_source(families), folder)
    return families


def make(job):
    """The page, or after a failed typesetting the page of a next attempt."""
    error = None
    for attempt in range(ATTEMPTS):
        try:
            return page_maker.make_page(job, attempt)
        except tex_render.RenderError as e:
            error = e
    raise error


def make_pages(args, work):
    """Warms the font caches, then makes every page; returns the manifest
    rows and the pages."""
    with multiprocessing.Pool(args.jobs) as pool:
        groups = font_groups()
        list(pool.imap_unordered(warm, [(g, os.path.join(work, f"warm{i}")) for i, g in enumerate(groups)]))
        jobs = [page_maker.PageJob(s, args.seed, n, args.out, work)
                for s in args.chosen for n in range(args.per_slice)]
        rows, done = [], 0
        for page_rows in pool.imap_unordered(make, jobs):
            rows += page_rows
            done += 1
            print(f"\rmake_real_corpus: {done}/{len(jobs)} pages", end="", file=sys.stderr, flush=True)
        print(file=sys.stderr)
    return rows, jobs


def main():
    args = arguments()
    start = time.monotonic()
    if os.path.isdir(args.out) and os.listdir(args.out):
        sys.exit(f"make_real_corpus: {args.out} is not empty; give a new or empty folder.")
    missing = page_maker.library().missing()
    if missing:
        sys.exit(f"make_real_corpus: no text sources for {', '.join(missing)}; install the corpus packages.")
    os.makedirs(args.out, exist_ok=True)
    work = os.path.join(args.out, ".work")
    try:
        rows, jobs = make_pages(args, work)
    except tex_render.RenderError as error:
        sys.exit(f"make_real_corpus: {error} (the work folder {work} is kept)")
    order = {s.name: i for i, s in enumerate(SLICES)}
    rows.sort(key=lambda r: (order[r["slice"]], r["file"]))
    write_manifest(os.path.join(args.out, "manifest.tsv"), rows)
    shutil.rmtree(work, ignore_errors=True)
    print(f"make_real_corpus: {len(rows)} files of {len(jobs)} pages in {len(args.chosen)} slices "
          f"(seed {args.seed}) written to {args.out} in {time.monotonic() - start:.0f} s")


if __name__ == "__main__":
    main()
