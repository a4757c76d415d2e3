"""Running LuaLaTeX on a document and pdftoppm on its PDF: pages as PIL
images at a resolution; and the one-off warming of the engine's font caches."""

import glob
import os
import subprocess

from PIL import Image

TEX_TIMEOUT = 240


class RenderError(RuntimeError):
    pass


def run_lualatex(source, folder, name="page"):
    """Writes source to folder/name.tex and typesets it; returns the PDF's path."""
    os.makedirs(folder, exist_ok=True)
    tex = os.path.join(folder, name + ".tex")
    with open(tex, "w", encoding="utf-8") as f:
        f.write(source)
    done = subprocess.run(
        ["lualatex", "-interaction=batchmode", "-halt-on-error", name + ".tex"],
        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        timeout=TEX_TIMEOUT, check=False)
    pdf = os.path.join(folder, name + ".pdf")
    if done.returncode != 0 or not os.path.exists(pdf):
        error = ""
        log = os.path.join(folder, name + ".log")
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                error = next((l.strip() for l in f if l.startswith("!")), "")
        raise RenderError(f"LuaLaTeX failed on {tex}: {error or 'see its log'}")
    return pdf


def rasterize(pdf, dpi, first=1, last=1, colour=False, stretch=1):
    """Pages first to last of pdf (those that exist) as gray or RGB images;
    stretch times as many pixels across as down."""
    stem = os.path.splitext(pdf)[0] + f"-r{dpi}"
    mode = [] if colour else ["-gray"]
    subprocess.run(["pdftoppm", "-rx", str(dpi * stretch), "-ry", str(dpi), "-f", str(first),
                    "-l", str(last), *mode,
                    "-png", pdf, stem], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    pages = []
    for path in sorted(glob.glob(stem + "-*.png")):
        with Image.open(path) as image:
            pages.append(image.convert("RGB" if colour else "L"))
        os.remove(path)
    return pages


def warm_source(families):
    """A small document that loads every family of one font file, so the
    engine writes the font's cache before pages are set in parallel."""
    lines = ["\\documentclass{ltjarticle}", "\\usepackage{luatexja-fontspec}", "\\begin{document}"]
    for family in families:
        lines.append(f"{{\\jfontspec{{{family}}}\\fontspec{{{family}}}漢字かな 汉字 漢字 Latin 12}}\\par")
    lines.append("\\end{document}")
    return "\n".join(lines) + "\n"
