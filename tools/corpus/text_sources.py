"""Chinese, Japanese and Korean running text from Debian's documentation
packages (Debian Reference, the FAQ, the New Maintainers' Guide, aptitude's
manual, man pages), read into blocks and drawn as page-sized passages."""

import glob
import gzip
import html.parser
import os
import re
from dataclasses import dataclass, field

# Each language's sources: (name, weight, glob of files, reader name). The
# weight is the share of passages drawn from that source when it is there.
SOURCES = {
    "jpn": [
        ("debian-reference", 4, "/usr/share/debian-reference/debian-reference.ja.txt.gz", "text"),
        ("debian-faq", 1, "/usr/share/doc/debian/FAQ/debian-faq.ja.txt.gz", "text"),
        ("maint-guide", 1, "/usr/share/doc/maint-guide-ja/html/*.ja.html", "html"),
        ("aptitude-doc", 1, "/usr/share/doc/aptitude/html/ja/*.html", "html"),
        ("developers-reference", 1, "/usr/share/developers-reference/ja/*.html", "html"),
        ("manpages-ja", 4, "/usr/share/man/ja/man*/*", "man"),
    ],
    "chi_sim": [
        ("debian-reference", 4, "/usr/share/debian-reference/debian-reference.zh-cn.txt.gz", "text"),
        ("debian-faq", 1, "/usr/share/doc/debian/FAQ/debian-faq.zh-cn.txt.gz", "text"),
        ("maint-guide", 1, "/usr/share/doc/maint-guide-zh-cn/html/*.zh-cn.html", "html"),
        ("manpages-zh", 4, "/usr/share/man/zh_CN/man*/*", "man"),
    ],
    "chi_tra": [
        ("debian-reference", 3, "/usr/share/debian-reference/debian-reference.zh-tw.txt.gz", "text"),
        ("maint-guide", 1, "/usr/share/doc/maint-guide-zh-tw/html/*.zh-tw.html", "html"),
        ("manpages-zh", 5, "/usr/share/man/zh_TW/man*/*", "man"),
    ],
    # The FAQ's text rendering breaks lines inside Korean words; its HTML
    # breaks them only between words.
    "kor": [
        ("debian-faq", 1, "/usr/share/doc/debian/FAQ/ko/*.ko.html", "html"),
        ("manpages", 2, "/usr/share/man/ko/man*/*", "man"),
    ],
}

# Blocks whose CJK share is below this are skipped as running text (option
# lists of man pages, untranslated paragraphs), though Latin inside the
# blocks kept stays.
MIN_BLOCK_CJK = 0.35


@dataclass
class Block:
    kind: str  # heading, para, item, code or table
    text: str = ""
    label: str = ""  # an item's term (an option name, a command)
    lines: list = field(default_factory=list)  # a code block's lines
    rows: list = field(default_factory=list)  # a table's rows of cells
    level: int = 1  # a heading's depth


@dataclass
class Passage:
    source: str
    title: str
    blocks: list


def is_hangul(ch):
    code = ord(ch)
    return 0xAC00 <= code <= 0xD7AF or 0x1100 <= code <= 0x11FF or 0x3130 <= code <= 0x318F


def is_cjk(ch):
    code = ord(ch)
    return (0x3000 <= code <= 0x30FF or 0x3400 <= code <= 0x4DBF or 0x4E00 <= code <= 0x9FFF
            or 0xF900 <= code <= 0xFAFF or 0xFF00 <= code <= 0xFFEF or 0x20000 <= code <= 0x2FFFF
            or is_hangul(ch))


def cjk_share(text):
    """Share of CJK characters among the non-space characters of text."""
    chars = [ch for ch in text if not ch.isspace()]
    return sum(1 for ch in chars if is_cjk(ch)) / len(chars) if chars else 0.0


def block_text(block):
    if block.kind == "code":
        return "\n".join(block.lines)
    if block.kind == "table":
        return " ".join(" ".join(row) for row in block.rows)
    return (block.label + " " + block.text).strip()


def join_lines(lines):
    """Joins wrapped lines: a space between two Latin characters, or beside
    hangul (Korean puts spaces between its words), else none."""
    out = ""
    for line in lines:
        line = line.strip()
        if not line:
            continue
        if out and not out[-1].isspace() and (out[-1].isascii() and line[0].isascii()
                                              or is_hangul(out[-1]) or is_hangul(line[0])):
            out += " "
        out += line
    return re.sub(r"\s+", " ", out)


def read_bytes(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data.decode("utf-8", errors="replace")


# --- Debian's text renderings (Debian Reference, FAQ) ----------------------

LIST_MARKER = re.compile(r"^(\*|o|\d+\.)\s+")
HEADING = re.compile(r"^(\d+(\.\d+)*\.|第\s*\d+\s*[章節节]|Chapter \d+\.|[A-Z]\.\d+(\.\d+)*\.?)\s+\S")


def read_text_doc(path):
    """Paragraphs at an indent, headings at the margin, tables drawn in +--+."""
    blocks = []
    group, table = [], None

    def flush():
        nonlocal group
        if group:
            text = join_lines(line for _, line in group)
            first = group[0][1].lstrip()
            marker = LIST_MARKER.match(first)
            if marker:
                blocks.append(Block("item", label=marker.group(1) if marker.group(1)[0].isdigit() else "",
                                    text=join_lines([first[marker.end():]] + [l for _, l in group[1:]])))
            elif cjk_share(text) < 0.15 and len(group) <= 12:
                blocks.append(Block("code", lines=[line.rstrip()[group[0][0]:] for _, line in group]))
            elif text:
                blocks.append(Block("para", text=text))
        group = []

    for raw in read_bytes(path).splitlines():
        line = raw.rstrip()
        stripped = line.strip()
        if table is not None:
            if stripped.startswith("+"):
                blocks.append(Block("table", rows=finish_table(table)))
                table = None
            else:
                table.append(stripped)
            continue
        if stripped.startswith("+-") and stripped.endswith("+"):
            flush()
            table = []
            continue
        if not stripped:
            flush()
            continue
        indent = len(line) - len(line.lstrip())
        if indent == 0 and HEADING.match(line):
            flush()
            level = min(3, line.split()[0].count("."))
            blocks.append(Block("heading", text=stripped, level=max(1, level)))
            continue
        continues = indent > group[0][0] and LIST_MARKER.match(group[0][1].lstrip()) if group else False
        if group and indent != group[0][0] and not continues:
            flush()
        group.append((indent, line))
    flush()
    return without_contents(blocks)


def without_contents(blocks):
    """Drops tables of contents: runs of four headings or more."""
    out, run = [], []
    for block in blocks + [Block("end")]:
        if block.kind == "heading" or (run and block.kind == "para" and len(block.text) < 12):
            run.append(block)
            continue
        if len(run) < 4:
            out.extend(run)
        run = []
        if block.kind != "end":
            out.append(block)
    return out


def finish_table(lines):
    """Rows of an ASCII table; a row's cells may wrap over several lines."""
    rows, pending = [], None
    for line in lines:
        if line.startswith("|-") or line.startswith("|="):
            if pending:
                rows.append([join_lines(cell) for cell in pending])
            pending = None
            continue
        cells = [c for c in line.strip("|").split("|")]
        if pending is None:
            pending = [[c] for c in cells]
        elif len(cells) == len(pending):
            for column, cell in zip(pending, cells):
                column.append(cell)
    if pending:
        rows.append([join_lines(cell) for cell in pending])
    width = max((len(r) for r in rows), default=0)
    return [r for r in rows if len(r) == width]


# --- HTML manuals ----------------------------------------------------------

class _HtmlBlocks(html.parser.HTMLParser):
    TEXT = {"p": "para", "li": "item", "dd": "para", "dt": "heading", "h1": "heading",
            "h2": "heading", "h3": "heading", "h4": "heading", "pre": "code"}

    def __init__(self):
        super().__init__()
        self.blocks, self.stack, self.buffer, self.skip = [], [], [], 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style", "head"):
            self.skip += 1
        elif tag in self.TEXT:
            self.flush()
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag in ("script", "style", "head"):
            self.skip = max(0, self.skip - 1)
        elif tag in self.TEXT and tag in self.stack:
            self.flush()
            while self.stack and self.stack.pop() != tag:
                pass

    def handle_data(self, data):
        if not self.skip and self.stack:
            self.buffer.append(data)

    def flush(self):
        if not self.stack or not self.buffer:
            self.buffer = []
            return
        tag = self.stack[-1]
        kind = self.TEXT[tag]
        raw = "".join(self.buffer)
        self.buffer = []
        if kind == "code":
            lines = [l.rstrip() for l in raw.strip("\n").splitlines()]
            if lines:
                self.blocks.append(Block("code", lines=lines))
            return
        text = join_lines(raw.replace("¶", "").splitlines())  # less the headings' link marks
        if text:
            level = int(tag[1]) - 1 if tag[0] == "h" else 3
            self.blocks.append(Block(kind, text=text, level=max(1, min(3, level))))


def read_html_doc(path):
    parser = _HtmlBlocks()
    parser.feed(read_bytes(path))
    parser.flush()
    return without_contents(parser.blocks)


# --- man pages -------------------------------------------------------------

ESCAPES = [(r"\\f(\(..|\[[^]]*\]|.)", ""), (r"\\s[-+]?\d", ""), (r"\\\*(\(..|\[[^]]*\]|.)", ""),
           (r"\\\((em|en)", "—"), (r"\\\((lq|Lq)", "“"), (r"\\\((rq|Rq)", "”"),
           (r"\\\(aq", "'"), (r"\\\(bu", "・"), (r"\\\(co", "©"), (r"\\\(..", ""),
           (r"\\\[[^]]*\]", ""), (r"\\[-]", "-"), (r"\\e", "\\\\"), (r"\\[&|^,/:c%]", ""),
           (r"\\ ", " "), (r"\\[ntp]", ""), (r'\\"', "")]


# Pages translated with po4a wrap their untranslated lines in a condition
# that holds everywhere but in po4a: such a line is read as if bare.
PO4A_KEPT = re.compile(r"^\.if\s+!'po4a'hide'\s+")


def roff_text(line):
    line = line.split('\\"')[0] if '\\"' in line else line
    for pattern, repl in ESCAPES:
        line = re.sub(pattern, repl, line)
    return line.replace("\\", "")


def macro_args(rest):
    return [a.strip('"') for a in re.findall(r'"[^"]*"|\S+', rest)]


def read_man_page(path):
    blocks, lines = [], []
    mode = "para"  # para, label (the next line is an item's label), item, code
    label = ""

    def flush():
        nonlocal lines, label
        if lines:
            if mode == "code":
                blocks.append(Block("code", lines=lines))
            elif mode == "item" or label:
                blocks.append(Block("item", label=label, text=join_lines(lines)))
            else:
                blocks.append(Block("para", text=join_lines(lines)))
        lines, label = [], ""

    title = ""
    for raw in read_bytes(path).splitlines():
        raw = PO4A_KEPT.sub("", raw)
        if raw.startswith(".\\\"") or raw.startswith("'\\\""):
            continue
        if raw.startswith(".") or raw.startswith("'"):
            parts = raw[1:].split(None, 1)
            name = parts[0] if parts else ""
            rest = parts[1] if len(parts) > 1 else ""
            if name == "TH":
                title = " ".join(macro_args(rest)[:2])
            elif name in ("SH", "SS"):
                flush()
                mode = "para"
                blocks.append(Block("heading", text=roff_text(" ".join(macro_args(rest))),
                                    level=1 if name == "SH" else 2))
            elif name in ("PP", "LP", "P", "sp", "br", "RS", "RE", "in", "ti", "HP"):
                if mode != "code":
                    flush()
                    mode = "para"
            elif name == "TP":
                flush()
                mode = "label"
            elif name == "IP":
                flush()
                args = macro_args(rest)
                label = roff_text(args[0]) if args else ""
                mode = "item"
            elif name in ("nf", "EX"):
                flush()
                mode = "code"
            elif name in ("fi", "EE"):
                flush()
                mode = "para"
            elif name in ("B", "I", "SM", "SB"):
                lines.append(roff_text(" ".join(macro_args(rest))))
            elif len(name) == 2 and set(name) <= set("BIR"):
                lines.append(roff_text("".join(macro_args(rest))))
            if mode == "label" and lines:
                label, lines, mode = lines[0], [], "item"
            continue
        text = roff_text(raw)
        if mode == "label":
            label, mode = text.strip(), "item"
        elif text.strip() or mode == "code":
            lines.append(text)
    flush()
    return title, [b for b in blocks if b.kind != "code" or len(b.lines) <= 12]


# --- drawing passages ------------------------------------------------------

class Library:
    """The documents of every source, read when first drawn from."""

    def __init__(self):
        self.files = {}
        for lang, sources in SOURCES.items():
            found = []
            for name, weight, pattern, reader in sources:
                paths = sorted(p for p in glob.glob(pattern) if os.path.isfile(p))
                if paths:
                    found.append((name, weight, paths, reader))
            self.files[lang] = found
        self.cache = {}

    def missing(self):
        return [lang for lang, found in self.files.items() if not found]

    def document(self, path, reader):
        if path not in self.cache:
            if reader == "man":
                title, blocks = read_man_page(path)
            else:
                title = ""
                blocks = read_text_doc(path) if reader == "text" else read_html_doc(path)
            if not title:
                title = next((b.text for b in blocks if b.kind == "heading"), "")
            self.cache[path] = (title, blocks)
        return self.cache[path]

    def pick_document(self, lang, rng):
        """A source's name, its files and reader, and a file's index."""
        found = self.files[lang]
        name, _, paths, reader = rng.choices(found, weights=[f[1] for f in found])[0]
        # Larger man pages are likelier: a page's worth of text needs them.
        weights = [max(1, os.path.getsize(p)) for p in paths] if reader == "man" else None
        index = rng.choices(range(len(paths)), weights=weights)[0]
        return name, paths, reader, index

    def draw(self, lang, rng, chars, min_cjk=0.6, code=True):
        """About chars characters of consecutive blocks from one document,
        starting at a heading or a paragraph, at least min_cjk CJK."""
        best = None
        for _ in range(40):
            name, paths, reader, index = self.pick_document(lang, rng)
            title, blocks = self.document(paths[index], reader)
            usable = [i for i, b in enumerate(blocks) if b.kind in ("heading", "para")]
            if not usable:
                continue
            taken, size, codes = [], 0, 0
            for block in self.blocks_from(paths, reader, index, rng.choice(usable)):
                text = block_text(block)
                if block.kind == "code":
                    if not code or codes >= 1 or rng.random() < 0.5:
                        continue
                    codes += 1
                    block = Block("code", lines=[l[:64] for l in block.lines[:6]])
                elif block.kind == "table" or cjk_share(text) < MIN_BLOCK_CJK:
                    continue
                if block.kind == "heading" and taken and taken[-1].kind == "heading" \
                        and taken[-1].level >= block.level:
                    # The section before lost all its blocks (untranslated ones).
                    size -= len(block_text(taken.pop()))
                taken.append(block)
                size += len(text)
                if size >= chars:
                    break
            share = cjk_share(" ".join(block_text(b) for b in taken))
            if taken and share >= min_cjk and size >= chars * 0.5:
                return Passage(name, title, taken)
            if taken and (best is None or size > best[0]) and share >= min_cjk:
                best = (size, Passage(name, title, taken))
        if best is None:
            raise RuntimeError(f"No {lang} text of {chars} characters found in the sources.")
        return best[1]

    def blocks_from(self, paths, reader, index, start):
        """The blocks of a file from start on, then those of the next files,
        each opening with its title."""
        yield from self.document(paths[index], reader)[1][start:]
        for path in paths[index + 1:]:
            title, blocks = self.document(path, reader)
            if title:
                yield Block("heading", text=title, level=1)
            yield from blocks

    def draw_table(self, lang, rng):
        """A small table of the text sources, or None."""
        for _ in range(30):
            _, paths, reader, index = self.pick_document(lang, rng)
            blocks = self.document(paths[index], reader)[1]
            tables = [b for b in blocks if b.kind == "table" and 2 <= len(b.rows) <= 14
                      and 2 <= len(b.rows[0]) <= 5 and cjk_share(block_text(b)) >= 0.3
                      and max(len(c) for r in b.rows for c in r) <= 40]
            if tables:
                return rng.choice(tables)
        return None

    def draw_sentences(self, lang, rng, chars):
        """Plain text of about chars characters (a short line or two)."""
        passage = self.draw(lang, rng, chars * 3, min_cjk=0.7, code=False)
        text = " ".join(b.text for b in passage.blocks if b.kind in ("para", "item"))
        cut = text[:chars]
        stop = max(cut.rfind("。"), cut.rfind("，"), cut.rfind("、"))
        return cut[:stop + 1] if stop > chars // 3 else cut
