"""One page of a slice, from the seed to its four files: design, content,
typesetting, rasterizing, what printing, scanning, a screen or a camera
does to it, and the manifest rows. The same seed, slice and number always
give the same page."""

import os
import random
import shutil
from dataclasses import dataclass, replace

import numpy as np
from PIL import Image, ImageFilter

import content
import degrade
import page_files
import screen
import tex_render
from design import choose_design
from tex_document import document

_library = None


def library():
    """The text sources, read once in each worker process."""
    global _library
    if _library is None:
        from text_sources import Library
        _library = Library()
    return _library


@dataclass
class PageJob:
    slice: object
    seed: int
    number: int
    out: str
    work: str


def weighted(rng, weights):
    keys = sorted(weights)
    return rng.choices(keys, weights=[weights[k] for k in keys])[0]


def typeset(design, blocks, folder):
    return tex_render.run_lualatex(document(design, blocks), folder)


def spread(pages, rng, vertical):
    """Two facing pages side by side, a shadow in the gutter; vertical
    books open from the right, so their first page is on the right."""
    left, right = (pages[1], pages[0]) if vertical else (pages[0], pages[1])
    w, h = left.size
    out = Image.new("L", (2 * w, h), 255)
    out.paste(left, (0, 0))
    out.paste(right, (w, 0))
    values = degrade.array(out)
    x = np.abs(np.arange(2 * w, dtype=np.float32) - w) / (w * rng.uniform(0.05, 0.12))
    values *= (1 - rng.uniform(0.25, 0.6) * np.exp(-x ** 2))[None, :]
    return degrade.to_image(values)


def screen_page(rng, lang, vertical, dpi, folder):
    paper = (rng.randrange(150, 230), rng.randrange(110, 180))
    design = choose_design(rng, lang, vertical, paper=paper, columns=1,
                           body=rng.choice([9, 10, 10, 11, 12]))
    design.margins_mm = tuple(rng.randrange(6, 14) for _ in range(4))
    design.page_style = "empty"
    dark = rng.random() < 0.15
    design.page_color = rng.choice(["1E1E1E", "2B2B2B"]) if dark else rng.choice(
        ["FFFFFF", "FFFFFF", "FAFAF5", "F4ECD8", "F7F7F7"])
    design.text_color = rng.choice(["D4D4D4", "E8E8E8"]) if dark else rng.choice(["000000", "222222", "333333"])
    design.head_color = rng.choice(["", "1A5FB4", "A51D2D", "26A269"])
    blocks = content.running_text(library(), rng, design)
    pdf = typeset(design, blocks, folder)
    if rng.random() < 0.4 and not dark:
        wide = tex_render.rasterize(pdf, dpi, stretch=3)[0]
        page = screen.subpixel(wide)
    else:
        page = tex_render.rasterize(pdf, dpi, colour=True)[0]
    return screen.window(page, rng, lang, design.running_head or "Document", page.size), design


def make_page(job, attempt=0):
    """Writes the page's four files; returns its manifest rows. A later
    attempt is another page, made when the first could not be typeset."""
    s = job.slice
    rng = random.Random(f"{job.seed}/{s.name}/{job.number}/{attempt}")
    np_rng = np.random.default_rng(rng.getrandbits(64))
    lang = weighted(rng, s.langs)
    vertical = rng.random() < s.vertical
    dpi = rng.choice(s.dpi)
    folder = os.path.join(job.work, f"{s.name}-{job.number:03d}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)

    if s.content == "screen":
        image, design = screen_page(rng, lang, vertical, dpi, folder)
    else:
        paper = rng.choice(["A5", "B6"]) if s.content == "spread" else None
        # Running text takes the design's own choice; mixed pages mostly have
        # two columns, the other kinds one.
        columns = None if s.content in ("text", "spread") else 1
        if s.content == "mixed":
            columns = 2 if rng.random() < 0.85 else 1
        design = choose_design(rng, lang, vertical, paper=paper, columns=columns)
        if s.ruby and lang == "jpn":
            design = replace(design, ruby=rng.uniform(0.15, 0.4),
                                         ruby_seed=rng.getrandbits(32))
        if s.content == "table":
            blocks = content.table_page(library(), rng, design)
        elif s.content == "mixed":
            blocks = content.mixed_page(library(), rng, design, folder)
        elif s.content == "sparse":
            blocks = content.sparse_page(library(), rng, design)
        else:
            blocks = content.running_text(library(), rng, design, 2.2 if s.content == "spread" else 1)
        pdf = typeset(design, blocks, folder)
        render_dpi = rng.choice([200, 250, 300]) if s.finish == "photo" else dpi
        pages = tex_render.rasterize(pdf, render_dpi, 1, 2 if s.content == "spread" else 1)
        if s.content == "spread":
            if len(pages) < 2:
                pages.append(Image.new("L", pages[0].size, 255))
            image = spread(pages, np_rng, vertical)
        else:
            image = pages[0]
        if s.finish == "light":
            image = degrade.light_print(image, np_rng, dpi)
        elif s.finish == "noisy":
            image = degrade.scan(image, np_rng, dpi)
        elif s.finish == "book":
            image = degrade.book_scan(image, np_rng, dpi)
        elif s.finish == "fax":
            image = degrade.fax(image, np_rng, dpi)
        elif s.finish == "photo":
            image, scale = degrade.photograph(image, np_rng, dpi / render_dpi)
            dpi = int(round(render_dpi * scale))

    kind = rng.choice(s.images)
    if kind == "bilevel":
        threshold = rng.randrange(185, 225) if s.finish == "light" else rng.randrange(110, 180)
        image = degrade.binarize(image, threshold)
    elif kind == "gray" and image.mode != "L":
        image = image.convert("L")
    if s.finish == "clean" and kind == "gray" and rng.random() < 0.3:
        image = image.filter(ImageFilter.GaussianBlur(0.6))  # a soft scan of the print
    fmt = rng.choice(s.formats)
    stored = page_files.stored_resolution(s.stored, dpi, rng)
    written = page_files.write_turns(image, job.out, f"{s.name}-{job.number:03d}", fmt, stored,
                                     quality=rng.randrange(55, 92))
    shutil.rmtree(folder, ignore_errors=True)
    font = design.cjk_font
    def stored_in(code):  # for a fax, across the file as turned
        if not isinstance(stored, tuple):
            return stored
        return stored[code % 2]
    return [dict(file=name, code=code, slice=s.name, dpi=dpi, lang=lang,
                 layout="vertical" if vertical else "horizontal", font=font,
                 stored_dpi=stored_in(code))
            for name, code in written]
