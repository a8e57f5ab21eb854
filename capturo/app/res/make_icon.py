#!/usr/bin/env python3
"""Writes Capturo's icon: the four corners of a capture frame round a dot, white on
the frame's blue, at 16, 20, 24, 32, 48 and 64 pixels.

Usage: make_icon.py OUT.ico
"""
import sys

from PIL import Image, ImageDraw

BLUE = (0x00, 0xAE, 0xFF, 255)
DARK = (0x00, 0x6C, 0xA8, 255)
WHITE = (255, 255, 255, 255)


def draw(size):
    """Drawn at four times the size and scaled down, so that the small sizes stay smooth."""
    big = size * 4
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    edge = big // 16
    d.rounded_rectangle((edge, edge, big - edge - 1, big - edge - 1), radius=big // 5, fill=BLUE, outline=DARK,
                        width=max(4, big // 32))
    inset, arm, width = big * 5 // 16, big * 3 // 16, max(4, big // 10)
    lo, hi = inset - arm // 2, big - inset + arm // 2
    for x, sx in ((lo, 1), (hi, -1)):
        for y, sy in ((lo, 1), (hi, -1)):
            d.line([(x, y), (x + sx * arm, y)], fill=WHITE, width=width)
            d.line([(x, y), (x, y + sy * arm)], fill=WHITE, width=width)
    r = big // 9
    c = big // 2
    d.ellipse((c - r, c - r, c + r, c + r), fill=WHITE)
    return img.resize((size, size), Image.LANCZOS)


def main():
    sizes = [16, 20, 24, 32, 48, 64]
    images = [draw(s) for s in sizes]
    images[-1].save(sys.argv[1], format="ICO", sizes=[(s, s) for s in sizes], append_images=images[:-1])


if __name__ == "__main__":
    main()
