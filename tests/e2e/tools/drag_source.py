#!/usr/bin/env python3
"""A small window that offers one file for dragging, as a file manager would.

Usage: drag_source.py FILE. Prints "ready X Y" (the screen point to press)
once shown, and exits when the drag has ended."""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

path = sys.argv[1]
uri = GLib.filename_to_uri(path, None)

window = Gtk.Window(title="drag-source")
window.set_default_size(160, 120)
window.move(1430, 40)
source = Gtk.EventBox()
source.add(Gtk.Label(label="drag me"))
window.add(source)
source.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
source.drag_source_add_uri_targets()


def on_get(_widget, _context, data, _info, _time):
    data.set_uris([uri])


def on_end(*_args):
    GLib.timeout_add(300, Gtk.main_quit)


def on_shown(*_args):
    def report():
        x, y = window.get_position()
        width, height = window.get_size()
        print(f"ready {x + width // 2} {y + height // 2}", flush=True)
        return False

    GLib.timeout_add(300, report)


source.connect("drag-data-get", on_get)
source.connect("drag-end", on_end)
window.connect("map-event", on_shown)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
