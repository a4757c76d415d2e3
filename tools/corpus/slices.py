"""The corpus's slices, one row each: languages, share of vertical pages,
what is on the page, its true resolution, what happens to it after
typesetting, the image kinds and formats written, and the resolution the
file stores."""

from dataclasses import dataclass

ANY = {"jpn": 4, "chi_sim": 4, "chi_tra": 2}


@dataclass(frozen=True)
class Slice:
    name: str
    langs: dict  # language: weight
    vertical: float  # share of vertical pages
    content: str  # text, table, mixed, sparse, spread, screen
    dpi: tuple  # true resolutions to draw from
    finish: str  # clean, light, noisy, book, photo, screen
    images: tuple  # gray, bilevel, rgb: drawn from
    formats: tuple  # png, tiff, jpeg: drawn from
    # What the file stores: true; screen (none, 72 or 96, never the truth);
    # camera (none or 72, never the truth); any (the truth, none or 72);
    # fax (the truth across, half of it along the page).
    stored: str
    ruby: bool = False  # Japanese kanji glossed in kana beside them, as in novels


#         name                         langs           vert  content   true dpi                finish    images               formats          stored
SLICES = [
    Slice("tex-ja-vertical",           {"jpn": 1},     1.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("ja-ruby",                   {"jpn": 1},     0.75, "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true", ruby=True),
    Slice("tex-ja-horizontal",         {"jpn": 1},     0.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("tex-zh-horizontal",         {"chi_sim": 1}, 0.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("tex-zh-vertical",           {"chi_sim": 1}, 1.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("zh-traditional-horizontal", {"chi_tra": 1}, 0.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("zh-traditional-vertical",   {"chi_tra": 1}, 1.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("ko-horizontal",             {"kor": 1},     0.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("ko-vertical",               {"kor": 1},     1.0,  "text",   (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("table",                     ANY,            0.0,  "table",  (200, 300, 300),        "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("mixed",                     ANY,            0.2,  "mixed",  (300,),                 "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("sparse",                    ANY,            0.4,  "sparse", (200, 300, 300),        "clean",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("light",                     ANY,            0.4,  "text",   (300,),                 "light",  ("gray", "bilevel"), ("png",),        "true"),
    Slice("noisy200",                  ANY,            0.4,  "text",   (200,),                 "noisy",  ("gray", "bilevel"), ("png", "tiff"), "true"),
    Slice("book-scan",                 {"jpn": 3, "chi_tra": 1}, 0.85, "text", (300, 400),     "book",   ("gray",),           ("png", "jpeg"), "any", ruby=True),
    Slice("book-scan-low",             {"jpn": 3, "chi_tra": 1}, 0.85, "text", (150, 200),     "book",   ("gray",),           ("png", "jpeg"), "any", ruby=True),
    Slice("hires-scan",                ANY,            0.4,  "mixed",  (400, 600, 600),        "noisy",  ("gray", "bilevel"), ("png", "tiff"), "true"),
    Slice("spread-ja",                 {"jpn": 1},     0.7,  "spread", (100, 120, 150),        "clean",  ("gray",),           ("png", "jpeg"), "any"),
    Slice("screenshot",                ANY,            0.15, "screen", tuple(range(72, 151)),  "screen", ("rgb",),            ("png",),        "screen"),
    Slice("photo",                     ANY,            0.4,  "text",   tuple(range(100, 221)), "photo",  ("rgb",),            ("jpeg",),       "camera"),
    Slice("fax",                       ANY,            0.4,  "text",   (204,),                 "fax",    ("bilevel",),        ("tiff",),       "fax"),
]

BY_NAME = {s.name: s for s in SLICES}
