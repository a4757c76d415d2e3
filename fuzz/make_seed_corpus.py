#!/usr/bin/env python3
"""Writes the seed corpus of both fuzzers: inputs that reach every stage of
the library (samples found and scored, votes agreeing, zones, the host's
lines, exhausted memory, bad input, misbehaving hosts), which random bytes
reach only slowly.

Each seed is encoded for FuzzedDataProvider as the fuzzers read it: integers
from the end of the input, byte runs from the front, the rest in between. The
order of the calls below must follow the input layout that each fuzzer states
in its opening comment; change both together.

Usage: fuzz/make_seed_corpus.py [CORPUS_DIR]   (default: fuzz/corpus)
"""
import os
import sys

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1


class Provider:
    """Builds one input in the order FuzzedDataProvider consumes it."""

    def __init__(self):
        self.head = bytearray()  # ConsumeBytes, from the front
        self.tail = bytearray()  # integers, in the order they are read
        self.rest = bytearray()  # ConsumeRemainingBytes

    def range(self, value, lo, hi, bits=32):
        assert lo <= value <= hi, (value, lo, hi)
        span = (hi - lo) % 2**64
        count = 0
        while count * 8 < bits and (span >> (count * 8)) > 0:
            count += 1
        self.tail += (value - lo).to_bytes(count, "big") if count else b""
        return self

    def u8(self, v):
        return self.range(v, 0, 255, 8)

    def u16(self, v):
        return self.range(v, 0, 2**16 - 1, 16)

    def u32(self, v):
        return self.range(v, 0, 2**32 - 1, 32)

    def i32(self, v):
        return self.range(v, INT_MIN, INT_MAX, 32)

    def flag(self, b):
        return self.u8(1 if b else 0)

    def raw(self, data):
        self.head += bytes(data)
        return self

    def remaining(self, data):
        self.rest += bytes(data)
        return self

    def data(self):
        return bytes(self.head + self.rest + self.tail[::-1])


class Script:
    """The fuzzed host's script (fuzz_host.cpp), call by call."""

    def __init__(self):
        self.out = bytearray()

    def byte(self, v):
        self.out.append(v & 0xFF)

    def u16(self, v):
        self.out += (v & 0xFFFF).to_bytes(2, "little")

    def i32(self, v):
        self.out += (v & 0xFFFFFFFF).to_bytes(4, "little")

    def recognize(self, distances, nested=False, hooks=False):
        """One recognizer call reporting one character per distance."""
        if nested:
            self.byte(0xEE)
        count = len(distances)
        assert count < 12 and not (hooks and count)
        self.byte(0xC0 if hooks else count)  # 0xC0: calls the hooks, no answer
        self.u16(0x1234)
        for d in distances:
            self.u16(0x4E00)
            self.byte(d)
        self.i32(0)

    def flood(self, extra):
        self.byte(240)
        self.u16(extra)
        self.u16(0x5151)
        self.i32(-1)

    def sample(self, best, low=10, high=200):
        """The four showings of one sample: position `best` reads well."""
        for position in range(4):
            self.recognize([low if position == best else high])

    def line_size(self, width, height, mode=0, extra=(), nested=False):
        if nested:
            self.byte(0xEE)
        else:
            self.byte(0)
        self.byte(mode)
        self.u16(width - 1)
        self.byte(height - 1)
        self.byte(0)  # small side
        for b in extra:
            self.byte(b)
        self.i32(0)

    def line_draw(self, mode=0, extra=(), direction=0, density=90):
        self.byte(mode)
        self.u16(0x2468)
        for b in extra:
            self.byte(b)
        self.byte(density)
        self.byte(direction)
        self.i32(0)


# ---- AutoOrient ----

def side(p, n):
    k = max(0, (n - 1).bit_length())
    p.range(k, 0, 12)
    p.range(n, 1, 1 << k)


def text_block(p, w, h, left, top, right, bottom, vertical=False, hollow=True, pitch=60,
               thickness=32, glyph=28, gap=8):
    p.u8(0)
    p.range(left, 0, w - 1)
    p.range(top, 0, h - 1)
    p.range(right - left, 0, w)
    p.range(bottom - top, 0, h)
    p.flag(vertical)
    p.flag(hollow)
    p.range(pitch, 2, 160)
    p.range(thickness, 1, pitch)
    p.range(glyph, 2, 120)
    p.range(gap, 0, 60)


def resolution(p, dpi):
    usual = [72, 100, 150, 200, 300, 400, 600, 1200]
    if dpi in usual:
        p.u8(usual.index(dpi))
    elif 1 <= dpi <= 100000:
        p.u8(6).range(dpi, 1, 100000)
    else:
        p.u8(7).i32(dpi)


def auto_orient_seed(width=1000, height=1400, blocks=(), entry=0, xres=300, yres=300,
                     zones=None, seed=0, negative_count=None, layout=None, mode=1,
                     orientation=3, callbacks=0, fail=None, spoil=None, script=b"",
                     extra_ops=()):
    """zones: None for a random search seeded by `seed`, else a list of
    (left, top, right, bottom, kind) on the page. layout: None, or a list of
    (kind, numLines) zones with the page's own size."""
    p = Provider()
    p.u8(entry)
    side(p, width)
    side(p, height)
    p.u8(0)  # padding bits
    p.range(len(blocks) + len(extra_ops), 0, 12)
    for b in blocks:
        text_block(p, width, height, *b[:4], **b[4] if len(b) > 4 else {})
    for op in extra_ops:
        op(p, width, height)
    for reserved in (0x11111111, -1, 7):
        p.i32(reserved)
    resolution(p, xres)
    resolution(p, yres)
    if zones is None:
        p.u8(0).range(seed, -8, 24)
    else:
        p.u8(240 if negative_count is not None else 96)
        p.range(len(zones), 1, 24)
        for (l, t, r, b, kind) in zones:
            if all(0 <= v for v in (l, t)) and r <= width - 1 and b <= height - 1 and l <= r and t <= b:
                p.u8(0)
                p.range(l, 0, width - 1).range(t, 0, height - 1)
                p.range(r, 0, width - 1).range(b, 0, height - 1)
            else:
                p.u8(3).i32(l).i32(t).i32(r).i32(b)
            assert kind in (0, 1) or kind >= 224  # 224 and up: kept as it is
            p.u8(kind)
        if negative_count is not None:
            p.range(negative_count, INT_MIN, -1)
    if layout is None:
        p.u8(0)
    else:
        p.u8(1)  # the page's size and rows
        p.range(len(layout), 0, 12)
        for kind, lines in layout:
            assert kind == 2 or kind >= 200  # below 200 reads as 2
            p.u8(0 if kind == 2 else kind)
            p.u8(0).range(lines, -2, 24)
    p.i32(mode)
    if 0 <= orientation <= 3:
        p.u8(0).range(orientation, 0, 3)
    else:
        p.u8(200).i32(orientation)
    p.u8(callbacks)
    if fail is None:
        p.u8(0)
    else:
        at, after = fail
        p.u8(200).u16((at - 1) * 2 + (1 if after else 0))
    if spoil is not None:
        p.range(spoil, INT_MIN, 0)
    p.remaining(script)
    return p.data()


def samples_script(bests, groups=15):
    s = Script()
    for i in range(groups):
        s.sample(bests[i % len(bests)])
    return s


def lines_script(lines, best=1, draw_mode=0, draw_extra=(), size_mode=0, size_extra=(),
                 refused=False):
    s = Script()
    for i in range(lines):
        s.line_size(300, 40, size_mode, size_extra)
        if refused:
            continue  # no drawing, no showing
        s.line_draw(draw_mode, draw_extra, direction=i % 2)
        s.sample(best, low=10, high=120)
    return s


def noise_op(p, w, h):
    p.u8(3).range(0, -8, w).range(0, -8, h).range(w, 0, w).range(h, 0, h)
    p.u32(12345).u8(40)


def bar_op(p, w, h):
    p.u8(1).range(50, -8, w).range(300, -8, h).range(500, 0, w).range(3, 0, h)


def raw_op(p, w, h):
    p.u8(4).range(0, -8, w).range(10, -8, h).range(0, 0, w).range(0, 0, h)
    p.range(64, 0, 4096).range(2, 0, (w + 7) // 8 - 1)
    p.raw(bytes(range(64)))


HORIZONTAL = [(100, 100, 900, 1300)]
VERTICAL = [(100, 100, 900, 1300, {"vertical": True})]
ZONES_H = [(100, 100, 900, 400, 0), (100, 500, 900, 800, 0), (100, 900, 900, 1300, 0)]
ZONES_V = [(100, 100, 400, 1300, 1), (500, 100, 900, 1300, 1)]


def auto_orient_seeds():
    seeds = {}
    seeds["random-agree"] = auto_orient_seed(blocks=HORIZONTAL, script=samples_script([1]).out)
    seeds["random-vertical"] = auto_orient_seed(blocks=VERTICAL, seed=9,
                                                script=samples_script([3]).out)
    seeds["random-second-thresholds"] = auto_orient_seed(
        blocks=HORIZONTAL, mode=0x10000, seed=3, script=samples_script([2, 2, 0]).out)
    seeds["random-disagree"] = auto_orient_seed(blocks=HORIZONTAL, seed=20,
                                                script=samples_script([0, 1, 2, 3]).out)
    seeds["zones-horizontal"] = auto_orient_seed(blocks=HORIZONTAL, zones=ZONES_H,
                                                 script=samples_script([2]).out)
    seeds["zones-vertical"] = auto_orient_seed(blocks=VERTICAL, zones=ZONES_V,
                                               script=samples_script([1, 3]).out)
    seeds["zones-outside-and-odd-kinds"] = auto_orient_seed(
        blocks=HORIZONTAL,
        zones=[(-500, -500, 5000, 300, 0), (900, 1300, 100, 100, 0), (INT_MIN, INT_MIN, INT_MAX,
                                                                       INT_MAX, 1),
               (100, 500, 900, 800, 231), (2000, 2000, 3000, 3000, 0), (100, 900, 900, 1300, 0)],
        script=samples_script([1]).out)
    seeds["zones-none-usable"] = auto_orient_seed(blocks=HORIZONTAL,
                                                  zones=[(100, 100, 900, 400, 255)],
                                                  layout=[(2, 3)], script=lines_script(3).out)
    seeds["zones-negative-count"] = auto_orient_seed(blocks=HORIZONTAL, zones=ZONES_H,
                                                     negative_count=-3, layout=[(2, 4)],
                                                     script=lines_script(4).out)
    seeds["host-lines"] = auto_orient_seed(layout=[(2, 6), (200, 3), (2, 5)],
                                           script=lines_script(11).out)
    seeds["host-lines-lowered"] = auto_orient_seed(
        layout=[(2, 6)], script=lines_script(6, draw_mode=1, draw_extra=(0x10, 0, 0x05, 0)).out)
    seeds["host-lines-raised"] = auto_orient_seed(
        layout=[(2, 6)], script=lines_script(6, draw_mode=2, draw_extra=(9, 9)).out)
    seeds["host-lines-bad-sizes"] = auto_orient_seed(
        layout=[(2, 8)], script=lines_script(8, size_mode=4 | 0x20 | 0x40, size_extra=(1, 2), refused=True).out)
    seeds["host-lines-enormous"] = auto_orient_seed(
        layout=[(2, 8)], script=lines_script(8, size_mode=5, size_extra=(2, 2), refused=True).out)
    seeds["host-lines-no-layout"] = auto_orient_seed(script=samples_script([1]).out)
    flood = Script()
    for _ in range(8):
        flood.flood(3000)
    seeds["recognizer-flood"] = auto_orient_seed(blocks=HORIZONTAL, script=flood.out)
    silent = Script()
    for _ in range(60):
        silent.recognize([])
    seeds["recognizer-silent"] = auto_orient_seed(blocks=HORIZONTAL, layout=[(2, 2)],
                                                  script=silent.out)
    nested = Script()
    nested.recognize([10], nested=True, hooks=False)
    nested.recognize([], hooks=True)
    for _ in range(14):
        nested.sample(1)
    seeds["nested-calls"] = auto_orient_seed(blocks=HORIZONTAL, zones=ZONES_H, script=nested.out)
    seeds["no-recognizer"] = auto_orient_seed(blocks=HORIZONTAL, callbacks=250, layout=[(2, 2)],
                                              script=lines_script(2).out)
    seeds["no-line-callback"] = auto_orient_seed(callbacks=251, layout=[(2, 2)])
    for at, after in ((1, False), (3, True), (9, False), (40, True)):
        seeds["memory-%d%s" % (at, "-on" if after else "")] = auto_orient_seed(
            blocks=HORIZONTAL, zones=ZONES_H, layout=[(2, 2)], fail=(at, after),
            script=samples_script([1]).out)
    seeds["memory-host-lines"] = auto_orient_seed(layout=[(2, 6)], fail=(6, False),
                                                  script=lines_script(6).out)
    seeds["resolution-low"] = auto_orient_seed(blocks=HORIZONTAL, xres=1, yres=3,
                                               script=samples_script([1]).out)
    seeds["resolution-high"] = auto_orient_seed(blocks=HORIZONTAL, xres=INT_MAX, yres=99999,
                                                zones=ZONES_H, script=samples_script([1]).out)
    seeds["page-small"] = auto_orient_seed(width=9, height=3, blocks=[(0, 0, 8, 2)],
                                           script=samples_script([0]).out)
    seeds["page-noise"] = auto_orient_seed(width=640, height=480, extra_ops=(noise_op, bar_op,
                                                                            raw_op),
                                           script=samples_script([1]).out)
    seeds["caller-junk-orientation"] = auto_orient_seed(orientation=77, layout=[(2, 1)])
    # Bad input at the entry: null record, null rows, sizes and resolutions.
    for kind, spoil in ((0, None), (1, None), (2, -5), (3, INT_MIN), (4, 0), (5, -300), (6, None)):
        seeds["entry-%d" % kind] = auto_orient_seed(entry=240 + kind, blocks=HORIZONTAL,
                                                    zones=ZONES_H if kind == 6 else None,
                                                    spoil=spoil)
    return seeds


# ---- RotateOrientImage ----

def rotate_seed(width, height, depth, rotation, pixels, nulls=0, junk=0x5A):
    p = Provider()
    p.u8(0)  # geometry: sizes of 1 to 2^k
    depths = {1: 0, 8: 1, 24: 2}
    if depth in depths:
        p.u8(depths[depth])
    else:
        p.u8(250)
    if 1 <= rotation <= 3:
        p.u8(rotation - 1)
    else:
        p.u8(240)
    p.u8(nulls)
    if depth not in depths:
        p.i32(depth)
    if not 1 <= rotation <= 3:
        p.i32(rotation)
    side_rotate(p, width)
    side_rotate(p, height)
    p.u8(junk)
    p.remaining(pixels)
    return p.data()


def side_rotate(p, n):
    k = max(0, (n - 1).bit_length())
    p.range(k, 0, 10)
    p.range(n, 1, 1 << k)


def rotate_seeds():
    seeds = {}
    pattern = bytes((i * 37 + 11) & 0xFF for i in range(97))
    for depth in (1, 8, 24):
        for rotation in (1, 2, 3):
            for w, h in ((3, 2), (9, 1), (64, 65), (33, 7)):
                seeds["d%d-r%d-%dx%d" % (depth, rotation, w, h)] = rotate_seed(
                    w, h, depth, rotation, pattern)
    seeds["one-bit-corner"] = rotate_seed(3, 2, 1, 1, bytes([0xC0, 0x00]))
    seeds["rotation-0"] = rotate_seed(8, 8, 8, 0, pattern)
    seeds["rotation-4"] = rotate_seed(8, 8, 8, 4, pattern)
    seeds["depth-16"] = rotate_seed(8, 8, 16, 1, pattern)
    seeds["depth-4"] = rotate_seed(8, 8, 4, 2, pattern)
    for nulls in (253, 254, 255):
        seeds["null-%d" % nulls] = rotate_seed(8, 8, 1, 1, pattern, nulls=nulls)
    return seeds


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    for fuzzer, seeds in (("auto_orient", auto_orient_seeds()),
                          ("rotate_orient_image", rotate_seeds())):
        folder = os.path.join(root, fuzzer)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed-" + name), "wb") as f:
                f.write(data)
        print("%s: %d seeds in %s" % (fuzzer, len(seeds), folder))


if __name__ == "__main__":
    main()
