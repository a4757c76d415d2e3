"""The fonts pages are set in: CJK families for each language (with a bold
or gothic companion for headings), Latin families, and font files the
drawing of screen chrome and figure labels uses."""

# (body family, heading family, whether both set vertical text well) as
# luaotfload names them. Some fonts lack vertical forms or metrics: their
# punctuation sits wrong and Latin runs overlap the characters before them.
CJK_FONTS = {
    "jpn": [
        ("Noto Serif CJK JP", "Noto Sans CJK JP", True),
        ("Noto Sans CJK JP", "Noto Sans CJK JP", True),
        ("IPAexMincho", "IPAexGothic", True),
        ("IPAMincho", "IPAGothic", True),
        ("IPAexGothic", "IPAexGothic", True),
        ("BIZ UDMincho", "BIZ UDGothic", True),
        ("BIZ UDGothic", "BIZ UDGothic", True),
        ("VL Gothic", "VL Gothic", False),
    ],
    "chi_sim": [
        ("Noto Serif CJK SC", "Noto Sans CJK SC", True),
        ("Noto Sans CJK SC", "Noto Sans CJK SC", True),
        ("FandolSong", "FandolHei", True),
        ("FandolKai", "FandolHei", True),
        ("AR PL UMing CN", "FandolHei", True),
        ("AR PL UMing CN", "WenQuanYi Zen Hei", False),
        ("AR PL UKai CN", "Noto Sans CJK SC", True),
        ("AR PL SungtiL GB", "WenQuanYi Micro Hei", False),
        ("WenQuanYi Zen Hei", "WenQuanYi Zen Hei", False),
        ("LXGW WenKai", "Noto Sans CJK SC", True),
    ],
    "chi_tra": [
        ("Noto Serif CJK TC", "Noto Sans CJK TC", True),
        ("Noto Sans CJK TC", "Noto Sans CJK TC", True),
        ("AR PL UMing TW", "Noto Sans CJK TC", True),
        ("AR PL UKai TW", "Noto Sans CJK TC", True),
        ("TW-Sung", "TW-Kai", True),
        ("TW-Kai", "TW-Kai", True),
        ("cwTeXMing", "cwTeXKai", False),
        ("AR PL Mingti2L Big5", "AR PL KaitiM Big5", False),
    ],
    "kor": [
        ("Noto Serif CJK KR", "Noto Sans CJK KR", True),
        ("Noto Sans CJK KR", "Noto Sans CJK KR", True),
        ("UnBatang", "Noto Sans CJK KR", True),
        ("UnBatang", "UnDotum", False),
        ("NanumMyeongjo", "NanumGothic", False),
        ("NanumGothic", "NanumSquare", False),
        ("NanumBarunGothic", "NanumBarunGothic", False),
        ("Baekmuk Batang", "Baekmuk Headline", False),
        ("Baekmuk Dotum", "Baekmuk Gulim", False),
    ],
}

# Latin families; None keeps the CJK font's own Latin letters.
LATIN_FONTS = [None, "Latin Modern Roman", "TeX Gyre Termes", "TeX Gyre Pagella",
               "TeX Gyre Heros", "DejaVu Serif", "DejaVu Sans"]
MONO_FONTS = ["Latin Modern Mono", "DejaVu Sans Mono", "TeX Gyre Cursor"]

# Files for text drawn outside TeX: (path, face index) per language.
DRAWING_FONTS = {
    "jpn": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0),
    "chi_sim": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2),
    "chi_tra": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 3),
}
DIGIT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
