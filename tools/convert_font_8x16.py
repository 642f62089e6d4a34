#!/usr/bin/env python3
"""Converts an 8x16 code page 437 bitmap font in X11 PCF form into the C++ glyph table of the
text screen (machine/font_8x16.cpp). Run once; the generated file is kept in the tree.

    apt-get install xfonts-terminus-dos xfonts-terminus
    tools/convert_font_8x16.py /usr/share/fonts/X11/misc/ter-u16n_ibm437.pcf.gz \
        /usr/share/doc/xfonts-terminus-dos/copyright \
        /usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz > machine/font_8x16.cpp

The code page font lacks a few of the pictures the PC shows for control codes (07h, the
bullet, and 0Eh, the two notes); they come from the same font's Unicode form.

The font's own licence text is copied from the package's copyright file into the header
comment of the output, as the font's licence asks.
"""
import gzip
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_ACCELERATORS = 1 << 1
PCF_COMPRESSED_METRICS = 0x100

CELL_WIDTH = 8
CELL_HEIGHT = 16


class Table:
    def __init__(self, data, offset):
        self.data = data
        self.format, = struct.unpack_from("<I", data, offset)
        self.big_endian = bool(self.format & (1 << 2))
        self.position = offset + 4

    def read(self, code):
        order = ">" if self.big_endian else "<"
        values = struct.unpack_from(order + code, self.data, self.position)
        self.position += struct.calcsize(order + code)
        return values if len(values) > 1 else values[0]


def read_pcf(data):
    if data[:4] != b"\x01fcp":
        sys.exit("not a PCF font")
    count, = struct.unpack_from("<I", data, 4)
    tables = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        tables[kind] = offset

    accelerators = Table(data, tables.get(PCF_BDF_ACCELERATORS, tables.get(PCF_ACCELERATORS)))
    accelerators.read("8B")
    font_ascent, font_descent = accelerators.read("ii")
    if font_ascent + font_descent != CELL_HEIGHT:
        sys.exit(f"font is {font_ascent + font_descent} rows high, not {CELL_HEIGHT}")

    metrics_table = Table(data, tables[PCF_METRICS])
    metrics = []
    if metrics_table.format & PCF_COMPRESSED_METRICS:
        for _ in range(metrics_table.read("h")):
            left, right, width, ascent, descent = (v - 0x80 for v in metrics_table.read("5B"))
            metrics.append((left, right, width, ascent, descent))
    else:
        for _ in range(metrics_table.read("i")):
            left, right, width, ascent, descent, _ = metrics_table.read("6h")
            metrics.append((left, right, width, ascent, descent))

    bitmaps = Table(data, tables[PCF_BITMAPS])
    glyph_count = bitmaps.read("i")
    offsets = [bitmaps.read("i") for _ in range(glyph_count)]
    sizes = bitmaps.read("4i")
    pad = 1 << (bitmaps.format & 3)
    if bitmaps.format & (3 << 4):
        sys.exit("only byte-wide scan units are handled")
    most_significant_bit_first = bool(bitmaps.format & (1 << 3))
    bitmap_data = data[bitmaps.position:bitmaps.position + sizes[bitmaps.format & 3]]

    # A code page font has one byte a code; a Unicode one two, the code point's high byte
    # first.
    encodings = Table(data, tables[PCF_BDF_ENCODINGS])
    min_byte2, max_byte2, min_byte1, max_byte1, _ = encodings.read("5h")
    glyph_for_code = {}
    for byte1 in range(min_byte1, max_byte1 + 1):
        for byte2 in range(min_byte2, max_byte2 + 1):
            index = encodings.read("H")
            if index != 0xFFFF:
                glyph_for_code[byte1 << 8 | byte2] = index

    glyphs = {}
    for code, index in glyph_for_code.items():
        left, right, _, ascent, descent = metrics[index]
        row_bytes = ((right - left + 7) // 8 + pad - 1) // pad * pad
        rows = [0] * CELL_HEIGHT
        for y in range(ascent + descent):
            cell_row = font_ascent - ascent + y
            if not 0 <= cell_row < CELL_HEIGHT:
                continue
            for x in range(right - left):
                byte = bitmap_data[offsets[index] + y * row_bytes + x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if most_significant_bit_first else (byte >> (x % 8)) & 1
                cell_column = left + x
                if bit and 0 <= cell_column < CELL_WIDTH:
                    rows[cell_row] |= 0x80 >> cell_column
        glyphs[code] = rows
    return glyphs


# The pictures the PC's font shows for the control codes, as Unicode code points.
CONTROL_PICTURES = {
    0x01: 0x263A, 0x02: 0x263B, 0x03: 0x2665, 0x04: 0x2666, 0x05: 0x2663, 0x06: 0x2660, 0x07: 0x2022,
    0x08: 0x25D8, 0x09: 0x25CB, 0x0A: 0x25D9, 0x0B: 0x2642, 0x0C: 0x2640, 0x0D: 0x266A, 0x0E: 0x266B,
    0x0F: 0x263C, 0x10: 0x25BA, 0x11: 0x25C4, 0x12: 0x2195, 0x13: 0x203C, 0x14: 0x00B6, 0x15: 0x00A7,
    0x16: 0x25AC, 0x17: 0x21A8, 0x18: 0x2191, 0x19: 0x2193, 0x1A: 0x2192, 0x1B: 0x2190, 0x1C: 0x221F,
    0x1D: 0x2194, 0x1E: 0x25B2, 0x1F: 0x25BC, 0x7F: 0x2302,
}


def unicode_of(code):
    """The code point of the glyph a PC shows for a code page 437 byte."""
    return CONTROL_PICTURES.get(code, ord(bytes([code]).decode("cp437")))


def read_font(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return read_pcf(f.read())


def licence_text(copyright_file):
    lines = open(copyright_file, encoding="utf-8").read().splitlines()
    start = next(i for i, line in enumerate(lines) if "Terminus Font is licensed" in line)
    end = next(i for i, line in enumerate(lines) if line.startswith("OTHER DEALINGS IN THE FONT SOFTWARE"))
    return lines[start:end + 1]


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: convert_font_8x16.py FONT.pcf.gz COPYRIGHT-FILE [UNICODE-FONT.pcf.gz] > font_8x16.cpp")
    font_path, copyright_file = sys.argv[1], sys.argv[2]
    glyphs = read_font(font_path)

    # The font keeps its "no such character" box at 00h; on the PC screen 00h is blank.
    glyphs.pop(0, None)
    borrowed = []
    if len(sys.argv) == 4:
        unicode_glyphs = read_font(sys.argv[3])
        for code in range(1, 256):
            if code not in glyphs and unicode_of(code) in unicode_glyphs:
                glyphs[code] = unicode_glyphs[unicode_of(code)]
                borrowed.append(code)

    out = sys.stdout
    out.write("// The 8x16 glyphs of the text screen, one byte per scan line, leftmost pixel in bit 7,\n")
    out.write("// indexed by code page 437 character. Generated once by tools/convert_font_8x16.py from\n")
    out.write(f"// {font_path.split('/')[-1]} of Debian's package xfonts-terminus-dos (the normal weight\n")
    out.write("// of Terminus Font at 16 pixels, in the IBM 437 encoding)")
    if borrowed:
        out.write(",\n// and " + ", ".join(f"{c:02X}h" for c in borrowed) + f" from {sys.argv[3].split('/')[-1]} of xfonts-terminus,")
        out.write("\n// the same font in Unicode")
    out.write(". A character the fonts lack\n")
    out.write("// is blank. The glyphs keep the font's licence:\n//\n")
    for line in licence_text(copyright_file):
        out.write(("// " + line).rstrip() + "\n")
    out.write('\n#include "machine/font_8x16.h"\n\nnamespace starchart {\n\n')
    out.write("const std::array<Glyph8x16, 256> kFont8x16{{\n")
    for code in range(256):
        rows = glyphs.get(code, [0] * CELL_HEIGHT)
        out.write("    {{" + ", ".join(f"0x{r:02X}" for r in rows) + "}},  // " + f"{code:02X}\n")
    out.write("}};\n\n}  // namespace starchart\n")
    missing = [code for code in range(1, 256) if code not in glyphs]
    if missing:
        print("no glyph for " + " ".join(f"{c:02X}" for c in missing), file=sys.stderr)


if __name__ == "__main__":
    main()
