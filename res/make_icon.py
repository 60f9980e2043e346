#!/usr/bin/env python3
"""Draws the program icon and writes it as res/durodivavu.ico.

One 32 x 32 image, 8 bits per pixel with a 256-colour palette, one plane: a device-independent
bitmap followed by its 1-bit transparency mask. A sword on a red shield with a golden rim.
Run it again after changing the picture and commit the .ico beside it:

    python3 res/make_icon.py res/durodivavu.ico
"""
import struct
import sys

SIZE = 32

# Palette index: (red, green, blue). Unused entries stay black.
TRANSPARENT, RIM, FIELD, FIELD_SHADE, BLADE, BLADE_EDGE, GRIP, OUTLINE = range(8)
COLOURS = {
    TRANSPARENT: (0, 0, 0),
    RIM: (222, 178, 52),
    FIELD: (158, 24, 30),
    FIELD_SHADE: (112, 14, 22),
    BLADE: (226, 230, 238),
    BLADE_EDGE: (128, 136, 150),
    GRIP: (102, 62, 30),
    OUTLINE: (40, 20, 10),
}


def shield_half_width(y):
    """Half the shield's width on row y (0 at the top), or None outside it."""
    if y < 2 or y > 30:
        return None
    if y <= 17:
        return 12.0
    t = (y - 17) / 13.0
    return 12.0 * (1.0 - t * t) ** 0.5


def inside_shield(x, y, inset=0.0):
    half = shield_half_width(y)
    if half is None:
        return False
    centre = (SIZE - 1) / 2.0
    if inset and (y < 2 + inset or shield_half_width(min(30, int(y + inset))) is None):
        return False
    return abs(x - centre) <= half - inset


def sword(x, y):
    """Palette index of the sword at (x, y), or None where the sword is not."""
    if 15 <= x <= 16 and 5 <= y <= 19:  # blade, pointing up
        return BLADE if x == 15 else BLADE_EDGE
    if y == 4 and x in (15, 16):  # point
        return BLADE_EDGE
    if 20 <= y <= 21 and 9 <= x <= 22:  # cross-guard
        return RIM
    if 22 <= y <= 25 and 15 <= x <= 16:  # grip
        return GRIP
    if 26 <= y <= 27 and 14 <= x <= 17:  # pommel
        return RIM
    return None


def pixel(x, y):
    drawn = sword(x, y)
    if drawn is not None:
        return drawn
    if not inside_shield(x, y):
        return TRANSPARENT
    if not inside_shield(x, y, inset=1.0):
        return OUTLINE
    if not inside_shield(x, y, inset=2.5):
        return RIM
    return FIELD if x < SIZE / 2 else FIELD_SHADE


def icon_bytes():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    palette = b"".join(
        struct.pack("<BBBB", b, g, r, 0) for r, g, b in (COLOURS.get(i, (0, 0, 0)) for i in range(256)))
    # Both bitmaps are stored bottom row first; mask rows are padded to 32 bits.
    colour = b"".join(bytes(row) for row in reversed(rows))
    mask = b""
    for row in reversed(rows):
        bits = 0
        for x, index in enumerate(row):
            if index == TRANSPARENT:
                bits |= 1 << (SIZE - 1 - x)
        mask += struct.pack(">I", bits)
    image = header + palette + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())


if __name__ == "__main__":
    main()
