"""The Detector: the tool's answers on files, every kind of image array and
PIL image, the tool's sentences as exceptions, threads and processes."""

import os
import subprocess
import sys
import threading
import time
from concurrent.futures import ProcessPoolExecutor

import img2pdf
import numpy as np
import pytest
from PIL import Image

import pgorient
from conftest import run_tool, sample, samples, tool_json

TIMES = ("ms", "layout_ms")


def fields(result):
    return {key: value for key, value in vars(result).items() if key not in TIMES}


def tool_fields(line):
    return {key: value for key, value in line.items() if key not in TIMES + ("file", "page")}


def test_files_get_the_tools_answers(detector, tmp_path):
    book = tmp_path / "book.pdf"
    book.write_bytes(img2pdf.convert([str(path) for path, _ in samples()[:3]]))
    paths = [path for path, _ in samples()]
    lines = tool_json(*paths, book)
    for path, code in samples():
        result = detector.detect(path)
        assert (result.decided, result.orientation) == (True, code), path
        assert fields(result) == tool_fields(lines.pop(0)), path
    pages = detector.detect_pages(book)
    assert [fields(page) for page in pages] == [tool_fields(line) for line in lines]
    assert fields(detector.detect(str(book))) == fields(pages[0])


def bits():
    """The page that needs one clockwise quarter turn, True white."""
    return np.asarray(Image.open(sample("zh-horizontal-code1.png")))


def gray():
    return np.where(bits(), 255, 0).astype(np.uint8)


def clear_paper():
    """RGBA whose paper is transparent black: read without its alpha it is
    a black page."""
    page = np.zeros(bits().shape + (4,), np.uint8)
    page[..., 3] = np.where(bits(), 0, 255)
    return page


ARRAYS = {
    "bool": (bits, 1),
    "gray": (gray, 1),
    "gray x 1": (lambda: gray()[..., None], 1),
    "RGB": (lambda: np.repeat(gray()[..., None], 3, axis=2), 1),
    "RGBA, clear paper": (clear_paper, 1),
    "a view numpy turned back a quarter": (lambda: np.rot90(bits()), 2),
}


@pytest.mark.parametrize("kind", ARRAYS)
def test_every_kind_of_image_array(detector, kind):
    make, code = ARRAYS[kind]
    result = detector.detect(make(), dpi=300)
    assert (result.decided, result.orientation) == (True, code)
    assert (result.dpi, result.dpi_source) == (300, "option")


def pil_page(mode):
    page = Image.open(sample("zh-horizontal-code1.png"))
    if mode == "LA":  # transparent paper
        ink = page.convert("L").point(lambda value: 255 - value)
        page = Image.merge("LA", (Image.new("L", page.size, 0), ink))
    elif mode == "I;16":
        page = Image.fromarray(np.where(np.asarray(page), 65535, 0).astype(np.uint16))
    elif mode != "1":
        page = page.convert(mode)
    page.info["dpi"] = (299.9994, 299.9994)
    return page


@pytest.mark.parametrize("mode", ["1", "L", "P", "LA", "I;16"])
def test_pil_images_with_their_resolution(detector, mode):
    result = detector.detect(pil_page(mode))
    assert (result.decided, result.orientation) == (True, 1)
    assert (result.dpi, result.dpi_source) == (300, "file")


def test_errors_are_the_tools_sentences(tmp_path):
    (tmp_path / "notes.txt").write_text("hello")
    (tmp_path / "cut.png").write_bytes(sample("zh-horizontal-code1.png").read_bytes()[:3000])
    page = sample("zh-horizontal-code1.png")
    no_data = tmp_path / "tessdata"
    no_data.mkdir()
    cases = [
        ([tmp_path / "notes.txt"], {}, pgorient.InputError),
        ([tmp_path / "missing.png"], {}, pgorient.InputError),
        ([tmp_path / "cut.png"], {}, pgorient.InputError),
        (["--tessdata", no_data, "--lang", "kor", page], {"tessdata": str(no_data), "lang": "kor"},
         pgorient.Error),
    ]
    for arguments, settings, error in cases:
        status, _, err = run_tool("detect", *arguments)
        assert status == 2 and err.startswith("pgorient: "), err
        detector = pgorient.Detector(**{k: v for k, v in settings.items() if k != "lang"})
        with pytest.raises(error) as raised:
            detector.detect(arguments[-1], lang=settings.get("lang", "auto"))
        assert str(raised.value) == err.splitlines()[0][len("pgorient: "):]
    assert issubclass(pgorient.InputError, ValueError)
    assert "tesseract-ocr-kor" in err
    # A name is bytes: one that is not UTF-8 comes back as os.fsdecode gives it.
    odd = os.fsencode(tmp_path) + b"/notes-\xff.txt"
    with open(odd, "wb") as f:
        f.write(b"hello")
    with pytest.raises(pgorient.InputError) as raised:
        pgorient.Detector().detect(odd)
    assert str(raised.value).startswith(os.fsdecode(odd) + " is not an image pgorient reads")


@pytest.mark.parametrize(
    "image, settings, error, says",
    [
        (np.zeros((4, 4)), {}, pgorient.InputError, "not float64 of shape (4, 4)."),
        (np.zeros(9, bool), {}, pgorient.InputError, "not bool of shape (9,)."),
        (np.zeros((4, 4, 2), np.uint8), {}, pgorient.InputError, "not uint8 of shape (4, 4, 2)."),
        (np.zeros((4, 4, 3), bool), {}, pgorient.InputError, "not bool of shape (4, 4, 3)."),
        (np.zeros((0, 5), np.uint8), {}, pgorient.InputError, "is empty: uint8 of shape (0, 5)."),
        ([[0, 255]], {}, pgorient.InputError, "or a file's path, not list."),
        (np.zeros((40, 40), np.uint8), {"max_pixels": 1599}, pgorient.InputError,
         "The image is 40 x 40 pixels, more than the 1599 pgorient reads"),
        (np.zeros((4, 4), np.uint8), {"lang": "eng"}, ValueError,
         "The language must be chi_sim, chi_tra, jpn, kor, auto or auto:LANG,LANG..., not eng."),
        (np.zeros((4, 4), np.uint8), {"dpi": 0}, ValueError,
         "The resolution must be from 50 to 4800 dpi, not 0."),
        (np.zeros((4, 4), np.uint8), {"threshold_set": "third"}, ValueError,
         "The threshold set must be first or second, not third."),
    ],
)
def test_refused_images_and_settings(image, settings, error, says):
    made = {key: settings[key] for key in ("max_pixels", "threshold_set") if key in settings}
    asked = {key: settings[key] for key in ("lang", "dpi") if key in settings}
    with pytest.raises(error) as raised:
        pgorient.Detector(**made).detect(image, **asked)
    assert says in str(raised.value)
    assert error is ValueError or isinstance(raised.value, ValueError)


def test_a_shared_detector_answers_each_thread(detector):
    pages = samples()[:3]
    answers = [None] * len(pages)

    def detect(i):
        answers[i] = detector.detect(pages[i][0]).orientation

    threads = [threading.Thread(target=detect, args=(i,)) for i in range(len(pages))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert answers == [code for _, code in pages]


def test_other_threads_go_on_while_a_page_is_detected(detector):
    # Holding the GIL, the detection would let this thread run only at its
    # very start and after its end, never in its middle third.
    page = sample("zh-vertical-code2.png")
    detector.detect(page)  # the models are loaded (without the GIL) before
    span = {}

    def detect():
        span["start"] = time.monotonic()
        detector.detect(page)
        span["end"] = time.monotonic()

    worker = threading.Thread(target=detect)
    worker.start()
    ticks = []
    while worker.is_alive():
        ticks.append(time.monotonic())
        time.sleep(0.001)
    worker.join()
    third = (span["end"] - span["start"]) / 3
    assert any(span["start"] + third < tick < span["end"] - third for tick in ticks)


@pytest.mark.parametrize("given", [None, "2"])
def test_tesseract_runs_single_threaded_unless_the_user_says(given):
    env = dict(os.environ)
    env.pop("OMP_THREAD_LIMIT", None)
    if given:
        env["OMP_THREAD_LIMIT"] = given
    # Pillow first: it loads the OpenMP runtime before pgorient can.
    script = (
        "import os, PIL.Image, pgorient\n"
        f"pgorient.Detector().detect({str(sample('zh-horizontal-code1.png'))!r})\n"
        "print(len(os.listdir('/proc/self/task')), os.environ.get('OMP_THREAD_LIMIT'))\n"
    )
    out = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True)
    assert out.returncode == 0, out.stderr
    threads, limit = out.stdout.split()
    assert limit == str(given)  # the environment as the user left it
    expected = 1 if given is None else min(int(given), len(os.sched_getaffinity(0)))
    assert int(threads) == expected


# The README's process pool: each worker loads its own models once.
_worker_detector = None


def _start_worker():
    global _worker_detector
    _worker_detector = pgorient.Detector()


def _orient(path):
    return _worker_detector.detect(path)


def test_pages_in_parallel_in_a_process_pool():
    pages = samples()[:4]
    with ProcessPoolExecutor(2, initializer=_start_worker) as pool:
        results = list(pool.map(_orient, [path for path, _ in pages]))
    assert [(r.decided, r.orientation) for r in results] == [(True, code) for _, code in pages]
