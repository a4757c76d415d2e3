"""What goes on a page of each kind, as blocks: running text; a table page
with a title and little text; text with figures and tables; a sparse page
of a title and a few lines."""

import os

import figures
import table_content
from design import capacity
from text_sources import Block, cjk_share

RULINGS = ["grid", "booktabs", "lines", "plain"]


def running_text(library, rng, design, pages=1.0):
    passage = library.draw(design.lang, rng, int(capacity(design) * 1.3 * pages))
    design.running_head = passage.title
    return passage.blocks


def made_table(rng, lang, ruling=None):
    title, rows = table_content.make_table(lang, rng)
    return Block("table", text=title, rows=rows, label=ruling or rng.choice(RULINGS))


def table_page(library, rng, design):
    """A title, a line or two of text, one or two tables, a note."""
    lang = design.lang
    first = made_table(rng, lang)
    blocks = [Block("title", text=f"{rng.randrange(2015, 2026)}年 {first.text}")]
    if rng.random() < 0.7:
        blocks.append(Block("para", text=library.draw_sentences(lang, rng, rng.randrange(30, 120))))
    blocks.append(Block("table", rows=first.rows, label=first.label))
    for _ in range(rng.choice((0, 1, 1, 2))):
        more = made_table(rng, lang, first.label)
        blocks += [Block("heading", text=more.text, level=2), Block("table", rows=more.rows, label=more.label)]
    if rng.random() < 0.6:
        note = table_content.WORDS[lang]["labels"]["note"]
        blocks.append(Block("para", text=f"{note}：" + library.draw_sentences(lang, rng, rng.randrange(20, 70))))
    return blocks


def mixed_page(library, rng, design, folder):
    """Running text with figures and tables set early enough to be on the
    first page."""
    blocks = running_text(library, rng, design)
    words = table_content.WORDS[design.lang]["goods"] + table_content.WORDS[design.lang]["subjects"]
    extras = []
    for n in range(rng.choice((1, 2, 2, 3))):
        if rng.random() < 0.5:
            path = os.path.join(folder, f"figure{n}.png")
            figures.make_figure(rng, design.lang, rng.sample(words, 6), path)
            caption = ("図" if design.lang == "jpn" else "圖" if design.lang == "chi_tra" else "图") + \
                f" {rng.randrange(1, 20)}  " + library.draw_sentences(design.lang, rng, rng.randrange(8, 30))
            width = rng.randrange(22, 32) if design.vertical else rng.randrange(70, 100)
            extras.append(Block("figure", label=os.path.basename(path), text=caption, level=width))
        else:
            table = library.draw_table(design.lang, rng) if rng.random() < 0.5 else None
            extras.append(Block("table", rows=table.rows, label=rng.choice(RULINGS)) if table
                          else made_table(rng, design.lang))
    room = min(len(blocks), 8)  # the first blocks stand on the first page
    slots = sorted(rng.sample(range(1, max(2, room)), min(len(extras), max(1, room - 1))))
    for slot, extra in reversed(list(zip(slots, extras))):
        blocks.insert(slot, extra)
    return blocks


def sparse_page(library, rng, design):
    """A title and a few short lines on an otherwise empty page."""
    lang = design.lang
    title = ""
    for _ in range(20):
        passage = library.draw(lang, rng, 300)
        headings = [b.text for b in passage.blocks if b.kind == "heading" and cjk_share(b.text) >= 0.5]
        if headings:
            title = rng.choice(headings)
            break
    title = title or library.draw_sentences(lang, rng, 16)
    blocks = [Block("space", level=rng.randrange(5, 120 if not design.vertical else 60)),
              Block("title", text=title)]
    for _ in range(rng.randrange(0, 5)):
        blocks.append(Block("para", text=library.draw_sentences(lang, rng, rng.randrange(10, 60))))
    design.page_style = rng.choice(["empty", "plain"])
    return blocks
