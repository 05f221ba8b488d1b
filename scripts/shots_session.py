"""What every screenshot script of the window shares: one run per display scaling, each on a
session bus and a display of its own, since the accessibility registry sends the driver's
clicks to the display it was started with.
A script calls run(__file__, SCALES, shoot) from its main; SCALES pairs a name with a scale
factor, and shoot(program, photo_folder, name, scale) takes the pictures of one scaling.
"""

import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "window"))
import window_test as w  # noqa: E402

PROGRAM = os.path.join(ROOT, "build", "bin", "orvelle")


def shoot_one(scales, index, photo_folder, shoot):
    """One scaling, inside its own session bus; the display first, so the accessibility
    registry started after it clicks on it."""
    name, scale = scales[index]
    started = [w.start_display("%dx%dx24" % (int(1280 * scale), int(800 * scale)))]
    try:
        started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                         "--launch-immediately"]))
        w.Atspi.set_timeout(800, 10000)
        shoot(PROGRAM, photo_folder, name, scale)
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
    return 0


def run(script, scales, shoot):
    """The script's main: with "--one INDEX FOLDER" one scaling, else every scaling in turn,
    each in a session of its own."""
    if len(sys.argv) > 3 and sys.argv[1] == "--one":
        return shoot_one(scales, int(sys.argv[2]), sys.argv[3], shoot)
    photo_folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        ROOT, "..", "shared", "testdata", "camera")
    for index in range(len(scales)):
        subprocess.run(["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(script),
                        "--one", str(index), photo_folder], check=True)
    return 0


def place_window(scale):
    """Moves the main window to the display's corner at the size of a 1280 x 800 display."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                    "^%s$" % w.TITLE, "windowmove", "0", "0", "windowsize",
                    str(int(1280 * scale)), str(int(800 * scale))], check=True)


def format_button(main, name):
    """A format button: a checkable button, which the bus may give another role."""
    roles = (w.Atspi.Role.PUSH_BUTTON, w.Atspi.Role.TOGGLE_BUTTON, w.Atspi.Role.CHECK_BOX,
             w.Atspi.Role.RADIO_BUTTON)
    return w.wait_for("button '%s'" % name, lambda: next(
        (node for role in roles for node in w.find_all(main, role, name)), None))
