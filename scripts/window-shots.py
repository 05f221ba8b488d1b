#!/usr/bin/python3
"""Takes docs/window-100.png, window-150.png and window-200.png: the whole window at 100, 150
and 200 percent display scaling with two photographs, the preview and a text watermark, driven
over the accessibility bus as the window test drives it.
Usage: scripts/window-shots.py [photo folder]   (needs a build and install-deps.sh --shots)
Each scaling runs on a session bus and a display of its own: the accessibility registry sends
the driver's clicks to the display it was started with.
"""

import os
import subprocess
import sys
import tempfile
import time

import shots_session  # noqa: E402
from shots_session import ROOT, w  # noqa: E402

SCALES = (("100", 1.0), ("150", 1.5), ("200", 2.0))


def settle():
    """Lets the preview render and the window repaint before the picture is taken."""
    time.sleep(2)


def shoot(program, photo_folder, percent, scale):
    out = os.path.join(ROOT, "docs", "window-%s.png" % percent)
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
            settle()
            w.set_watermark(main, scale)
            settle()
            subprocess.run(["import", "-window", "root", out], check=True)
            subprocess.run(["convert", out, "-strip", "+dither", "-colors", "128", out],
                           check=True)
        finally:
            process.kill()
            process.wait()


def main():
    return shots_session.run(__file__, SCALES, shoot)


if __name__ == "__main__":
    sys.exit(main())
