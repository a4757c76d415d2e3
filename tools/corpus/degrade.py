"""What printing, scanning, faxing and photographing do to a clean page
image: faded toner and broken strokes, scanner noise, skew, dark borders and
punch holes, a bound book's show-through and gutter, a fax's rows at half
its columns' resolution, thresholding, and a camera's perspective, light,
blur and cast."""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from figures import smooth_field


def array(image):
    return np.asarray(image, dtype=np.float32)


def to_image(values, mode="L"):
    return Image.fromarray(np.clip(values, 0, 255).astype(np.uint8), mode)


def binarize(image, threshold):
    """A 1-bit image: pixels darker than threshold are black."""
    return image.point(lambda v: 255 if v >= threshold else 0).convert("1")


def blobs(rng, size, scale, share):
    """A mask, True on about share of the pixels, in blobs of about scale px."""
    w, h = size
    small = (max(2, int(w / scale)), max(2, int(h / scale)))
    noise = Image.fromarray((np.asarray(rng.random((small[1], small[0]))) * 255).astype(np.uint8))
    values = np.asarray(noise.resize(size, Image.BILINEAR), dtype=np.float32) / 255.0
    return values < np.quantile(values[:: 7, :: 7], share)


def light_print(image, rng, dpi):
    """Faded toner: lighter, thinner strokes with gaps, unevenly over the page."""
    if rng.random() < 0.6:
        # Thinner strokes: their edges lighten, thin ones stay as light lines.
        image = Image.blend(image, image.filter(ImageFilter.MaxFilter(3)), float(rng.uniform(0.3, 0.7)))
    ink = 255.0 - array(image)
    fade = smooth_field(rng, image.size, 4, rng.uniform(0.45, 0.65), rng.uniform(0.7, 0.95))
    ink *= fade
    # Toner missing in small blobs breaks the strokes.
    gaps = blobs(rng, image.size, max(1.5, dpi / 150), rng.uniform(0.1, 0.3))
    ink[gaps] *= rng.uniform(0.0, 0.4)
    values = 255.0 - ink + rng.normal(0, rng.uniform(1, 5), ink.shape)
    return to_image(values)


def add_speckle(values, rng, count, dark=True, size=2):
    h, w = values.shape
    ys, xs = rng.integers(0, h, count), rng.integers(0, w, count)
    for y, x in zip(ys, xs):
        r = int(rng.integers(1, size + 1))
        values[max(0, y - r // 2): y + (r + 1) // 2, max(0, x - r // 2): x + (r + 1) // 2] = \
            rng.uniform(0, 60) if dark else 255


def skew(image, degrees, fill):
    return image.rotate(degrees, resample=Image.BICUBIC, expand=True, fillcolor=fill)


def punch_holes(image, rng, dpi, side):
    """Two or three filing holes along one edge, dark as the scanner lid."""
    draw = ImageDraw.Draw(image)
    w, h = image.size
    r = int(dpi * rng.uniform(2.6, 3.2) / 25.4)
    inset = int(dpi * rng.uniform(9, 14) / 25.4)
    count = int(rng.choice([2, 2, 3]))
    gap = dpi * (80 if count == 2 else 108) / 25.4 / (1 if count == 2 else 2)
    along = h if side in ("left", "right") else w
    first = along / 2 - gap * (count - 1) / 2
    shade = int(rng.integers(0, 70))
    for i in range(count):
        c = int(first + i * gap)
        x, y = {"left": (inset, c), "right": (w - inset, c), "top": (c, inset)}[side]
        draw.ellipse([x - r, y - r, x + r, y + r], fill=shade)
    return image


def scan(image, rng, dpi, noise=1.0):
    """A scanner's copy: skew, a dark surround at some edges, punch holes,
    dust and grain, a little blur. Gray in, gray out."""
    if rng.random() < 0.4:
        punch_holes(image, rng, dpi, str(rng.choice(["left", "right", "top"])))
    angle = float(rng.uniform(-2.5, 2.5)) * noise
    # The scanner's lid or the space beyond the paper: dark, on some sides.
    lid = int(rng.integers(10, 90))
    out = skew(image, angle, lid)
    w, h = out.size
    pads = [int(rng.integers(0, int(dpi * 0.25))) if rng.random() < 0.5 else 0 for _ in range(4)]
    canvas = Image.new("L", (w + pads[0] + pads[2], h + pads[1] + pads[3]), lid)
    canvas.paste(out, (pads[0], pads[1]))
    # Crop back near the paper, leaving uneven dark edges.
    cut = [int(rng.integers(0, max(1, int(dpi * 0.15)))) for _ in range(4)]
    cw, ch = canvas.size
    canvas = canvas.crop((cut[0], cut[1], cw - cut[2], ch - cut[3]))
    values = array(canvas)
    values *= smooth_field(rng, canvas.size, 3, 0.9, 1.02)
    values += rng.normal(0, rng.uniform(3, 12) * noise, values.shape)
    add_speckle(values, rng, int(rng.integers(50, 1500) * noise), dark=True, size=max(2, dpi // 100))
    add_speckle(values, rng, int(rng.integers(0, 600) * noise), dark=False, size=2)
    image = to_image(values)
    if rng.random() < 0.6:
        image = image.filter(ImageFilter.GaussianBlur(float(rng.uniform(0.3, 1.0))))
    return image


def book_scan(image, rng, dpi):
    """A page of a bound book on a flatbed: aged paper, the print of the
    page behind it showing through mirrored, a shadow deepening toward the
    gutter, then what scan() does. Gray in, gray out."""
    ink = 255.0 - array(image)
    h, w = ink.shape
    # The page behind is set like this one, its lines between these.
    shift = (int(rng.integers(-dpi // 8, dpi // 8 + 1)), int(rng.integers(-dpi // 8, dpi // 8 + 1)))
    behind = np.roll(ink[:, ::-1], shift, axis=(0, 1))
    behind = array(to_image(behind).filter(ImageFilter.GaussianBlur(float(rng.uniform(0.8, 2.0)))))
    paper = rng.uniform(195, 240)
    values = paper - ink * (paper - rng.uniform(10, 50)) / 255.0 - behind * rng.uniform(0.06, 0.22)
    values *= smooth_field(rng, image.size, 3, rng.uniform(0.9, 0.97), 1.03)
    # The gutter: a shadow over some of the page's width on one side.
    reach = max(1, int(w * rng.uniform(0.04, 0.14)))
    ramp = (np.linspace(1.0, 0.0, reach) ** 2) * rng.uniform(50, 150)
    if rng.random() < 0.5:
        values[:, :reach] -= ramp[None, :]
    else:
        values[:, w - reach:] -= ramp[::-1][None, :]
    return scan(to_image(values), rng, dpi, noise=float(rng.uniform(0.3, 0.8)))


def fax(image, rng, dpi):
    """A fax in its normal mode: a light scan whose rows are sampled at
    half the resolution of its columns (each row the mean of two). Gray in,
    gray out, half as tall."""
    scanned = scan(image, rng, dpi, noise=float(rng.uniform(0.2, 0.6)))
    w, h = scanned.size
    return scanned.resize((w, max(1, h // 2)), Image.BOX)


def perspective_coefficients(source, target):
    """Coefficients of PIL's perspective transform that map each target
    corner back to its source corner."""
    rows, rhs = [], []
    for (x, y), (u, v) in zip(target, source):
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        rows.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        rhs += [u, v]
    return np.linalg.solve(np.array(rows, dtype=np.float64), np.array(rhs, dtype=np.float64)).tolist()


def photograph(page, rng, scale):
    """A photo of the page lying on a surface: returns (RGB image, the
    page's mean scale in it)."""
    page = page.convert("RGB")
    w, h = page.size
    margin = rng.uniform(0.04, 0.14)
    out_w, out_h = int(w * scale * (1 + 2 * margin)), int(h * scale * (1 + 2 * margin))
    angle = math.radians(rng.uniform(-4, 4))
    cx, cy = out_w / 2, out_h / 2
    corners = []
    for x, y in [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]:
        jx, jy = rng.uniform(-0.035, 0.035) * w, rng.uniform(-0.035, 0.035) * h
        x, y = (x + jx) * scale, (y + jy) * scale
        corners.append((cx + x * math.cos(angle) - y * math.sin(angle),
                        cy + x * math.sin(angle) + y * math.cos(angle)))
    source = [(0, 0), (w, 0), (w, h), (0, h)]
    coefficients = perspective_coefficients(source, corners)
    warped = page.transform((out_w, out_h), Image.PERSPECTIVE, coefficients, Image.BICUBIC)
    mask = Image.new("L", page.size, 255).transform((out_w, out_h), Image.PERSPECTIVE,
                                                    coefficients, Image.BILINEAR)
    surface = np.ones((out_h, out_w, 3), np.float32) * rng.uniform(40, 200, 3)
    surface += rng.normal(0, 6, surface.shape)
    photo = Image.composite(warped, to_image(surface, "RGB"), mask)
    # Uneven light, a colour cast, softness, grain.
    values = array(photo)
    light = smooth_field(rng, (out_w, out_h), 3,
                         rng.uniform(0.5, 0.8), rng.uniform(0.95, 1.1))
    yy, xx = np.mgrid[0:out_h, 0:out_w]
    vignette = 1 - 0.35 * (((xx - cx) / out_w) ** 2 + ((yy - cy) / out_h) ** 2) * rng.uniform(0.5, 1.5)
    cast = np.array([1.0, rng.uniform(0.92, 1.0), rng.uniform(0.78, 0.97)], np.float32)
    if rng.random() < 0.3:
        cast = cast[::-1]
    values *= (light * vignette)[..., None] * cast
    values += rng.normal(0, rng.uniform(2, 7), values.shape)
    photo = to_image(values, "RGB").filter(ImageFilter.GaussianBlur(float(rng.uniform(0.5, 1.6))))
    edges = [math.dist(corners[i], corners[(i + 1) % 4]) / (w if i % 2 == 0 else h) for i in range(4)]
    return photo, sum(edges) / 4
