#!/usr/bin/env python3
"""Draws the sample items' and currencies' icons: one 64 x 64 picture each, a filled shape of its
own colour with a dark rim and its initials in white, so that items tell apart by shape, colour
and letters at a glance. The table below is the only input; the same table gives the same bytes.

Usage: python3 tools/itemicons/make_item_icons.py [FOLDER]   (default content/bundles/item_icons)
Each picture is named by its GUID, the GUID the item's "icon" (or the global configs' currency and
experience icons) names in content/configs.json.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64
SAMPLES = 4  # samples per pixel side, for smooth edges

# GUID, item, shape, fill colour, initials.
ICONS = [
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5001", "Wood", "rounded", (150, 98, 52), "W"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5002", "Brick", "square", (196, 72, 48), "B"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5003", "Paint", "circle", (52, 110, 220), "P"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5004", "Feed", "hexagon", (214, 176, 62), "F"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5005", "Keepsake", "heart", (226, 92, 150), "K"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5006", "FlightTicket", "ticket", (64, 170, 214), "T"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5007", "ReedBundle", "triangle", (92, 150, 60), "R"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5008", "Dynamite", "star", (214, 40, 40), "D"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5009", "AdSkip", "diamond", (132, 70, 200), "A"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b500a", "Gear", "gear", (128, 136, 146), "G"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b500b", "WagonCrate", "square", (176, 140, 86), "C"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5101", "Birdbath", "circle", (70, 176, 170), "BB"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5102", "Lantern", "diamond", (236, 142, 40), "LA"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5103", "FencePiece", "triangle", (168, 118, 70), "FE"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5104", "GardenPath", "diamond", (140, 140, 126), "GP"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5105", "Sundial", "star", (222, 184, 40), "SU"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5106", "Fountain", "hexagon", (60, 150, 230), "FO"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5107", "Bench", "rounded", (110, 128, 56), "BE"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5108", "Path", "diamond", (204, 170, 110), "PA"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5109", "Bench (home)", "rounded", (120, 76, 44), "BN"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b510a", "Pavilion", "hexagon", (170, 120, 200), "PV"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5201", "Braid", "circle", (238, 120, 170), "BR"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5202", "Blouse", "rounded", (60, 190, 200), "BL"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5203", "Dress", "triangle", (200, 60, 160), "DR"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5204", "Scarf", "ticket", (230, 96, 50), "SC"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5205", "StrawHat", "circle", (236, 206, 90), "SH"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5401", "GiftBox", "square", (218, 52, 96), "GB"),
    # The currencies (by their index: gems, coins, tokens) and experience.
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5301", "Gems", "diamond", (40, 190, 110), "G"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5302", "Coins", "circle", (232, 180, 30), "C"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5303", "Tokens", "hexagon", (60, 200, 210), "T"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5304", "Experience", "star", (90, 120, 230), "X"),
    # The Tamrower points (the loyalty programme's own icon).
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5305", "TamrowerPoints", "circle", (176, 60, 196), "TP"),
    # The daily bonus's day point (the config's own icon).
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5402", "DayPoint", "star", (236, 112, 60), "D"),
    # The web shop's side icon and the energy-for-cash pack's picture.
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5403", "WebShop", "circle", (46, 120, 200), "WS"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5404", "EnergyPack", "star", (250, 200, 40), "EP"),
    # The passport unlock's purchase picture.
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5405", "PassportUnlock", "rounded", (176, 44, 64), "PS"),
    # The sample offers' HUD icons (the offer configs' own icons).
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5501", "StarterOffer", "square", (214, 48, 49), "ST"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5502", "TwoHourOffer", "ticket", (120, 80, 210), "LO"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5503", "DailyOffers", "rounded", (46, 160, 67), "DO"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5504", "PiggyBankOffer", "circle", (246, 140, 180), "PB"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5505", "InfinityOffers", "hexagon", (28, 168, 196), "IO"),
    # The sample luck-dice offer: its own icon and its dice.
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2150", "LuckDiceOffer", "rounded", (200, 60, 60), "LD"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2151", "LuckDice", "square", (236, 236, 226), "DI"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5517", "DiscoOffer", "star", (186, 64, 214), "DI"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2160", "LabOffer", "hexagon", (90, 60, 200), "LB"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2161", "LabMainPoints", "star", (240, 200, 40), "LP"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2162", "LabTubeOnePoints", "circle", (60, 170, 230), "TA"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2163", "LabTubeTwoPoints", "circle", (80, 200, 90), "TB"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2164", "LabTubeThreePoints", "circle", (230, 110, 60), "TC"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b2165", "EnergyMarathonOffer", "ticket", (250, 170, 20), "ER"),
    # The sample game events' HUD icons (the event configs' own icons).
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5601", "HarvestFair", "star", (240, 150, 30), "HF"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5602", "OrderWagon", "hexagon", (150, 96, 60), "OW"),
    # HarvestFair's extra reward line: its tokens (the scoring system's icon) and its side icon
    # (the global content's extra-token offer icon).
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5611", "HarvestTokens", "ticket", (236, 96, 140), "HT"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5612", "ExtraRewardLine", "star", (160, 80, 220), "XR"),
    # The bank's sample bundles (their purchase pictures).
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5701", "BuilderBundle", "square", (196, 120, 52), "BU"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5702", "GardenBundle", "hexagon", (70, 170, 80), "GA"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5703", "TreasureBundle", "star", (236, 190, 40), "TR"),
    # The sample offers of the racoon shop, the reward rush, the three-in-one packages, the steps
    # and the starter daily bonus (their HUD icons), and the racoon shop's own currency.
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5771", "StarterDailyBonus", "star", (250, 170, 60), "SB"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5772", "RacoonShopOffer", "rounded", (110, 110, 130), "RS"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5773", "RacoonCoin", "circle", (150, 150, 170), "RC"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5774", "RewardRushOffer", "triangle", (230, 70, 70), "RR"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5775", "SequentialOffer", "ticket", (70, 120, 220), "SO"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5776", "ThreeInOneOffer", "hexagon", (200, 90, 200), "TO"),
    # The package screen's packs (their illustrations) and the energy flash offer's picture.
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5801", "CoinBag", "circle", (226, 178, 48), "CB"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5802", "CoinChest", "hexagon", (196, 140, 30), "CC"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5803", "DynamitePack", "star", (190, 30, 30), "TN"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5804", "SecondaryEnergyPack", "triangle", (90, 200, 230), "SE"),
    ("7e3a91c4d2b54f6a8c0d1e2f3a4b5805", "FlashOffer", "diamond", (246, 96, 40), "FL"),
]

# A 5 x 7 capital font, one text row per pixel row.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
}


def regular_polygon(sides, radius, turn):
    return [(radius * math.cos(turn + 2 * math.pi * k / sides), radius * math.sin(turn + 2 * math.pi * k / sides))
            for k in range(sides)]


def star_points(radius):
    return [((radius if k % 2 == 0 else radius * 0.48) * math.cos(-math.pi / 2 + math.pi * k / 5),
             (radius if k % 2 == 0 else radius * 0.48) * math.sin(-math.pi / 2 + math.pi * k / 5)) for k in range(10)]


def in_polygon(points, x, y):
    inside = False
    for i, (ax, ay) in enumerate(points):
        bx, by = points[i - 1]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def in_shape(shape, x, y, r):
    """Whether the point (centred coordinates, y down) lies in the shape of half-size r."""
    if shape == "circle":
        return x * x + y * y <= r * r
    if shape == "square":
        return abs(x) <= r * 0.9 and abs(y) <= r * 0.9
    if shape == "rounded":
        c = r * 0.35
        dx, dy = max(abs(x) - (r * 0.92 - c), 0), max(abs(y) - (r * 0.92 - c), 0)
        return dx * dx + dy * dy <= c * c
    if shape == "ticket":
        if abs(x) > r or abs(y) > r * 0.7:
            return False
        return (abs(x) - r) ** 2 + y * y > (r * 0.22) ** 2
    if shape == "diamond":
        return abs(x) + abs(y) <= r * 1.05
    if shape == "hexagon":
        return in_polygon(regular_polygon(6, r, 0), x, y)
    if shape == "triangle":
        return in_polygon([(0, -r), (r, r * 0.8), (-r, r * 0.8)], x, y)
    if shape == "star":
        return in_polygon(star_points(r * 1.05), x, y)
    if shape == "heart":
        u, v = x / r * 1.25, -y / r * 1.25 + 0.25
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    if shape == "gear":
        angle = math.atan2(y, x)
        teeth = r * (0.8 + 0.2 * (1 if math.cos(8 * angle) > 0 else 0))
        return x * x + y * y <= teeth * teeth
    raise ValueError("unknown shape " + shape)


def coverage(shape, px, py, r):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES - SIZE / 2
            y = py + (sy + 0.5) / SAMPLES - SIZE / 2
            hits += in_shape(shape, x, y, r)
    return hits / (SAMPLES * SAMPLES)


def letter_mask(initials):
    """The pixels of the initials, centred: a set of (x, y)."""
    scale = 5 if len(initials) == 1 else 3
    width = len(initials) * 5 * scale + (len(initials) - 1) * scale
    left, top = (SIZE - width) // 2, (SIZE - 7 * scale) // 2 + 2
    pixels = set()
    for n, char in enumerate(initials):
        for row, bits in enumerate(FONT[char]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels.add((left + n * 6 * scale + col * scale + dx, top + row * scale + dy))
    return pixels


def draw(shape, fill, initials):
    outer, inner = 30.0, 27.0
    rim = tuple(int(c * 0.45) for c in fill)
    light = tuple(min(255, int(c + (255 - c) * 0.35)) for c in fill)
    letters = letter_mask(initials)
    shadow = {(x + 1, y + 1) for x, y in letters}
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            a_out = coverage(shape, px, py, outer)
            a_in = coverage(shape, px, py, inner)
            if a_out == 0:
                row += bytes((0, 0, 0, 0))
                continue
            body = light if py < SIZE * 0.38 else fill
            colour = [rim[i] * (1 - a_in) + body[i] * a_in for i in range(3)]
            if (px, py) in letters:
                colour = [255, 255, 255]
            elif (px, py) in shadow:
                colour = [c * 0.4 for c in colour]
            row += bytes([int(round(c)) for c in colour] + [int(round(255 * a_out))])
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("content", "bundles", "item_icons")
    os.makedirs(folder, exist_ok=True)
    for guid, _, shape, fill, initials in ICONS:
        with open(os.path.join(folder, guid + ".png"), "wb") as out:
            out.write(png(draw(shape, fill, initials)))


if __name__ == "__main__":
    main()
