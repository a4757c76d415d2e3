"""pgorient: which way up a scanned Chinese, Japanese or Korean page is.

A Detector reads numpy arrays, PIL images and image files (PNG, TIFF, PDF,
PBM/PGM/PPM, JPEG, WebP) exactly as ``pgorient detect`` does and answers
with a Result; ``orientation`` is the number of clockwise quarter turns that
bring the page upright, and ``rotate(image, result.orientation)`` makes them.
"""

import os
import threading
from dataclasses import dataclass
from typing import List, Optional

import numpy as np

from . import _pgorient

Error = _pgorient.Error
InputError = _pgorient.InputError
LANGUAGES = _pgorient.LANGUAGES  # the languages pgorient reads, each with its _vert model

__all__ = ["Detector", "Result", "rotate", "Error", "InputError", "LANGUAGES"]


@dataclass(frozen=True)
class Result:
    """One page's answer, with the fields of ``pgorient detect --json``."""

    orientation: int  # clockwise quarter turns that bring the page upright, 0 to 3
    degrees: int  # 90 x orientation
    status: int  # the library's status
    decided: bool  # False: orientation is 0 and means nothing
    decided_by: Optional[str]  # the host's try that decided, None when undecided
    votes: int  # samples and lines the library read in four turns
    ms: float  # the detection's wall time, reading and thresholding not counted
    language: Optional[str]  # the page's language once settled
    dpi: int  # the resolution the page was read at
    dpi_source: str  # file, estimated, assumed or option
    layout_ms: float  # Tesseract's layout analysis, part of ms
    readings: int  # images Tesseract read
    budget_spent: bool  # the reading budget ended the tries


class Detector:
    """Loads each language choice's models once and detects pages with them.

    One Detector may be shared by threads: they take turns, and the GIL is
    released while a page is detected, so other Python threads go on. The
    library detects one page at a time in a process, so pages in parallel
    need processes, each with its own Detector.
    """

    def __init__(
        self,
        *,
        tessdata: Optional[str] = None,
        threshold_set: str = "second",
        budget: int = _pgorient.DEFAULT_BUDGET,
        max_pixels: int = _pgorient.DEFAULT_MAX_PIXELS,
    ):
        self._settings = (
            os.fsencode(tessdata if tessdata is not None else _pgorient.DEFAULT_TESSDATA),
            threshold_set,
            budget,
            max_pixels,
        )
        self._engines = {}
        self._loading = threading.Lock()

    def _engine(self, lang):
        with self._loading:
            engine = self._engines.get(lang)
            if engine is None:
                tessdata, threshold_set, budget, max_pixels = self._settings
                engine = _pgorient.Detector(tessdata, lang, threshold_set, budget, max_pixels)
                self._engines[lang] = engine
            return engine

    def detect(self, image, *, lang: str = "auto", dpi: Optional[int] = None) -> Result:
        """The orientation of one page.

        image: a numpy array (bool with True white, or uint8 gray, RGB or
        RGBA; height x width or height x width x channels), a PIL image, or
        the path of an image file, of which the first page is read (see
        detect_pages). lang: chi_sim, chi_tra, jpn, kor, auto (chosen per
        page among chi_sim, jpn and chi_tra) or auto:LANG,LANG,... dpi: the page's
        resolution, instead of the file's or the one measured from its text.

        Raises InputError (a ValueError) for an image, file or page that
        cannot be read, ValueError for a bad lang or dpi, and Error when the
        language data is missing; each says why in one sentence.
        """
        if isinstance(image, (str, bytes, os.PathLike)):
            return self._file_results(image, lang, dpi, every_page=False)[0]
        array, stored_dpi = _pixels_of(image)
        fields = self._engine(lang).detect_array(array, *stored_dpi, dpi)
        return Result(**fields)

    def detect_pages(
        self, path, *, lang: str = "auto", dpi: Optional[int] = None
    ) -> List[Result]:
        """The orientation of every page of an image file, in page order
        (a PDF's or a TIFF's pages, or the one page of another file)."""
        return self._file_results(path, lang, dpi, every_page=True)

    def _file_results(self, path, lang, dpi, every_page):
        fields = self._engine(lang).detect_file(os.fsencode(path), dpi, every_page)
        return [Result(**page) for page in fields]


def rotate(image, k: int):
    """image turned k clockwise quarter turns by the library, as a new array
    of the same dtype: bool, uint8 gray (height x width, or x 1) or uint8
    RGB. ``rotate(page, result.orientation)`` brings a page upright; numpy's
    own ``rot90`` turns the other way."""
    return _pgorient.turn(np.asarray(image), k % 4)


def _pixels_of(image):
    """A numpy array of the image's pixels and the resolution it stores."""
    if isinstance(image, np.ndarray):
        return image, (0, 0)
    from PIL import Image

    if not isinstance(image, Image.Image):
        raise InputError(
            "An image must be a numpy array, a PIL image or a file's path, not "
            f"{type(image).__name__}."
        )
    # Stored values outside int32 are as unusable as the junk they are.
    stored = tuple(
        max(0, min(int(round(value)), 2**31 - 1)) for value in image.info.get("dpi", (0, 0))
    )
    if image.mode.startswith("I;16"):
        # 16-bit gray is read by its high byte, as the tool reads it.
        return (np.asarray(image).astype(np.uint16) >> 8).astype(np.uint8), stored
    if image.mode not in ("1", "L", "RGB", "RGBA"):
        translucent = "A" in image.mode or "transparency" in image.info
        image = image.convert("RGBA" if translucent else "RGB")
    return np.asarray(image), stored
