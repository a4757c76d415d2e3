"""Choosing a page's design: paper, margins, type size and leading, fonts,
columns, folio and running head, how vertical text sets digits and where
Korean lines may break."""

import fonts
from tex_document import Design

# Paper sizes in millimetres.
PAPERS = {
    "A4": (210, 297), "A5": (148, 210), "B5": (182, 257), "B5-ISO": (176, 250),
    "16K": (185, 260), "B6": (128, 182), "A6": (105, 148),
    "Singuk": (152, 225), "Sayuk": (128, 188), "Sayukbae": (188, 257),
}
PAPERS_BY_LANG = {
    "jpn": ["A4", "A4", "A5", "A5", "B5", "B6"],
    "chi_sim": ["A4", "A4", "A5", "16K", "B5-ISO"],
    "chi_tra": ["A4", "A4", "A5", "16K", "B5-ISO"],
    "kor": ["A4", "A4", "A5", "Singuk", "Sayuk", "Sayukbae"],
}


def choose_design(rng, lang, vertical, paper=None, columns=None, body=None):
    """A design for one page; paper, columns and body size may be fixed."""
    paper = paper or rng.choice(PAPERS_BY_LANG[lang])
    paper_mm = PAPERS[paper] if isinstance(paper, str) else paper
    small = paper_mm[0] < 150
    side = rng.uniform(12, 22) if small else rng.uniform(15, 32)
    top = rng.uniform(12, 20) if small else rng.uniform(15, 30)
    inner = side + rng.uniform(-3, 5)
    margins = (round(top, 1), round(top + rng.uniform(-3, 6), 1), round(inner, 1), round(side, 1))
    if columns is None:
        columns = 2 if (not small and rng.random() < 0.3) else 1
    if body is None:
        body = rng.choice([9, 9.5, 10, 10, 10.5, 11, 11, 12]) if not small else rng.choice([9, 9.5, 10])
    cjk_font, head_font, _ = rng.choice([f for f in fonts.CJK_FONTS[lang] if f[2] or not vertical])
    return Design(
        lang=lang, vertical=vertical, paper_mm=paper_mm, margins_mm=margins, body_pt=body,
        leading=round(rng.uniform(1.45, 1.85), 2), columns=columns, cjk_font=cjk_font,
        head_font=head_font, latin_font=rng.choice(fonts.LATIN_FONTS),
        mono_font=rng.choice(fonts.MONO_FONTS),
        page_style=rng.choice(["plain", "plain", "empty", "headings"]),
        first_page=rng.randrange(1, 400), digits=rng.choice(["rotated", "rotated", "tcy", "fullwidth"]),
        indent=rng.random() < 0.85, ragged=rng.random() < 0.1,
        word_wrap=lang == "kor" and rng.random() < 0.75,
    )


def capacity(design):
    """About how many characters fill the design's text area."""
    w, h = design.paper_mm
    top, bottom, left, right = design.margins_mm
    area = (w - left - right) * (h - top - bottom) * (72 / 25.4) ** 2
    return int(area / (design.body_pt ** 2 * design.leading))
