#!/usr/bin/env python3
"""Reads what the X screen shows, as the user sees it.

Usage: screenshot.py FILE [X Y WIDTH HEIGHT] writes a PNG file; with "-" as
FILE it writes a binary PPM (P6) to the standard output instead. The whole
screen unless an area is given."""
import sys

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

root = Gdk.get_default_root_window()
if len(sys.argv) == 6:
    x, y, width, height = (int(value) for value in sys.argv[2:6])
else:
    x, y, width, height = 0, 0, root.get_width(), root.get_height()
picture = Gdk.pixbuf_get_from_window(root, x, y, width, height)
if picture is None:
    sys.exit("could not read the screen")
if sys.argv[1] != "-":
    picture.savev(sys.argv[1], "png", [], [])
    sys.exit(0)
pixels = picture.get_pixels()
stride, channels = picture.get_rowstride(), picture.get_n_channels()
rows = bytearray()
for row in range(height):
    line = pixels[row * stride : row * stride + width * channels]
    if channels == 4:
        line = bytes(b for i, b in enumerate(line) if i % 4 != 3)
    rows += line
out = sys.stdout.buffer
out.write(b"P6 %d %d 255\n" % (width, height))
out.write(bytes(rows))
