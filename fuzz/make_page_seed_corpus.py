#!/usr/bin/env python3
"""Writes the seed corpus of the page reading fuzzer: a small file of every
format and depth the tool reads (PNG, TIFF, PBM/PGM/PPM, JPEG, WebP; palette,
alpha, 16 bits, several pages; PDFs of one image, of vector marks and turned),
files cut short or looped, and headers that declare more pixels than the
limit or than their file holds.

A seed is the file followed by the fuzzer's one parameter byte (read from the
end, as FuzzedDataProvider reads integers): limit 14, pages of up to 2^20
pixels, unless a seed says otherwise. See page_reading_fuzzer.cpp.

Needs Pillow (Debian's python3-pil) with WebP.
Usage: fuzz/make_page_seed_corpus.py [CORPUS_DIR]   (default: fuzz/corpus)
"""
import io
import os
import struct
import sys
import zlib

from PIL import Image

WIDTH, HEIGHT = 24, 16


def pattern(mode, size=(WIDTH, HEIGHT)):
    """A page whose every pixel differs from its neighbours in some channel."""
    image = Image.new(mode, size)
    w, h = size
    bands = len(image.getbands())
    top = 65535 if mode.startswith("I;16") else 255
    for y in range(h):
        for x in range(w):
            values = [((x * 37 + y * 11 + 83 * b) * 5) % (top + 1) for b in range(bands)]
            image.putpixel((x, y), values[0] if bands == 1 else tuple(values))
    return image


def encoded(image, fmt, **options):
    out = io.BytesIO()
    image.save(out, fmt, **options)
    return out.getvalue()


def palette_image(colours, transparency=None):
    image = Image.new("P", (WIDTH, HEIGHT))
    image.putpalette([v for i in range(colours) for v in (i * 40 % 256, (255 - i * 30) % 256, i * 7 % 256)])
    for y in range(HEIGHT):
        for x in range(WIDTH):
            image.putpixel((x, y), (x + y) % colours)
    options = {"bits": max(1, (colours - 1).bit_length())}
    if transparency is not None:
        options["transparency"] = transparency
    return image, options


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_header_only(width, height, depth, colour):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", b"\x78\x9c\x03\x00") + png_chunk(b"IEND", b""))


def tiff(pages, big_endian=False, compression=1):
    """A classic TIFF of 1-bit white pages given as (width, height) or, for a
    page whose data is missing, (width, height, False); each page's data is
    followed by its directory. Returns the bytes and the offset of each
    directory's link."""
    order = ">" if big_endian else "<"
    out = bytearray(b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 0)
    previous, links = 4, []
    for width, height, *stored in pages:
        data_at = len(out)
        data = bytes(((width + 7) // 8) * height if stored != [False] else 0)
        out += data + (b"\0" if len(data) % 2 else b"")
        directory = len(out)
        entries = [(256, 4, width), (257, 4, height), (258, 3, 1), (259, 3, compression),
                   (262, 3, 0), (273, 4, data_at), (277, 3, 1), (278, 4, height),
                   (279, 4, len(data))]
        out += struct.pack(order + "H", len(entries))
        for tag, kind, value in entries:
            out += struct.pack(order + "HHI", tag, kind, 1)
            out += struct.pack(order + ("HH" if kind == 3 else "I"), *((value, 0) if kind == 3 else (value,)))
        links.append(len(out))
        out += struct.pack(order + "I", 0)
        out[previous:previous + 4] = struct.pack(order + "I", directory)
        previous = links[-1]
    return bytes(out), links


def big_tiff():
    """BigTIFF with one 1-bit white 8 x 8 page."""
    data = bytes(8)
    entries = [(256, 3, 8), (257, 3, 8), (258, 3, 1), (259, 3, 1), (262, 3, 0), (273, 16, 16),
               (277, 3, 1), (278, 3, 8), (279, 16, len(data))]
    out = bytearray(b"II" + struct.pack("<HHHQ", 43, 8, 0, 16 + len(data))) + data
    out += struct.pack("<Q", len(entries))
    for tag, kind, value in entries:
        out += struct.pack("<HHQQ", tag, kind, 1, value)
    return bytes(out + struct.pack("<Q", 0))


def pdf(pages):
    """A PDF of pages given as (width, height, content, image, rotate) in
    points, image an (image dictionary entries, data) pair drawn as /Im0 or
    None, with its cross-reference table."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for width, height, content, image, rotate in pages:
        resources = b"<< >>"
        if image is not None:
            entries, data = image
            objects.append(b"<< /Type /XObject /Subtype /Image %s /Length %d >>\nstream\n%s\nendstream"
                           % (entries, len(data), data))
            resources = b"<< /XObject << /Im0 %d 0 R >> >>" % len(objects)
        objects.append(b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
        contents = len(objects)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Rotate %d "
                       b"/Resources %s /Contents %d 0 R >>" % (width, height, rotate, resources,
                                                               contents))
        kids.append(b"%d 0 R" % len(objects))
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), len(kids))
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1,
                                                                               xref)
    return bytes(out)


def pdf_seeds(gray, rgb):
    yield "pdf-image-bilevel-g4", encoded(gray.convert("1"), "PDF", resolution=150)
    yield "pdf-image-gray-jpeg", encoded(gray, "PDF", resolution=300)
    image, _ = palette_image(16)
    yield "pdf-image-palette", encoded(image, "PDF")
    yield "pdf-pages-mixed", encoded(gray, "PDF", save_all=True, append_images=[rgb])
    samples = bytes(((x * 37 + y * 11) * 5) % 256 for y in range(HEIGHT) for x in range(WIDTH))
    gray_image = (b"/Width %d /Height %d /ColorSpace /DeviceGray /BitsPerComponent 8" %
                  (WIDTH, HEIGHT), samples)
    flate_image = (gray_image[0] + b" /Filter /FlateDecode", zlib.compress(samples))
    yield "pdf-image-turned", pdf([(48, 32, b"q 0 -24 16 0 4 28 cm /Im0 Do Q", gray_image, 90),
                                   (48, 32, b"q 24 0 0 16 4 4 cm /Im0 Do Q", flate_image, 270)])
    yield "pdf-vector", pdf([(40, 30, b"0 0 0 rg 4 4 10 20 re f BT /F1 8 Tf 5 5 Td (x) Tj ET",
                              None, 0)])
    yield "pdf-image-and-marks", pdf([(48, 32, b"q 24 0 0 16 4 4 cm /Im0 Do Q 0 g 1 1 3 3 re f",
                                       flate_image, 0)])
    yield "pdf-image-bomb", pdf([(48, 32, b"q 24 0 0 16 4 4 cm /Im0 Do Q",
                                  (b"/Width 100000 /Height 100000 /ColorSpace /DeviceGray "
                                   b"/BitsPerComponent 8 /Filter /FlateDecode",
                                   zlib.compress(bytes(4096))), 0)])
    yield "pdf-page-bomb", pdf([(14400, 14400, b"0 0 0 rg 4 4 10 20 re f", None, 0)])
    whole = pdf([(40, 30, b"0 0 0 rg 4 4 10 20 re f", None, 0)] * 3)
    yield "pdf-cut-short", whole[:len(whole) * 2 // 3]


def seeds():
    gray = pattern("L")
    rgb = pattern("RGB")
    rgba = pattern("RGBA")
    yield "png-gray-8", encoded(gray, "PNG")
    yield "png-gray-16", encoded(pattern("I;16"), "PNG")
    yield "png-bilevel", encoded(gray.convert("1"), "PNG")
    yield "png-gray-alpha", encoded(pattern("LA"), "PNG")
    yield "png-rgb", encoded(rgb, "PNG")
    yield "png-rgba", encoded(rgba, "PNG")
    yield "png-dpi-300", encoded(gray, "PNG", dpi=(300, 300))
    yield "png-dpi-100000", encoded(gray, "PNG", dpi=(100000, 100000))
    for colours in (2, 4, 16, 200):
        image, options = palette_image(colours)
        yield "png-palette-%d" % colours, encoded(image, "PNG", **options)
    image, options = palette_image(4, transparency=0)
    yield "png-palette-transparent", encoded(image, "PNG", **options)
    yield "png-bomb", png_header_only(100000, 100000, 1, 0)
    yield "png-lying-rgba", png_header_only(12000, 12000, 8, 6)

    yield "jpeg-gray", encoded(gray, "JPEG")
    yield "jpeg-rgb", encoded(rgb, "JPEG", dpi=(200, 200))
    yield "jpeg-progressive", encoded(rgb, "JPEG", progressive=True)
    yield "jpeg-cmyk", encoded(rgb.convert("CMYK"), "JPEG")
    exif = Image.Exif()
    exif[0x0112] = 6  # stored on its side, shown turned a quarter clockwise
    yield "jpeg-exif-orientation", encoded(rgb, "JPEG", exif=exif.tobytes(), dpi=(300, 150))

    yield "webp-lossy", encoded(rgb, "WEBP", quality=50)
    yield "webp-lossless-alpha", encoded(rgba, "WEBP", lossless=True)

    yield "pnm-p1", b"P1\n4 2\n0 1 0 1\n1 0 1 0\n"
    yield "pnm-p2", b"P2\n3 2\n255\n0 128 255\n255 128 0\n"
    yield "pnm-p3", b"P3\n2 1\n255\n255 0 0 0 0 255\n"
    yield "pnm-p4", encoded(gray.convert("1"), "PPM")
    yield "pnm-p5", encoded(gray, "PPM")
    yield "pnm-p6", encoded(rgb, "PPM")
    yield "pnm-p7", (b"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" +
                     bytes([255, 0, 0, 255, 0, 0, 255, 0]))
    yield "pnm-bomb", b"P4\n20000 20000\n0123456789"

    for name, compression in (("none", "raw"), ("g3", "group3"), ("g4", "group4"),
                              ("packbits", "packbits")):
        yield "tiff-bilevel-" + name, encoded(gray.convert("1"), "TIFF", compression=compression)
    yield "tiff-gray-lzw", encoded(gray, "TIFF", compression="tiff_lzw")
    yield "tiff-gray-16", encoded(pattern("I;16"), "TIFF")
    yield "tiff-rgb-deflate", encoded(rgb, "TIFF", compression="tiff_adobe_deflate")
    yield "tiff-rgb-jpeg", encoded(rgb, "TIFF", compression="jpeg")
    yield "tiff-rgba", encoded(rgba, "TIFF", dpi=(300, 300))
    image, _ = palette_image(16)
    yield "tiff-palette", encoded(image, "TIFF")
    yield "tiff-pages-mixed", encoded(gray, "TIFF", save_all=True,
                                      append_images=[rgb, gray.convert("1")])
    yield "tiff-big-endian", tiff([(8, 8), (16, 4)], big_endian=True)[0]
    yield "tiff-bigtiff", big_tiff()
    many, links = tiff([(8, 4)] * 30)
    yield "tiff-30-pages", many
    yield "tiff-cut-chain", many[:len(many) // 2]
    yield "tiff-header-only", many[:8]
    looped = bytearray(many[:links[3] + 4])
    looped[links[3]:links[3] + 4] = struct.pack("<I", struct.unpack("<I", many[4:8])[0])
    yield "tiff-loop", bytes(looped)
    yield "tiff-unknown-compression", tiff([(8, 8), (8, 8)], compression=12345)[0]
    bomb, _ = tiff([(8, 8), (20000, 20000, False)])
    yield "tiff-bomb-page", bomb
    yield from pdf_seeds(gray, rgb)
    yield "not-an-image", b"hello, world\n"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    folder = os.path.join(root, "page_reading")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, "seed-" + name), "wb") as f:
            f.write(data + bytes([14]))


if __name__ == "__main__":
    main()
