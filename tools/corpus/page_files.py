"""Writing an upright page in its four turns (PNG, TIFF or JPEG, with or
without a stored resolution, the same both ways or, for a fax, one across
and one along the page). A file of code k is the upright page turned k
quarter turns counterclockwise: k clockwise quarter turns bring it upright."""

import os

from PIL import Image

# Code k: the upright page turned k quarter turns counterclockwise.
TURNS = [None, Image.Transpose.ROTATE_90, Image.Transpose.ROTATE_180, Image.Transpose.ROTATE_270]
EXTENSIONS = {"png": "png", "tiff": "tif", "jpeg": "jpg"}


def stored_resolution(rule, true_dpi, rng):
    """The resolution the file claims, by the slice's rule (0: none), or
    the pair across and along the upright page."""
    if rule == "true":
        return true_dpi
    if rule == "fax":
        return (true_dpi, true_dpi // 2 - 4)  # 204 x 98, a fax's normal mode
    choices = {"screen": [0, 72, 96], "camera": [0, 72], "any": [true_dpi, true_dpi, 0, 72]}[rule]
    if rule != "any":
        choices = [c for c in choices if c != true_dpi]
    return rng.choice(choices)


def save(image, path, fmt, stored, quality):
    pair = stored if isinstance(stored, tuple) else (stored, stored)
    options = {"dpi": pair} if stored else {}
    if fmt == "png":
        image.save(path, "PNG", optimize=False, compress_level=6, **options)
    elif fmt == "tiff":
        compression = "group4" if image.mode == "1" else "tiff_lzw"
        image.save(path, "TIFF", compression=compression, **options)
    elif fmt == "jpeg":
        image.convert("RGB" if image.mode == "RGB" else "L").save(path, "JPEG", quality=quality, **options)
    else:
        raise ValueError(fmt)


def write_turns(image, folder, stem, fmt, stored, quality=90):
    """Writes stem-codeK.ext for K = 0..3; returns [(file name, code)]."""
    written = []
    for code, turn in enumerate(TURNS):
        name = f"{stem}-code{code}.{EXTENSIONS[fmt]}"
        # A quarter turn swaps what runs across the file and along it.
        turned = stored[::-1] if isinstance(stored, tuple) and code % 2 else stored
        save(image if turn is None else image.transpose(turn), os.path.join(folder, name), fmt,
             turned, quality)
        written.append((name, code))
    return written
