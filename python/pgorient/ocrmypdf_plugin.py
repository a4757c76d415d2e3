"""An OCRmyPDF plugin: pgorient tells which way up each page is, Tesseract
still does the OCR.

    ocrmypdf --plugin pgorient.ocrmypdf_plugin --rotate-pages -l chi_sim in.pdf out.pdf

The language comes from OCRmyPDF's -l: the one of chi_sim, chi_tra, jpn and
kor given (a _vert model counts as its language), a choice among them when
several are given, else pgorient's own choice among chi_sim, jpn and chi_tra.
"""

from ocrmypdf import hookimpl
from ocrmypdf.builtin_plugins.tesseract_ocr import TesseractOcrEngine
from ocrmypdf.pluginspec import OrientationConfidence

import pgorient

# OCRmyPDF turns a page when the confidence reaches --rotate-pages-threshold,
# 14 by default on its scale to 15: a decided page is turned, an undecided
# one (confidence 0) is left as it is.
DECIDED_CONFIDENCE = 15.0

# Shared by OCRmyPDF's page threads, which take turns with it.
_detector = pgorient.Detector()


def language_choice(languages):
    """pgorient's lang for OCRmyPDF's set of -l languages."""
    chosen = []
    for language in sorted(languages):
        base = language[: -len("_vert")] if language.endswith("_vert") else language
        if base in pgorient.LANGUAGES and base not in chosen:
            chosen.append(base)
    if len(chosen) == 1:
        return chosen[0]
    return "auto:" + ",".join(chosen) if chosen else "auto"


def orientation_confidence(result):
    """OCRmyPDF reads angle as how far the page is turned clockwise; turning
    it back is the result's clockwise turn."""
    if not result.decided:
        return OrientationConfidence(angle=0, confidence=0.0)
    return OrientationConfidence(angle=(360 - result.degrees) % 360, confidence=DECIDED_CONFIDENCE)


class PgorientTesseractOcrEngine(TesseractOcrEngine):
    """Tesseract's OCR with pgorient's page orientation."""

    @staticmethod
    def get_orientation(input_file, options):
        result = _detector.detect(input_file, lang=language_choice(options.languages))
        return orientation_confidence(result)


@hookimpl
def get_ocr_engine():
    return PgorientTesseractOcrEngine()
