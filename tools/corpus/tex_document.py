"""LaTeX source of one document: ctex for horizontal Chinese, LuaTeX-ja
(ltjarticle, ltjtarticle for vertical) otherwise, with the design's paper,
margins, fonts, columns and the blocks of text, tables and figures."""

import random
import re
from dataclasses import dataclass

from text_sources import is_cjk


@dataclass
class Design:
    lang: str  # jpn, chi_sim, chi_tra or kor
    vertical: bool
    paper_mm: tuple  # (width, height)
    margins_mm: tuple  # (top, bottom, left, right)
    body_pt: float
    leading: float  # baseline skip over body size
    columns: int
    cjk_font: str
    head_font: str
    latin_font: str  # None: the CJK font's own Latin letters
    mono_font: str
    page_style: str = "plain"  # plain, empty or headings
    first_page: int = 1
    running_head: str = ""
    digits: str = "rotated"  # in vertical text: rotated, tcy (tate-chu-yoko) or fullwidth
    text_color: str = ""  # xcolor HTML value, or empty for black
    page_color: str = ""
    head_color: str = ""
    indent: bool = True
    ragged: bool = False
    word_wrap: bool = False  # Korean lines break only between words
    ruby: float = 0.0  # share of a paragraph's kanji runs glossed in kana beside them
    ruby_seed: int = 0


TEX_SPECIALS = {"\\": r"\textbackslash{}", "{": r"\{", "}": r"\}", "$": r"\$", "&": r"\&",
                "#": r"\#", "^": r"\^{}", "_": r"\_", "%": r"\%", "~": r"\textasciitilde{}",
                "<": r"\textless{}", ">": r"\textgreater{}", "|": r"\textbar{}"}
LONG_LATIN = re.compile(r"[!-~]{16,}")
VERTICAL_QUOTES = str.maketrans({"“": "「", "”": "」", "‘": "『", "’": "』"})
# A number of one or two digits with what stands either side of it.
TCY_NUMBER = re.compile(r"(?<=(.))\s?([0-9]{1,2})\s?(?=(.))")
FULLWIDTH_DIGITS = str.maketrans("0123456789", "０１２３４５６７８９")
# Korean bullets are middle dots, and its dash is the horizontal bar: every
# Korean font has those, not all have the kana dot or the em dash. Jamo
# fillers, typos in the sources, are dropped.
KOREAN_FORMS = str.maketrans({"・": "·", "—": "―", "\u115f": None, "\u1160": None})


def escape(text, design):
    text = re.sub(r"[\x00-\x08\x0b-\x1f\x7f]", "", text).replace("\t", " ")
    if design.lang == "kor":
        text = text.translate(KOREAN_FORMS)
    if design.vertical:
        text = text.translate(VERTICAL_QUOTES)
        if design.digits == "fullwidth":
            text = re.sub(r"(?<![0-9A-Za-z.])[0-9]{1,4}(?![0-9A-Za-z.])",
                          lambda m: m.group(0).translate(FULLWIDTH_DIGITS), text)
    pieces = []
    for piece in re.split(r"(\s+)", text):
        out = "".join(TEX_SPECIALS.get(ch, ch) for ch in piece)
        if LONG_LATIN.fullmatch(piece):
            # Paths and URLs may break after their separators.
            out = re.sub(r"([/.\-=,:])", r"\1\\allowbreak{}", out)
        pieces.append(out)
    out = "".join(pieces)
    if design.vertical and design.digits == "tcy":
        out = TCY_NUMBER.sub(lambda m: tate_chu_yoko(m, design.lang), out)
    return out


def tate_chu_yoko(match, lang):
    """The number upright between CJK characters; the spaces beside it are
    padding, except in Korean, which spaces its words."""
    before, number, after = match.groups()
    if not (is_cjk(before) and is_cjk(after)):
        return match.group(0)
    upright = f"\\rensuji{{{number}}}"
    return match.group(0).replace(number, upright) if lang == "kor" else upright


# A run of one to three kanji that ruby may gloss.
KANJI_RUN = re.compile(r"[\u4e00-\u9fff]{1,3}")
HIRAGANA = [chr(c) for c in range(0x3041, 0x3097) if chr(c) not in "ぁぃぅぇぉゃゅょゎゕゖ"]


def with_ruby(tex, design, key):
    """Some kanji runs of the paragraph glossed with ruby, as novels and
    textbooks set readings: small kana beside the column or above the line,
    two or three for each kanji. The readings are drawn at random; only
    their look matters."""
    rng = random.Random(f"{design.ruby_seed}/{key}")

    def gloss(match):
        if rng.random() >= design.ruby:
            return match.group(0)
        reading = "".join(rng.choice(HIRAGANA) for _ in range(len(match.group(0)) * rng.choice((2, 2, 3))))
        return f"\\ruby{{{match.group(0)}}}{{{reading}}}"

    return KANJI_RUN.sub(gloss, tex)


def verbatim_line(line):
    return line.replace("\t", "    ").replace("\\end{verbatim}", "\\end {verbatim}")


def uses_ctex(design):
    return design.lang in ("chi_sim", "chi_tra") and not design.vertical


def class_line(design):
    size = 10 if design.body_pt < 10.5 else 11 if design.body_pt < 11.5 else 12
    options = [f"{size}pt"]
    if design.columns == 2:
        options.append("twocolumn")
    if uses_ctex(design):
        options.append("fontset=none")
        return f"\\documentclass[{','.join(options)}]{{ctexart}}"
    cls = "ltjtarticle" if design.vertical else "ltjarticle"
    return f"\\documentclass[{','.join(options)}]{{{cls}}}"


def preamble(design):
    w, h = design.paper_mm
    top, bottom, left, right = design.margins_mm
    lines = [
        class_line(design),
        f"\\usepackage[paperwidth={w}mm,paperheight={h}mm,top={top}mm,bottom={bottom}mm,"
        f"left={left}mm,right={right}mm,headsep=5mm,footskip=9mm]{{geometry}}",
        "\\usepackage{graphicx,array,booktabs,xcolor}",
    ]
    if design.ruby:
        lines.append("\\usepackage{luatexja-ruby}")
    if uses_ctex(design):
        lines += [f"\\setCJKmainfont[BoldFont={{{design.head_font}}}]{{{design.cjk_font}}}",
                  f"\\setCJKsansfont{{{design.head_font}}}",
                  f"\\setCJKmonofont{{{design.head_font}}}"]
    else:
        lines += ["\\usepackage{luatexja-fontspec}",
                  f"\\setmainjfont[BoldFont={{{design.head_font}}}]{{{design.cjk_font}}}",
                  f"\\setsansjfont[BoldFont={{{design.head_font}}}]{{{design.head_font}}}"]
        if design.lang == "kor":
            lines += korean_spacing(design)
    latin, latin_sans = ((design.latin_font, "TeX Gyre Heros") if design.latin_font
                         else (design.cjk_font, design.head_font))
    lines += [f"\\setmainfont{{{latin}}}", f"\\setsansfont{{{latin_sans}}}",
              f"\\setmonofont{{{design.mono_font}}}"]
    lines.append("\\setlength{\\emergencystretch}{3em}\\sloppy")
    # A table wider than the column is shrunk to fit it.
    lines.append("\\newsavebox\\fitb\\newcommand\\fitbox[1]{\\sbox\\fitb{#1}\\ifdim\\wd\\fitb>\\linewidth"
                 "\\resizebox{\\linewidth}{!}{\\usebox\\fitb}\\else\\usebox\\fitb\\fi}")
    if not design.indent:
        lines.append("\\setlength{\\parindent}{0pt}\\setlength{\\parskip}{0.5\\baselineskip}")
    if design.page_style == "headings":
        lines.append("\\pagestyle{myheadings}")
        lines.append(f"\\markright{{{escape(design.running_head[:40], design)}}}")
    else:
        lines.append(f"\\pagestyle{{{design.page_style}}}")
    if design.page_color:
        lines.append(f"\\pagecolor[HTML]{{{design.page_color}}}")
    return lines


def korean_spacing(design):
    """Korean spaces its words and puts no extra space beside Latin runs or
    after a sentence. A word-wrapped page forbids breaks before a syllable
    or a Latin character, so that its lines break at the spaces."""
    lines = ["\\ltjsetparameter{autoxspacing=false}\\frenchspacing"]
    if design.word_wrap:
        lines.append("\\directlua{local pre = luatexja.stack_table_index.PRE "
                     "for _, r in ipairs({{0xAC00, 0xD7A3}, {0x21, 0x7E}}) do for c = r[1], r[2] do "
                     "luatexja.stack.set_stack_table(pre + c, 10000) end end}")
    return lines


# Rows and cell length of a table set upright in vertical text, where it
# must stand within the column's length.
VERTICAL_TABLE_ROWS, VERTICAL_CELL = 10, 12


def table_source(block, design):
    """A tabular of the block's rows; its label says how it is ruled."""
    rows = block.rows
    if design.vertical:
        rows = [[cell[:VERTICAL_CELL] for cell in row] for row in rows[:VERTICAL_TABLE_ROWS]]
    columns = len(rows[0])
    longest = max(range(columns), key=lambda c: max(len(r[c]) for r in rows))
    wide = max(len(r[longest]) for r in rows) > 14 and not design.vertical
    numeric = [all(re.fullmatch(r"[-+0-9,.:%()／/ ]*", r[c]) for r in rows[1:]) for c in range(columns)]
    specs = []
    for c in range(columns):
        if wide and c == longest:
            specs.append(f">{{\\raggedright\\arraybackslash}}p{{{0.9 / columns * 1.6:.2f}\\linewidth}}")
        else:
            specs.append("r" if numeric[c] else "l" if block.label != "centered" else "c")
    ruled = block.label
    sep = "|" if ruled == "grid" else ""
    out = [f"\\begin{{tabular}}{{{sep}{sep.join(specs)}{sep}}}"]
    out.append("\\toprule" if ruled == "booktabs" else "\\hline" if ruled in ("grid", "lines") else "")
    for i, row in enumerate(rows):
        out.append(" & ".join(escape(cell, design) for cell in row) + " \\\\")
        if i == 0 and ruled == "booktabs":
            out.append("\\midrule")
        elif ruled == "grid" or (ruled == "lines" and i == 0):
            out.append("\\hline")
    if ruled == "booktabs":
        out.append("\\bottomrule")
    elif ruled == "lines":
        out.append("\\hline")
    out.append("\\end{tabular}")
    return out


def upright(lines, design):
    """In vertical text a box set horizontally stands upright on the page."""
    if not design.vertical:
        return lines
    return ["\\hbox{\\yoko"] + lines + ["}"]


def block_source(block, design):
    if block.kind == "heading":
        command = ("section", "subsection", "subsubsection")[min(block.level, 3) - 1]
        colour = f"\\color[HTML]{{{design.head_color}}}" if design.head_color else ""
        return [f"\\{command}*{{{colour}{escape(block.text, design)}}}"]
    if block.kind == "para":
        tex = escape(block.text, design)
        return [with_ruby(tex, design, block.text[:40]) if design.ruby else tex, ""]
    if block.kind == "code":
        return ["{\\small", "\\begin{verbatim}"] + [verbatim_line(l) for l in block.lines] + \
               ["\\end{verbatim}", "}"]
    if block.kind == "title":
        return ["\\begin{center}", f"{{\\LARGE\\bfseries {escape(block.text, design)}\\par}}",
                "\\end{center}", ""]
    if block.kind == "space":
        return [f"\\vspace*{{{block.level}mm}}"]
    if block.kind == "table":
        caption = [f"{{\\small {escape(block.text, design)}}}\\par\\smallskip"] if block.text else []
        body = ["{\\small"] + table_source(block, design) + ["}"]
        if not design.vertical:
            body = ["\\fitbox{"] + body + ["}"]
        return ["\\begin{center}"] + caption + upright(body, design) + ["\\end{center}", ""]
    if block.kind == "figure":
        # level: the figure's width in hundredths of the line.
        body = [f"\\includegraphics[width={block.level / 100:.2f}\\linewidth]{{{block.label}}}"]
        caption = [f"\\par{{\\small {escape(block.text, design)}}}"] if block.text else []
        return ["\\begin{center}"] + upright(body, design) + caption + ["\\end{center}", ""]
    raise ValueError(block.kind)


def item_list(items, design):
    labelled = any(b.label for b in items)
    env = "description" if labelled else "itemize"
    out = [f"\\begin{{{env}}}"]
    for b in items:
        if labelled:
            out.append(f"\\item[{{\\ttfamily\\mdseries {escape(b.label, design)}}}] "
                       f"{escape(b.text, design)}")
        else:
            out.append(f"\\item {escape(b.text, design)}")
    out.append(f"\\end{{{env}}}")
    return out


def document(design, blocks):
    lines = preamble(design) + ["\\begin{document}", f"\\setcounter{{page}}{{{design.first_page}}}",
                                f"\\fontsize{{{design.body_pt:.1f}}}{{{design.body_pt * design.leading:.1f}}}"
                                "\\selectfont"]
    if design.text_color:
        lines.append(f"\\color[HTML]{{{design.text_color}}}")
    if design.ragged:
        lines.append("\\raggedright")
    pending = []
    for block in blocks:
        if block.kind == "item":
            pending.append(block)
            continue
        if pending:
            lines += item_list(pending, design)
            pending = []
        lines += block_source(block, design)
    if pending:
        lines += item_list(pending, design)
    lines.append("\\end{document}")
    return "\n".join(lines) + "\n"
