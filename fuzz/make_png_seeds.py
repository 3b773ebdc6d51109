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


def picture(width, height, color, depth, interlaced=False, before=(), seed=1, deflated=False):
    """The picture's chunks; its image data raw (the shaped form) or, when `deflated`, compressed
    as in a file any decoder reads, split into two IDAT chunks so that their joining is read too."""
    header = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, 1 if interlaced else 0)
    out = SIGNATURE + chunk(b"IHDR", header)
    for kind, data in before:
        out += chunk(kind, data)
    data = image_data(width, height, color, depth, interlaced, seed)
    if deflated:
        data = zlib.compress(data, 9)
        out += chunk(b"IDAT", data[: len(data) // 2]) + chunk(b"IDAT", data[len(data) // 2:])
    else:
        out += chunk(b"IDAT", data)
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
    "shaped_interlaced_palette_4bit_11x6.bin": picture(11, 6, 3, 4, interlaced=True, before=[(b"PLTE", PALETTE)], seed=8),
    "shaped_rgb_trns_4x3.bin": picture(4, 3, 2, 8, before=[(b"tRNS", struct.pack(">HHH", 1, 2, 3))], seed=9),
    "shaped_gray4_trns_6x2.bin": picture(6, 2, 0, 4, before=[(b"tRNS", struct.pack(">H", 5))], seed=10),
}

# Whole files, their image data deflated: read as they are, they pass the checksum and inflate
# checks and reach the decoder's transforms without the repair step. One per colour type, bit
# depth and layout the decoder converts differently, with the ancillary chunks it interprets.
VALID = {
    "valid_gray1_9x3.png": picture(9, 3, 0, 1, seed=11, deflated=True),
    "valid_gray2_interlaced_7x7.png": picture(7, 7, 0, 2, interlaced=True, seed=12, deflated=True),
    "valid_gray8_sbit_5x4.png": picture(5, 4, 0, 8, before=[(b"sBIT", b"\x05")], seed=13, deflated=True),
    "valid_rgb8_chrm_phys_3x3.png": picture(3, 3, 2, 8, before=[
        (b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)),
        (b"pHYs", struct.pack(">IIB", 2835, 2835, 1)),
        (b"bKGD", struct.pack(">HHH", 10, 20, 30)),
    ], seed=14, deflated=True),
    "valid_rgb16_interlaced_6x5.png": picture(6, 5, 2, 16, interlaced=True, before=[(b"gAMA", struct.pack(">I", 100000))],
                                              seed=15, deflated=True),
    "valid_palette1_16x2.png": picture(16, 2, 3, 1, before=[(b"PLTE", PALETTE[:6])], seed=16, deflated=True),
    "valid_palette8_trns_bkgd_4x4.png": picture(4, 4, 3, 8, before=[
        (b"PLTE", PALETTE), (b"tRNS", bytes([0, 64, 128, 255])), (b"bKGD", b"\x01")], seed=17, deflated=True),
    "valid_palette8_interlaced_9x9.png": picture(9, 9, 3, 8, interlaced=True, before=[(b"PLTE", PALETTE)], seed=18,
                                                 deflated=True),
    "valid_gray_alpha8_interlaced_5x5.png": picture(5, 5, 4, 8, interlaced=True, seed=19, deflated=True),
    "valid_rgba8_srgb_2x2.png": picture(2, 2, 6, 8, before=[(b"sRGB", b"\x01"), (b"gAMA", struct.pack(">I", 45455))],
                                        seed=20, deflated=True),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "png_fuzz")
    os.makedirs(folder, exist_ok=True)
    for name, data in {**SEEDS, **VALID}.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
