"""The OCRmyPDF plugin's answers: the language from -l, and angle and
confidence as OCRmyPDF reads them."""

from argparse import Namespace

import pytest

from conftest import require_program, sample

require_program("ocrmypdf", "ocrmypdf")
from ocrmypdf.cli import get_parser  # noqa: E402

import pgorient  # noqa: E402
from pgorient import ocrmypdf_plugin  # noqa: E402


@pytest.mark.parametrize(
    "languages, lang",
    [
        ({"chi_sim"}, "chi_sim"),
        ({"jpn_vert"}, "jpn"),
        ({"jpn", "jpn_vert", "eng"}, "jpn"),
        ({"kor", "chi_tra"}, "auto:chi_tra,kor"),
        ({"jpn", "chi_sim", "chi_sim_vert"}, "auto:chi_sim,jpn"),
        ({"eng"}, "auto"),
    ],
)
def test_the_language_comes_from_ocrmypdfs_languages(languages, lang):
    assert ocrmypdf_plugin.language_choice(languages) == lang


def result(decided, orientation):
    return pgorient.Result(orientation, 90 * orientation, 0, decided, "search" if decided else None,
                           3, 1.0, "jpn", 300, "file", 0.0, 12, False)


def test_a_decided_page_is_turned_and_an_undecided_one_left():
    threshold = get_parser().get_default("rotate_pages_threshold")
    for code, angle in [(0, 0), (1, 270), (2, 180), (3, 90)]:
        answer = ocrmypdf_plugin.orientation_confidence(result(True, code))
        assert (answer.angle, answer.confidence >= threshold) == (angle, True)
    answer = ocrmypdf_plugin.orientation_confidence(result(False, 0))
    assert (answer.angle, answer.confidence < threshold) == (0, True)


def test_the_engine_asks_pgorient():
    engine = ocrmypdf_plugin.get_ocr_engine()
    answer = engine.get_orientation(sample("ja-vertical-code1.png"), Namespace(languages={"jpn"}))
    assert answer.angle == 270
