#!/usr/bin/python3
"""Takes docs/pdf-resize-note-100.png and -200.png (the resize page turned off by PDF output,
with its note), docs/pdf-rename-note-*.png (the rename page turned off by one PDF document) and docs/watermark-size-100.png and -200.png (the text watermark tab with its
"Size" box): the settings column at 100 and 200 percent display scaling, driven over the
accessibility bus as the window test drives it.
Usage: scripts/note-shots.py [photo folder]   (needs a build and install-deps.sh --shots)
"""

import os
import subprocess
import sys
import tempfile
import time

import shots_session  # noqa: E402
from shots_session import ROOT, w  # noqa: E402

SCALES = (("100", 1.0), ("200", 2.0))
# The settings column and the summary beside it, at 100 percent.
COLUMN = (560, 680)


def shot(name, percent, scale):
    time.sleep(2)
    out = os.path.join(ROOT, "docs", "%s-%s.png" % (name, percent))
    crop = "%dx%d+0+0" % (COLUMN[0] * scale, COLUMN[1] * scale)
    subprocess.run(["import", "-window", "root", "-crop", crop, out], check=True)
    subprocess.run(["convert", out, "-strip", "+dither", "-colors", "128", out], check=True)
    print("wrote " + out)


def shoot(program, photo_folder, percent, scale):
    with tempfile.TemporaryDirectory() as root:
        env, photos, output, names = w.prepare_home(root, photo_folder)
        env["QT_SCALE_FACTOR"] = str(scale)
        process, app = w.start_program(program, env)
        try:
            main = w.window(app, w.TITLE)
            shots_session.place_window(scale)
            w.add_photos(app, main, names)
            w.click(w.control(main, w.Atspi.Role.LIST_ITEM, names[0]), scale)
            w.press(w.control(main, w.Atspi.Role.PUSH_BUTTON, "Preview"))
            w.open_page(main, "Formats", scale)
            w.click(shots_session.format_button(main, "To Pdf"), scale)
            w.open_page(main, "Resize", scale)
            shot("pdf-resize-note", percent, scale)
            w.open_page(main, "Formats", scale)
            w.press(w.control(main, w.Atspi.Role.CHECK_BOX, "In one document"))
            w.open_page(main, "Rename", scale)
            shot("pdf-rename-note", percent, scale)
            w.open_page(main, "Formats", scale)
            w.press(w.control(main, w.Atspi.Role.CHECK_BOX, "In one document"))
            w.click(shots_session.format_button(main, "To Jpeg"), scale)
            w.set_watermark(main, scale)
            shot("watermark-size", percent, scale)
        finally:
            process.kill()
            process.wait()


def main():
    return shots_session.run(__file__, SCALES, shoot)


if __name__ == "__main__":
    sys.exit(main())
