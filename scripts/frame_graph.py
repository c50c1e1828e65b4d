#!/usr/bin/env python3
"""Draws frame-time graphs as one PNG, a panel a level, from the files that
`coachline --frame-times FILE` writes (the wall time of each frame in ms,
first on each line). Standard library only.

    scripts/frame_graph.py OUT.png LABEL=FILE [LABEL=FILE ...]

Each panel plots every frame's time against its number, with lines at 16.7 ms
(60 fps), 25 ms and 50 ms, the frames over 50 ms capped at the top.
"""
import struct
import sys
import zlib

# A 3x5 pixel font: each glyph is five rows of three bits.
FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111", "J": "001001001101010",
    "K": "101101110101101", "L": "100100100100111", "M": "101111111101101", "N": "110101101101101",
    "O": "010101101101010", "P": "110101110100100", "Q": "010101101110011", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "V": "101101101101010",
    "W": "101101111111101", "X": "101101010101101", "Y": "101101010010010", "Z": "111001010100111",
    ":": "000010000010000", ".": "000000000000010", "-": "000000111000000", " ": "000000000000000",
    "/": "001001010100100", "%": "101001010100101", "(": "010100100100010", ")": "010001001001010",
    ",": "000000000010100", "=": "000111000111000",
}

WIDTH, PANEL_H, MARGIN = 1200, 170, 40
CAP_MS = 60.0


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = bytearray(b"\xff" * (width * height * 3))

    def dot(self, x, y, rgb):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(rgb)

    def rect(self, x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.dot(x, y, rgb)

    def text(self, x, y, s, rgb=(0, 0, 0), scale=2):
        for ch in s.upper():
            glyph = FONT.get(ch, FONT[" "])
            for r in range(5):
                for c in range(3):
                    if glyph[r * 3 + c] == "1":
                        self.rect(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, rgb)
            x += 4 * scale

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def panel(canvas, top, label, frames):
    left, right = MARGIN + 30, WIDTH - 10
    bottom = top + PANEL_H - 30
    height = bottom - (top + 20)
    canvas.rect(left, top + 20, right, bottom, (248, 248, 248))

    def y_of(ms):
        return bottom - int(min(ms, CAP_MS) / CAP_MS * height)

    for ms, rgb in ((16.7, (120, 190, 120)), (25, (230, 170, 60)), (50, (220, 80, 80))):
        canvas.rect(left, y_of(ms), right, y_of(ms) + 1, rgb)
        canvas.text(left - 30, y_of(ms) - 5, "{:g}".format(ms), rgb)
    after = frames[1:] or [0]
    ordered = sorted(after)
    p99 = ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))]
    fps = 1000 * len(after) / max(sum(after), 1e-9)
    canvas.text(left, top + 4, "{}   {} FRAMES   MEAN {:.0f} FPS   P99 {:.1f} MS   WORST AFTER FIRST {:.1f} MS".format(
        label, len(frames), fps, p99, max(after)))
    n = max(len(frames), 1)
    span = right - left
    # Each column shows the slowest frame that falls in it, so that no spike is lost.
    for col in range(span):
        lo, hi = col * n // span, max(col * n // span + 1, (col + 1) * n // span)
        chunk = frames[lo:hi]
        if not chunk:
            continue
        worst = max(chunk)
        rgb = (200, 40, 40) if worst > 50 else (40, 90, 200)
        canvas.rect(left + col, y_of(worst), left + col + 1, bottom, rgb)
    canvas.text(left, bottom + 6, "FRAME 1", (90, 90, 90))
    canvas.text(right - 60, bottom + 6, str(n), (90, 90, 90))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, series = sys.argv[1], []
    for arg in sys.argv[2:]:
        label, _, path = arg.partition("=")
        with open(path) as f:
            series.append((label, [float(line.split()[0]) for line in f if line.strip()]))
    canvas = Canvas(WIDTH, 30 + PANEL_H * len(series))
    canvas.text(MARGIN, 8, "FRAME TIME IN MS, 1280X720, LLVMPIPE ON TWO CORES", scale=2)
    for i, (label, frames) in enumerate(series):
        panel(canvas, 30 + i * PANEL_H, label, frames)
    canvas.png(out)


if __name__ == "__main__":
    main()
