"""Figure images for mixed pages: bar and line charts with digit axes and
CJK labels, block diagrams with arrows, and photograph-like halftones."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import fonts


def smooth_field(rng, size, cells, low=0.0, high=1.0):
    """Random values on a coarse grid blown up smoothly to size (w, h); rng
    is a random.Random or a numpy Generator."""
    grid = np.array([[rng.random() for _ in range(cells)] for _ in range(cells)], dtype=np.float32)
    field = Image.fromarray((grid * 255).astype(np.uint8)).resize(size, Image.BICUBIC)
    return low + (high - low) * np.asarray(field, dtype=np.float32) / 255.0


def label_font(lang, px):
    path, index = fonts.DRAWING_FONTS[lang]
    return ImageFont.truetype(path, px, index=index)


def bar_chart(rng, lang, labels, size):
    w, h = size
    image = Image.new("L", size, 255)
    draw = ImageDraw.Draw(image)
    digits = ImageFont.truetype(fonts.DIGIT_FONT, h // 22)
    text = label_font(lang, h // 20)
    left, bottom, top = w // 9, h - h // 8, h // 12
    top_value = rng.choice((50, 100, 200, 500, 1000))
    draw.line([(left, top), (left, bottom), (w - w // 30, bottom)], fill=0, width=max(1, h // 300))
    for i in range(6):
        y = bottom - (bottom - top) * i // 5
        draw.line([(left - 6, y), (left, y)], fill=0, width=1)
        draw.text((left - 8, y), str(top_value * i // 5), fill=0, font=digits, anchor="rm")
    bars = len(labels)
    step = (w - left - w // 20) / bars
    grays = [rng.randrange(40, 200) for _ in range(rng.choice((1, 2)))]
    for i, name in enumerate(labels):
        x0 = left + i * step + step * 0.2
        for g, gray in enumerate(grays):
            value = rng.uniform(0.1, 0.95)
            bw = step * 0.6 / len(grays)
            draw.rectangle([x0 + g * bw, bottom - (bottom - top) * value, x0 + (g + 1) * bw, bottom],
                           fill=gray, outline=0)
        draw.text((x0 + step * 0.3, bottom + 6), name, fill=0, font=text, anchor="mt")
    return image


def line_chart(rng, lang, labels, size):
    w, h = size
    image = Image.new("L", size, 255)
    draw = ImageDraw.Draw(image)
    digits = ImageFont.truetype(fonts.DIGIT_FONT, h // 22)
    left, bottom, top, right = w // 9, h - h // 8, h // 12, w - w // 20
    draw.rectangle([left, top, right, bottom], outline=0, width=1)
    for i in range(1, 5):
        y = top + (bottom - top) * i // 5
        draw.line([(left, y), (right, y)], fill=180, width=1)
        draw.text((left - 6, y), f"{(5 - i) * 20}", fill=0, font=digits, anchor="rm")
    years = rng.randint(2000, 2015)
    points = rng.randint(6, 12)
    for i in range(points):
        x = left + (right - left) * i / (points - 1)
        if i % 2 == 0:
            draw.text((x, bottom + 6), str(years + i), fill=0, font=digits, anchor="mt")
    for series in range(rng.randint(1, 3)):
        value, line = rng.uniform(0.2, 0.8), []
        for i in range(points):
            value = min(0.95, max(0.05, value + rng.uniform(-0.15, 0.15)))
            line.append((left + (right - left) * i / (points - 1), bottom - (bottom - top) * value))
        draw.line(line, fill=series * 70, width=max(2, h // 150))
        for x, y in line:
            draw.rectangle([x - 4, y - 4, x + 4, y + 4], fill=series * 70)
    font = label_font(lang, h // 20)
    draw.text((right - 10, top + 10), labels[0], fill=0, font=font, anchor="rt")
    return image


def diagram(rng, lang, labels, size):
    w, h = size
    image = Image.new("L", size, 255)
    draw = ImageDraw.Draw(image)
    font = label_font(lang, h // 12)
    boxes = min(len(labels), rng.randint(3, 5))
    bw, bh = w // (boxes * 3), h // 5
    rows = [h // 3, 2 * h // 3]
    centres = []
    for i in range(boxes):
        cx = w * (2 * i + 1) // (2 * boxes)
        cy = rows[i % 2] if rng.random() < 0.5 else h // 2
        draw.rectangle([cx - bw, cy - bh // 2, cx + bw, cy + bh // 2], outline=0, width=2)
        draw.text((cx, cy), labels[i], fill=0, font=font, anchor="mm")
        centres.append((cx, cy))
    for (x0, y0), (x1, y1) in zip(centres, centres[1:]):
        draw.line([(x0 + bw, y0), (x1 - bw, y1)], fill=0, width=2)
        draw.polygon([(x1 - bw, y1), (x1 - bw - 12, y1 - 6), (x1 - bw - 12, y1 + 6)], fill=0)
    return image


def halftone(rng, _lang, _labels, size):
    """A photograph-like picture: soft shapes and shading."""
    w, h = size
    shade = smooth_field(rng, size, 5, 40, 230)
    image = Image.fromarray(shade.astype(np.uint8))
    draw = ImageDraw.Draw(image)
    for _ in range(rng.randint(2, 6)):
        x, y, r = rng.randrange(w), rng.randrange(h), rng.randrange(h // 10, h // 3)
        draw.ellipse([x - r, y - r, x + r, y + r], fill=rng.randrange(20, 240))
    return image.filter(ImageFilter.GaussianBlur(h / 60))


KINDS = {"bar": bar_chart, "line": line_chart, "diagram": diagram, "photo": halftone}


def make_figure(rng, lang, labels, path, kind=None):
    """Writes a figure image to path; returns its kind."""
    kind = kind or rng.choice(sorted(KINDS))
    size = (rng.randrange(900, 1300), rng.randrange(550, 850))
    KINDS[kind](rng, lang, labels, size).save(path)
    return kind
