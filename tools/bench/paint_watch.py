#!/usr/bin/python3
# Starts a program and reports, from the X server, when its window first shows
# content: the screen's pixels inside the window, below the top `skip` rows
# (the menu bar), are no longer one blank colour. Then, 3 s later, the
# proportional set size of the program's process tree (UI, web and network
# processes) from /proc/<pid>/smaps_rollup. Prints one JSON line: "mapped"
# and "painted" in ms, "veiled" when the window was first seen mapped but
# fully transparent, "seenEmpty" when it was ever seen opaque and blank in a
# colour other than the desktop's (not yet drawn by a compositor).
#   paint_watch.py SKIP PROGRAM [ARGS...]
# PAINT_WATCH_SHOT=file.png keeps the first painted image.
import json
import os
import subprocess
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11  # noqa: E402

TIMEOUT = 30.0


def find_window(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    return int(found[-1]) if found else None


def colour_at(pixbuf, x, y):
    data = pixbuf.get_pixels()
    at = y * pixbuf.get_rowstride() + x * pixbuf.get_n_channels()
    return data[at:at + 3]


def veiled(xid):
    """Whether the window asks to be fully transparent."""
    found = subprocess.run(["xprop", "-id", str(xid), "_NET_WM_WINDOW_OPACITY"],
                           capture_output=True, text=True).stdout
    return found.strip().endswith("= 0")


def blank(pixbuf, skip):
    """Whether every pixel below the top `skip` rows has one colour."""
    data = pixbuf.get_pixels()
    stride = pixbuf.get_rowstride()
    channels = pixbuf.get_n_channels()
    width = pixbuf.get_width() * channels
    first = data[skip * stride:skip * stride + channels]
    row = first * pixbuf.get_width()
    for y in range(skip, pixbuf.get_height()):
        if data[y * stride:y * stride + width] != row:
            return False
    return True


def tree(root):
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        children.setdefault(parent, []).append(int(name))
    pids, todo = [], [root]
    while todo:
        pid = todo.pop()
        pids.append(pid)
        todo.extend(children.get(pid, []))
    return pids


def memory(root):
    """PSS and anonymous memory (kB) of each process of the tree, by its name."""
    result = {}
    for pid in tree(root):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                name = comm.read().strip()
            fields = {}
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    parts = line.split()
                    if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                        fields[parts[0][:-1]] = int(parts[1])
        except OSError:
            continue
        entry = result.setdefault(name, {"pss": 0, "anon": 0})
        entry["pss"] += fields.get("Pss", 0)
        entry["anon"] += fields.get("Anonymous", 0)
    return result


def main():
    skip = int(sys.argv[1])
    display = Gdk.Display.get_default()
    root = Gdk.get_default_root_window()
    desktop = colour_at(Gdk.pixbuf_get_from_window(root, 0, 0, 1, 1), 0, 0)
    started = time.monotonic()
    child = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    report = {}
    try:
        window = None
        xid = None
        while time.monotonic() - started < TIMEOUT:
            if window is None:
                xid = find_window(child.pid)
                if xid is not None:
                    window = GdkX11.X11Window.foreign_new_for_display(display, xid)
                    report["mapped"] = (time.monotonic() - started) * 1000
            if window is not None:
                _, x, y = window.get_origin()
                width, height = window.get_width(), window.get_height()
                shot = Gdk.pixbuf_get_from_window(root, x, y, width, height) if height > skip else None
                hidden = veiled(xid)
                if hidden and "veiled" not in report:
                    report["veiled"] = (time.monotonic() - started) * 1000
                if shot is None or hidden:
                    time.sleep(0.005)
                    continue
                if blank(shot, skip) and colour_at(shot, 0, skip) != desktop:
                    report["seenEmpty"] = True
                if not blank(shot, skip):
                    report["painted"] = (time.monotonic() - started) * 1000
                    if os.environ.get("PAINT_WATCH_SHOT"):  # to look at what counted as painted
                        shot.savev(os.environ["PAINT_WATCH_SHOT"], "png", [], [])
                    break
            time.sleep(0.005)
        if "painted" in report:
            time.sleep(3)
            report["memory"] = memory(child.pid)
    finally:
        child.terminate()
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            child.kill()
    print(json.dumps(report), flush=True)


if __name__ == "__main__":
    main()
