"""Drives the real window over the accessibility bus, as a person would: File > Add and the
file dialog, Browse... and the folder chooser, a text watermark and a size on their pages,
Convert, the dialogs that follow, then File > Exit; checks the written files.

Run by run-window-test.sh on a session bus of its own; starts a virtual display of its own.
Usage: window_test.py PROGRAM [PHOTO FOLDER]
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TITLE = "Orvelle Photo Watermark"
WAIT = 20.0  # seconds any one thing may take to appear
PHOTOS = ("Reconyx_HC500_Hyperfire.jpg", "Canon_PowerShot_S40.jpg")
# The text box keeps its own "Text" after what is typed at its start.
WATERMARK = "Orvelle Photo "


class Failure(Exception):
    pass


def wait_for(what, find, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def showing(node):
    try:
        return node.get_state_set().contains(Atspi.StateType.SHOWING)
    except gi.repository.GLib.Error:
        return False


def children(node):
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return []
    result = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        if child is not None:
            result.append(child)
    return result


def find_all(root, role, name=None, visible=True):
    """Every node under root with the role (and name), depth first, skipping hidden subtrees."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if visible and node is not root and not showing(node):
            continue
        try:
            matches = node.get_role() == role and (name is None or node.get_name() == name)
        except gi.repository.GLib.Error:
            matches = False
        if matches:
            found.append(node)
        stack.extend(reversed(children(node)))
    return found


def control(root, role, name):
    return wait_for("%s '%s'" % (role.value_nick, name),
                    lambda: next(iter(find_all(root, role, name)), None))


def press(node):
    """Runs the node's first action; one that opens a modal dialog replies late, so the short
    time-out set at start-up lets the driver carry on."""
    try:
        Atspi.Action.do_action(node, 0)
    except gi.repository.GLib.Error:
        pass


def click(node, scale=1.0):
    """A click of the mouse's first button on the middle of the node. The program reports its
    places unscaled; a display scaled by Qt needs them times its scale."""
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(int((box.x + box.width / 2) * scale),
                               int((box.y + box.height / 2) * scale), "b1c")


def type_into(node, text):
    """Replaces what a one-line box holds, as selecting all and typing does."""
    Atspi.EditableText.set_text_contents(node, text)


def type_at_start(node, text):
    Atspi.EditableText.insert_text(node, 0, text, len(text))


def text_of(node):
    return Atspi.Text.get_text(node, 0, -1)


def window(app, title):
    def find():
        for role in (Atspi.Role.DIALOG, Atspi.Role.ALERT, Atspi.Role.FRAME, Atspi.Role.WINDOW):
            for node in find_all(app, role, title):
                return node
        return None
    return wait_for("window '%s'" % title, find)


def application(process):
    """The program's node on the bus; None when it ended before it showed up there."""
    desktop = Atspi.get_desktop(0)

    def find():
        if process.poll() is not None:
            return "ended"
        for app in children(desktop):
            try:
                if app.get_process_id() == process.pid:
                    return app
            except gi.repository.GLib.Error:
                continue
        return None
    found = wait_for("the program on the accessibility bus", find)
    return None if found == "ended" else found


def start_program(program, env, attempts=3):
    """Starts the program and finds it on the bus. A fresh virtual display now and then turns
    away its first client: the program is started again then."""
    for _ in range(attempts):
        process = subprocess.Popen([program], env=env)
        app = application(process)
        if app is not None:
            return process, app
    raise Failure("the program did not start")


def jpeg_size(path):
    """(width, height) from the JPEG's frame header."""
    with open(path, "rb") as f:
        data = f.read()
    i = 2
    while i < len(data):
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height
        i += 2 + length
    raise Failure("no frame header in " + path)


def prepare_home(root, photo_folder):
    home = os.path.join(root, "home")
    photos = os.path.join(root, "photos")
    output = os.path.join(root, "out")
    config = os.path.join(home, ".local/share", TITLE, "config")
    for folder in (config, photos, output, os.path.join(home, "Pictures"),
                   os.path.join(home, "tmp")):
        os.makedirs(folder)
    with open(os.path.join(config, "config.ini"), "w") as f:
        f.write("[Dont show template dialog]\nvalue=1\n[FOpenImageDir]\nInitDir=%s\n" % photos)
    names = []
    for i, name in enumerate(PHOTOS):
        source = os.path.join(photo_folder, name) if photo_folder else ""
        target = os.path.join(photos, name)
        if os.path.isfile(source):
            shutil.copy(source, target)
        else:
            subprocess.run(["convert", "-size", "%dx%d" % (800 - 160 * i, 600), "gradient:",
                            target], check=True)
        names.append(name)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), TMPDIR=os.path.join(home, "tmp"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               QT_ACCESSIBILITY="1")
    env.pop("QT_SCALE_FACTOR", None)
    return env, photos, output, names


def menu_command(main, menu, item):
    """Opens the menu of the menu bar, then runs its item from the menu that drops down."""
    top = control(main, Atspi.Role.MENU_ITEM, menu)
    press(top)
    # Below the menu's own item, which may bear the same caption ("Help").
    items = lambda: [node for child in children(top)
                     for node in find_all(child, Atspi.Role.MENU_ITEM, item, False)]
    press(wait_for("menu item '%s'" % item, lambda: next(iter(items()), None)))


def dump(node, depth=0):
    """The tree under the node, for reading a failure."""
    try:
        states = node.get_state_set()
        line = "%s%s '%s'%s%s" % (
            "  " * depth, node.get_role().value_nick, node.get_name(),
            "" if states.contains(Atspi.StateType.SHOWING) else " (hidden)",
            " (selected)" if states.contains(Atspi.StateType.SELECTED) else "")
    except gi.repository.GLib.Error:
        return
    print(line, file=sys.stderr)
    for child in children(node):
        dump(child, depth + 1)


def add_photos(app, main, names):
    menu_command(main, "File", "Add")
    dialog = window(app, "Select images")
    type_into(control(dialog, Atspi.Role.TEXT, "File name:"),
              " ".join('"%s"' % name for name in names))
    press(control(dialog, Atspi.Role.PUSH_BUTTON, "Open"))
    wait_for("the list to count the photos",
             lambda: find_all(main, Atspi.Role.LABEL, "%d images" % len(names)))


def choose_destination(app, main, output):
    press(control(main, Atspi.Role.PUSH_BUTTON, "Browse..."))
    dialog = window(app, "Select A Folder")
    type_into(control(dialog, Atspi.Role.TEXT, "Folder:"), output)
    press(control(dialog, Atspi.Role.PUSH_BUTTON, "OK"))
    wait_for("the destination box to show the folder",
             lambda: any(text_of(node) == output
                         for node in find_all(main, Atspi.Role.TEXT, "Destination Folder")))


def open_page(main, caption, scale=1.0):
    click(control(control(main, Atspi.Role.LIST, "Settings"), Atspi.Role.LIST_ITEM, caption),
          scale)


def set_watermark(main, scale=1.0):
    open_page(main, "Watermark", scale)
    click(control(main, Atspi.Role.PAGE_TAB, "Text Watermark"), scale)
    add_text = control(main, Atspi.Role.CHECK_BOX, "Add Text")
    if not add_text.get_state_set().contains(Atspi.StateType.CHECKED):
        press(add_text)
    wait_for("the text box to open",
             lambda: control(main, Atspi.Role.TEXT, "Text").get_state_set().contains(
                 Atspi.StateType.ENABLED))
    type_at_start(control(main, Atspi.Role.TEXT, "Text"), WATERMARK)


def set_half_size(main):
    open_page(main, "Resize")
    original = control(main, Atspi.Role.CHECK_BOX, "Original Size")
    if original.get_state_set().contains(Atspi.StateType.CHECKED):
        press(original)
    click(control(main, Atspi.Role.CHECK_BOX, "By Percent"))
    percent = control(main, Atspi.Role.SPIN_BUTTON, "Percent:")
    Atspi.Value.set_current_value(percent, 50)


def key(keysym):
    """A press and release of the key, as the keyboard sends it to the focused window."""
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED)


def named(root, name):
    """The first showing node under root with the name, whatever its role."""
    def find():
        stack = [root]
        while stack:
            node = stack.pop()
            try:
                if node is not root and node.get_name() == name and showing(node):
                    return node
            except gi.repository.GLib.Error:
                continue
            stack.extend(children(node))
        return None
    return wait_for("'%s'" % name, find)


def check_delete_on_preview(main, count):
    """Delete with the watermark chosen on the preview switches the watermark off; every
    photograph stays. The watermark is switched on again afterwards. The watermark's page
    shows the preview itself: the list's toggle then offers "Thumbnail"."""
    control(main, Atspi.Role.PUSH_BUTTON, "Thumbnail")
    add_text = control(main, Atspi.Role.CHECK_BOX, "Add Text")
    wait_for("the text watermark to be on", lambda: checked(add_text))
    preview = named(main, "Preview")
    # The watermark can be chosen once the first photograph shows.
    for _ in range(int(WAIT)):
        click(preview)
        key(0xFFFF)  # Delete
        try:
            wait_for("Delete to switch the text watermark off", lambda: not checked(add_text), 1.0)
            break
        except Failure:
            continue
    else:
        raise Failure("Delete on the preview left the text watermark on")
    if not find_all(main, Atspi.Role.LABEL, "%d images" % count):
        raise Failure("Delete on the preview removed a photograph")
    press(add_text)
    wait_for("the text watermark to be on again", lambda: checked(add_text))


def check_resize_tab_order(main):
    """Tab goes from the width to the height, then to their unit."""
    open_page(main, "Resize")
    original = control(main, Atspi.Role.CHECK_BOX, "Original Size")
    if checked(original):
        press(original)
    width = control(main, Atspi.Role.SPIN_BUTTON, "Width:")
    wait_for("the width box to open",
             lambda: width.get_state_set().contains(Atspi.StateType.ENABLED))
    click(width)
    wait_for("the width box to take the focus", lambda: focused(width))
    key(0xFF09)  # Tab
    height = control(main, Atspi.Role.SPIN_BUTTON, "Height:")
    wait_for("Tab to reach the height box", lambda: focused(height))


def close_completed(app, done):
    """Answers No to opening the folder and waits for the dialog to go: a click meant for
    the window while it is still up would be lost."""
    press(control(done, Atspi.Role.PUSH_BUTTON, "No"))
    wait_for("the completed dialog to close", lambda: not any(
        find_all(app, role, "Convertion Is Completed")
        for role in (Atspi.Role.DIALOG, Atspi.Role.ALERT)))


def convert(app, main):
    press(control(main, Atspi.Role.PUSH_BUTTON, "Convert"))
    close_completed(app, window(app, "Convertion Is Completed"))


def format_button(main, name):
    """A format button: a checkable button, which the bus may give another role."""
    roles = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX,
             Atspi.Role.RADIO_BUTTON)
    return wait_for("button '%s'" % name, lambda: next(
        (node for role in roles for node in find_all(main, role, name)), None))


def pdf_pages_say_why(app, main, output, count):
    """PDF output turns the resize and rename pages off and says why on each; one document
    counts its pictures and is named in the completion message."""
    open_page(main, "Formats")
    click(format_button(main, "To Pdf"))
    open_page(main, "Resize")
    wait_for("the resize page's note", lambda: [
        node for node in find_all(main, Atspi.Role.LABEL)
        if node.get_name().startswith("PDF pages take each picture at its own size")])
    open_page(main, "Formats")
    press(control(main, Atspi.Role.CHECK_BOX, "In one document"))
    open_page(main, "Rename")
    wait_for("the rename page's note", lambda: [
        node for node in find_all(main, Atspi.Role.LABEL)
        if node.get_name().startswith("All pictures go into one document")])
    press(control(main, Atspi.Role.PUSH_BUTTON, "Convert"))
    done = window(app, "Convertion Is Completed")
    count_line = "%d/%d image(s) are converted." % (count, count)
    wait_for("the completion message '%s' naming Untitled.pdf" % count_line, lambda: [
        node for node in find_all(done, Atspi.Role.LABEL)
        if node.get_name().split() == (count_line + " Document: Untitled.pdf").split()])
    close_completed(app, done)
    if not os.path.exists(os.path.join(output, "Untitled.pdf")):
        raise Failure("no Untitled.pdf in %s" % sorted(os.listdir(output)))
    open_page(main, "Formats")
    click(format_button(main, "To Jpeg"))


def size_box_takes_a_value(main):
    """The text watermark's "Size" box is found by its name and takes a value."""
    open_page(main, "Watermark")
    click(control(main, Atspi.Role.PAGE_TAB, "Text Watermark"))
    size = control(main, Atspi.Role.SPIN_BUTTON, "Size")
    Atspi.Value.set_current_value(size, 30)
    wait_for("the size box to hold 30", lambda: Atspi.Value.get_current_value(size) == 30)
    Atspi.Value.set_current_value(size, 50)
    wait_for("the size box to hold 50", lambda: Atspi.Value.get_current_value(size) == 50)


def differing_pixels(first, second):
    """Pixels of the two pictures farther apart than resampling alone leaves them."""
    compared = subprocess.run(["compare", "-metric", "AE", "-fuzz", "15%", first, second,
                               "null:"], capture_output=True, text=True)
    return float(compared.stderr.split()[0])


def check_watermark(program, env, photos, output, names):
    """Each output against the same photo made half size without a watermark: the text
    stands out."""
    plain = os.path.join(os.path.dirname(output), "plain")
    subprocess.run([os.path.join(os.path.dirname(program), "orvelle-cli"), "--percent", "50",
                    "-d", plain] + [os.path.join(photos, name) for name in names],
                   env=env, check=True, capture_output=True)
    for name in names:
        written = os.path.splitext(name)[0] + ".jpg"
        differing = differing_pixels(os.path.join(output, written), os.path.join(plain, written))
        if differing < 200:
            raise Failure("%s shows no watermark (%d pixels differ)" % (written, differing))


def check_outputs(output, photos, names):
    written = sorted(os.listdir(output))
    expected = sorted(os.path.splitext(name)[0] + ".jpg" for name in names)
    if written != expected:
        raise Failure("written %s, expected %s" % (written, expected))
    for name in names:
        source = jpeg_size(os.path.join(photos, name))
        result = jpeg_size(os.path.join(output, os.path.splitext(name)[0] + ".jpg"))
        half = ((source[0] + 1) // 2, (source[1] + 1) // 2)
        if abs(result[0] - half[0]) > 1 or abs(result[1] - half[1]) > 1:
            raise Failure("%s is %s, expected half of %s" % (name, result, source))


def run(program, photo_folder):
    with tempfile.TemporaryDirectory() as root:
        env, photos, output, names = prepare_home(root, photo_folder)
        process, app = start_program(program, env)
        try:
            main = window(app, TITLE)
            add_photos(app, main, names)
            choose_destination(app, main, output)
            set_watermark(main)
            check_delete_on_preview(main, len(names))
            check_resize_tab_order(main)
            set_half_size(main)
            convert(app, main)
            check_outputs(output, photos, names)
            check_watermark(program, env, photos, output, names)
            pdf_pages_say_why(app, main, output, len(names))
            size_box_takes_a_value(main)
            menu_command(main, "File", "Exit")
            if process.wait(timeout=WAIT) != 0:
                raise Failure("the program ended with %d" % process.returncode)
        except Failure:
            dump(app)
            raise
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


def start_display(screen="1280x800x24"):
    """An Xvfb on a display number it picks itself, so parallel runs never meet."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen,
                               "-nolisten", "tcp"], pass_fds=(write,))
    os.close(write)
    with os.fdopen(read) as answer:
        number = answer.readline().strip()
    if not number:
        server.kill()
        raise Failure("the virtual display did not start")
    os.environ["DISPLAY"] = ":" + number
    return server


def session_main(run, label, doc):
    """Runs run(PROGRAM, PHOTO FOLDER) from the command line on a virtual display and an
    accessibility bus of its own; prints where a failure happened."""
    if len(sys.argv) < 2:
        print(doc, file=sys.stderr)
        return 2
    started = []
    try:
        started.append(start_display())
        started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                         "--launch-immediately"]))
        Atspi.set_timeout(800, 10000)
        run(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "")
    except Failure as failure:
        traceback.print_exc()
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
    print("%s passed" % label)
    return 0


if __name__ == "__main__":
    sys.exit(session_main(run, "window test", __doc__))
