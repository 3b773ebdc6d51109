#!/usr/bin/env python3
"""Writes the png_fuzz seeds that its repair step reads: PNG chunks whose image data is the
filtered scanlines themselves, not deflated, so that the fuzzer mutates filter types, scanline
bytes, interlace passes and header fields directly (png_fuzz.cpp deflates it and mends the
checksums before decoding). One seed per kind of picture the decoder reads differently: palette
(with transparency, and at 2 bits), Adam7 interlacing (8-bit colour and 16-bit grey), text chunks
(tEXt, zTXt, iTXt) beside gamma and time, and 16-bit depth.

Usage: python3 fuzz/make_png_seeds.py [FOLDER]   (default fuzz/seeds/png_fuzz)
"""
import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
# Adam7: the first column, first row, column step and row step of each pass.
PASSES = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def scanlines(width, height, color, depth, seed):
    """Rows of `height` × `width` pixels, each led by a filter type that cycles through all five;
    the bytes after it are any bytes (every byte string unfilters to some picture)."""
    row_bytes = (width * CHANNELS[color] * depth + 7) // 8
    out = bytearray()
    state = seed
    for row in range(height):
        out.append((row + seed) % 5)
        for _ in range(row_bytes):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            value = state >> 16
            # A palette index stays inside a small palette.
            out.append(value % 4 if color == 3 and depth == 8 else value & 0xFF)
    return bytes(out)


def image_data(width, height, color, depth, interlaced, seed):
    if not interlaced:
        return scanlines(width, height, color, depth, seed)
    out = b""
    for number, (x0, y0, dx, dy) in enumerate(PASSES):
        pass_width = (width - x0 + dx - 1) // dx if width > x0 else 0
        pass_height = (height - y0 + dy - 1) // dy if height > y0 else 0
        if pass_width and pass_height:
            out += scanlines(pass_width, pass_height, color, depth, seed + number)
    return out


def picture(width, height, color, depth, interlaced=False, before=(), seed=1):
    header = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, 1 if interlaced else 0)
    out = SIGNATURE + chunk(b"IHDR", header)
    for kind, data in before:
        out += chunk(kind, data)
    out += chunk(b"IDAT", image_data(width, height, color, depth, interlaced, seed))
    return out + chunk(b"IEND", b"")


PALETTE = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 250, 250, 250])
SEEDS = {
    "shaped_palette_4x4_trns.bin": picture(4, 4, 3, 8, before=[(b"PLTE", PALETTE), (b"tRNS", bytes([0, 128]))]),
    "shaped_palette_2bit_7x3.bin": picture(7, 3, 3, 2, before=[(b"PLTE", PALETTE)], seed=2),
    "shaped_interlaced_rgba_9x9.bin": picture(9, 9, 6, 8, interlaced=True, seed=3),
    "shaped_interlaced_gray16_5x5_trns.bin": picture(5, 5, 0, 16, interlaced=True,
                                                     before=[(b"tRNS", struct.pack(">H", 300))], seed=4),
    "shaped_text_rgb_5x3.bin": picture(5, 3, 2, 8, before=[
        (b"gAMA", struct.pack(">I", 45455)),
        (b"tEXt", b"Title\x00A portrait"),
        (b"zTXt", b"Comment\x00\x00" + zlib.compress(b"made for the fuzzer")),
        (b"iTXt", b"Author\x00\x00\x00en\x00Author\x00someone"),
        (b"tIME", struct.pack(">HBBBBB", 2024, 5, 17, 12, 30, 0)),
    ], seed=5),
    "shaped_rgba16_3x2.bin": picture(3, 2, 6, 16, seed=6),
    "shaped_gray_alpha16_2x3.bin": picture(2, 3, 4, 16, before=[(b"sRGB", b"\x00")], seed=7),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "png_fuzz")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
