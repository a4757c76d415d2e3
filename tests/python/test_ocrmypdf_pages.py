"""OCRmyPDF with the plugin on a scanned PDF of turned pages: each comes out
upright, a blank page is left as it was, and Tesseract's text is there."""

import os
import re
import subprocess

import img2pdf
import numpy as np
from PIL import Image

import pgorient
from conftest import child_env, require_program, sample, tool_json

CJK = re.compile(r"[\u3040-\u30ff\u4e00-\u9fff]")


def test_every_page_comes_out_upright(tmp_path):
    require_program("ocrmypdf", "ocrmypdf")
    require_program("pdftoppm", "poppler-utils")
    turned = np.asarray(Image.open(sample("zh-vertical-code2.png")))
    Image.fromarray(pgorient.rotate(turned, 2)).save(tmp_path / "upright.png", dpi=(300, 300))
    Image.new("1", (1240, 1748), 1).save(tmp_path / "blank.png", dpi=(300, 300))
    pages = [sample("zh-horizontal-code1.png"), sample("ja-horizontal-code2.tif"),
             sample("zh-vertical-code3.png"), tmp_path / "upright.png", tmp_path / "blank.png"]
    scan = tmp_path / "scan.pdf"
    scan.write_bytes(img2pdf.convert([str(page) for page in pages]))

    fixed = tmp_path / "fixed.pdf"
    # OCRmyPDF's Python loads the extension, so it keeps this Python's
    # environment. One OCRmyPDF job a processor it may use and single-threaded
    # Tesseracts: OCRmyPDF counts every processor of the machine, and
    # Tesseract's OpenMP threads spin while they wait for one.
    jobs = str(len(os.sched_getaffinity(0)))
    done = subprocess.run(
        ["ocrmypdf", "--plugin", "pgorient.ocrmypdf_plugin", "--rotate-pages", "-l",
         "chi_sim+jpn", "-j", jobs, scan, fixed],
        capture_output=True, text=True, env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    assert done.returncode == 0, done.stderr
    # pgorient's answers, not Tesseract's: its confidences are 15 and 0.
    assert done.stderr.count("confidence 15.00") == 4, done.stderr
    assert done.stderr.count("confidence 0.00") == 1, done.stderr

    subprocess.run(["pdftoppm", "-r", "150", "-png", fixed, tmp_path / "page"], check=True,
                   env=child_env())
    rendered = sorted(tmp_path.glob("page-*.png"))
    assert len(rendered) == len(pages)
    lines = tool_json(*rendered)
    assert [(line["decided"], line["orientation"]) for line in lines[:4]] == [(True, 0)] * 4
    assert not lines[4]["decided"]
    blank = Image.open(rendered[4])
    assert blank.width < blank.height  # as it was given
    text = subprocess.run(["pdftotext", fixed, "-"], capture_output=True, text=True, check=True,
                          env=child_env()).stdout
    assert len(CJK.findall(text)) > 200
