#!/usr/bin/python3
"""Takes, at 100 and 200 percent display scaling (the latter with the suffix -2x):
  docs/templates-dialog.png       the template dialog of a first start, starters with sample values
  docs/preview-empty-list.png     preview mode with an empty list: the tip over the preview
  docs/preview-output-line.png    the window at its starting size, a long output line cut in
                                  the middle
  docs/watermark-top-edge.png     a text watermark dragged to the top, its rotation handle below it
  docs/question-create-folder.png the question before a missing destination folder is made
driven over the accessibility bus as the window test drives the window.
Usage: scripts/preview-shots.py [photo folder]   (needs a build and install-deps.sh --shots)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import shots_session  # noqa: E402
from shots_session import ROOT, w  # noqa: E402

SCALES = (("", 1), ("-2x", 2))
LONG_NAME = "Wedding_ceremony_with_the_whole_family_003.jpg"


def settle():
    """Lets the window repaint before the picture is taken."""
    time.sleep(2)


def window_id(title):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                            "^%s$" % title], check=True, capture_output=True, text=True)
    return found.stdout.split()[0]


def shot(title, name, suffix):
    settle()
    out = os.path.join(ROOT, "docs", "%s%s.png" % (name, suffix))
    subprocess.run(["import", "-window", window_id(title), out], check=True)
    subprocess.run(["convert", out, "-strip", "+dither", "-colors", "128", out], check=True)
    print("wrote " + out)


def drag(start, end, scale):
    """A drag of the mouse's first button in a few steps, in unscaled window points."""
    points = [(start[0] + (end[0] - start[0]) * i / 4, start[1] + (end[1] - start[1]) * i / 4)
              for i in range(5)]
    subprocess.run(["xdotool", "mousemove", str(int(points[0][0] * scale)),
                    str(int(points[0][1] * scale)), "mousedown", "1"], check=True)
    for x, y in points[1:]:
        time.sleep(0.1)
        subprocess.run(["xdotool", "mousemove", str(int(x * scale)), str(int(y * scale))],
                       check=True)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def shoot(program, photo_folder, suffix, scale):
    with tempfile.TemporaryDirectory() as root:
        env, photos, output, names = w.prepare_home(root, photo_folder)
        env["QT_SCALE_FACTOR"] = str(scale)
        shutil.copy(os.path.join(photos, names[-1]), os.path.join(photos, LONG_NAME))
        # The template dialog opens at start.
        config = os.path.join(env["XDG_DATA_HOME"], w.TITLE, "config", "config.ini")
        with open(config, "w") as f:
            f.write("[FOpenImageDir]\nInitDir=%s\n" % photos)
        process, app = w.start_program(program, env)
        try:
            dialog = w.window(app, "Templates")
            shot("Templates", "templates-dialog", suffix)
            w.press(w.control(dialog, w.Atspi.Role.PUSH_BUTTON, "Cancel"))
            main = w.window(app, w.TITLE)
            subprocess.run(["xdotool", "windowmove", window_id(w.TITLE), "0", "0"], check=True)

            w.press(w.control(main, w.Atspi.Role.PUSH_BUTTON, "Preview"))
            shot(w.TITLE, "preview-empty-list", suffix)

            w.add_photos(app, main, [LONG_NAME])
            shot(w.TITLE, "preview-output-line", suffix)

            w.set_watermark(main, scale)
            settle()
            box = w.Atspi.Component.get_extents(w.named(main, "Preview"),
                                                w.Atspi.CoordType.SCREEN)
            middle = (box.x + box.width / 2, box.y + box.height / 2)
            drag(middle, (middle[0], box.y + 20), scale)
            shot(w.TITLE, "watermark-top-edge", suffix)

            w.type_into(w.control(main, w.Atspi.Role.TEXT, "Destination Folder"),
                        os.path.join(output, "new"))
            w.press(w.control(main, w.Atspi.Role.PUSH_BUTTON, "Convert"))
            shot("Confirm", "question-create-folder", suffix)
        finally:
            process.kill()
            process.wait()


def main():
    return shots_session.run(__file__, SCALES, shoot)


if __name__ == "__main__":
    sys.exit(main())
