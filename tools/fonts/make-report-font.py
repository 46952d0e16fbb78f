#!/usr/bin/python3
"""Makes the font the grade report's PDF writes its own texts in (a feedback page's title).

The report's pictures show every script the window can draw, but the PDF writer's standard fonts know only
Western European letters. This takes Liberation Sans (Debian's fonts-liberation2, SIL Open Font Licence 1.1)
down to the Latin, Greek and Cyrillic letters with their marks and the common punctuation, and writes it with
the list of characters it holds:

    /usr/bin/python3 tools/fonts/make-report-font.py

Needs python3-fonttools. The output is committed, so the build does not run this.
"""

import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = pathlib.Path("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")
OUT = pathlib.Path(__file__).resolve().parents[2] / "ui" / "grading" / "tool" / "report" / "font"

# Latin (with its extensions and Vietnamese), combining marks, Greek, Cyrillic, punctuation, currency, letterlike.
RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x024F), (0x0250, 0x02FF), (0x0300, 0x036F), (0x0370, 0x03FF),
    (0x0400, 0x052F), (0x1E00, 0x1EFF), (0x1F00, 0x1FFF), (0x2000, 0x206F), (0x20A0, 0x20CF),
    (0x2100, 0x214F), (0x2DE0, 0x2DFF), (0xA640, 0xA69F), (0xFB00, 0xFB06),
]


def ranges_of(points):
    """Sorted code points as [first, last] runs."""
    runs = []
    for point in sorted(points):
        if runs and runs[-1][1] == point - 1:
            runs[-1][1] = point
        else:
            runs.append([point, point])
    return runs


FAMILY = "ScoreHarbour Report Sans"


def rename(font):
    """A modified version may not carry the reserved names "Liberation" and "Arimo": it takes a name of its own."""
    names = font["name"]
    own = {1: FAMILY, 3: f"{FAMILY} Regular", 4: f"{FAMILY} Regular", 6: FAMILY.replace(" ", "") + "-Regular", 16: FAMILY, 17: "Regular"}
    for record in list(names.names):
        if record.nameID in own:
            record.string = own[record.nameID]
        elif record.nameID not in (0, 2, 13, 14):
            names.removeNames(nameID=record.nameID)
    if "FFTM" in font:
        del font["FFTM"]


def write_licence():
    """The font's copyright and licence, as the package gives them."""
    text = pathlib.Path("/usr/share/doc/fonts-liberation2/copyright").read_text()
    start = text.index("Copyright:")
    (OUT / "LICENSE").write_text(
        f"{FAMILY} is a subset of Liberation Sans Regular (Debian package fonts-liberation2),\n"
        "renamed as the licence asks of a modified version.\n\n" + text[start:]
    )


def main():
    if not SOURCE.exists():
        sys.exit(f"{SOURCE} is missing: install fonts-liberation2")
    wanted = {point for first, last in RANGES for point in range(first, last + 1)}
    held = set(TTFont(SOURCE).getBestCmap())
    kept = wanted & held
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    font = subset.load_font(str(SOURCE), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(kept))
    subsetter.subset(font)
    rename(font)
    OUT.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(OUT / "ReportSans.ttf"), options)
    write_licence()
    (OUT / "reportSansCoverage.ts").write_text(
        "// The characters of ReportSans.ttf as [first, last] code point runs; written by tools/fonts/make-report-font.py.\n\n"
        "export const REPORT_FONT_RANGES: ReadonlyArray<readonly [number, number]> = "
        + json.dumps(ranges_of(kept), separators=(", ", ": "))
        + ";\n"
    )
    print(f"{len(kept)} characters, {(OUT / 'ReportSans.ttf').stat().st_size} bytes")


if __name__ == "__main__":
    main()
