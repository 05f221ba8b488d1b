"""A photographer's delivery through the real window, over the accessibility bus: twenty
photographs added with File > Add, a text watermark and a logo placed by dragging them on the
preview, resized to 2048 pixels, renamed by a pattern, kept as a profile and a template and
applied from them, then converted to JPEG, PNG and one PDF. Checks the written files: their
count, names and size, the watermarks where the preview showed them, the PDF's pages.

Also opens every page through the summary's accessible action, as a screen reader does.
Run by run-window-test.sh on a session bus of its own; starts a virtual display of its own.
Usage: delivery_test.py PROGRAM [PHOTO FOLDER]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import window_test as w
from window_test import Atspi, Failure

LANDSCAPE = (3000, 2000)
PORTRAIT = (2000, 3000)
PHOTO_COUNT = 20
CAMERA = ("Reconyx_HC500_Hyperfire.jpg", "Canon_PowerShot_S40.jpg")
LONG_SIDE = 2048
PATTERN = "Wedding_{Counter}"
PROFILE = "Wedding delivery"
TEMPLATE = "Wedding marks"
DOCUMENT = "Wedding"
CONVERT_WAIT = 90.0
BUSY_WAIT = 60.0  # the window stays slow while it reduces twenty photographs for the preview
LOGO_COLOUR = "#10e0f0"  # found by its colour: its handles on the preview differ from it
# Where the watermarks are dragged to, as fractions of the picture on the preview.
TEXT_TARGET = (0.25, 0.25)
LOGO_TARGET = (0.74, 0.75)
# How far a watermark's middle in the file may lie from where the preview showed it, as a
# fraction of the picture's side: the preview is a few hundred pixels wide.
PLACE_TOLERANCE = 0.02
# Summary item, and a control that shows only on its page.
PAGES = (("Resize", Atspi.Role.CHECK_BOX, "Original Size"),
         ("Watermark", Atspi.Role.PAGE_TAB, "Text Watermark"),
         ("Rename", Atspi.Role.LABEL, "Output name:"),
         ("Corrections", Atspi.Role.PUSH_BUTTON, "Reset Brightness"),
         ("Border", Atspi.Role.CHECK_BOX, "Apply Border"),
         ("Formats", Atspi.Role.CHECK_BOX, "To Jpeg"))


def make_photos(folder, camera_folder):
    """Twenty photographs, landscape and portrait, with a few real camera files among them;
    drawn ones differ from one another so no two outputs are alike."""
    names = []
    for name in CAMERA:
        source = os.path.join(camera_folder, name) if camera_folder else ""
        if os.path.isfile(source):
            shutil.copy(source, os.path.join(folder, name))
            names.append(name)
    drawn = []
    for i in range(2):
        for size in (LANDSCAPE, PORTRAIT):
            path = os.path.join(folder, "DSC_%04d.jpg" % (len(drawn) + 1))
            subprocess.run(["convert", "-size", "%dx%d" % size,
                            "gradient:#%02x5030-#2040%02x" % (60 + 90 * i, 200 - 60 * i),
                            "-fill", "#e0c090", "-draw", "circle %d,%d %d,%d" % (
                                size[0] // 3, size[1] // 2, size[0] // 3 + 300, size[1] // 2),
                            "-quality", "90", path], check=True)
            drawn.append(path)
    while len(names) < PHOTO_COUNT:
        number = len(names) + 1
        name = "DSC_%04d.jpg" % number
        target = os.path.join(folder, name)
        if not os.path.exists(target):
            shutil.copy(drawn[number % len(drawn)], target)
        names.append(name)
    return sorted(names)


def make_logo(folder):
    path = os.path.join(folder, "logo.png")
    subprocess.run(["convert", "-size", "240x120", "xc:" + LOGO_COLOUR, "-fill", "#f010c0", "-draw",
                    "rectangle 40,30 200,90", path], check=True)
    return path


def summary_action(main, caption):
    """Runs the summary item's action, as a screen reader does, not a click."""
    summary = w.control(main, Atspi.Role.LIST, "Settings")
    w.press(w.control(summary, Atspi.Role.LIST_ITEM, caption))


def show_page(main, caption):
    """Opens the page through the summary item's action and waits until it shows."""
    role, name = next((role, name) for item, role, name in PAGES if item == caption)
    summary_action(main, caption)
    w.wait_for("the %s page to show" % caption, lambda: w.find_all(main, role, name), BUSY_WAIT)


def check_pages_open_through_the_bus(main):
    for caption, _, _ in PAGES:
        show_page(main, caption)


def extents(node):
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True,
                   env=dict(os.environ), capture_output=True)


def trimmed_box(image, crop=None, background=None):
    """The box (x, y, w, h) of what differs from the background (the top-left corner's
    colour unless given), within the crop."""
    command = ["convert", image]
    if crop:
        command += ["-crop", "%dx%d+%d+%d" % crop, "+repage"]
    if background:
        command += ["-bordercolor", background, "-border", "1"]
    command += ["-fuzz", "6%", "-trim", "-format", "%w %h %X %Y", "info:"]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    width, height, x, y = int(out[0]), int(out[1]), int(out[2]), int(out[3])
    if background:
        x, y = x - 1, y - 1
    return x, y, width, height


def difference_box(first, second, crop):
    """The box of the pixels that differ between two pictures of one size, within the crop."""
    with tempfile.TemporaryDirectory() as folder:
        diff = os.path.join(folder, "diff.png")
        subprocess.run(["convert", first, second, "-compose", "difference", "-composite",
                        "-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage",
                        "-colorspace", "gray",
                        "-threshold", "12%", diff], check=True)
        box = trimmed_box(diff, background="black")
    return box[0] + crop[0], box[1] + crop[1], box[2], box[3]


def colour_box(image, crop, colour):
    """The box of the pixels near the colour, within the crop (x, y, w, h)."""
    with tempfile.TemporaryDirectory() as folder:
        mask = os.path.join(folder, "mask.png")
        subprocess.run(["convert", image, "-crop",
                        "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage",
                        "-fuzz", "25%", "-fill", "black", "+opaque", colour, "-fill", "white",
                        "-opaque", colour, mask], check=True)
        box = trimmed_box(mask, background="black")
    return box[0] + crop[0], box[1] + crop[1], box[2], box[3]


def middle(box):
    return box[0] + box[2] / 2.0, box[1] + box[3] / 2.0


def drag(start, end):
    Atspi.generate_mouse_event(int(start[0]), int(start[1]), "b1p")
    steps = 8
    for i in range(1, steps + 1):
        Atspi.generate_mouse_event(int(start[0] + (end[0] - start[0]) * i / steps),
                                   int(start[1] + (end[1] - start[1]) * i / steps), "abs")
        time.sleep(0.03)
    Atspi.generate_mouse_event(int(end[0]), int(end[1]), "b1r")
    time.sleep(0.3)


def named(root, name, skip=(Atspi.Role.PUSH_BUTTON,)):
    """The first showing node of that name, whatever its role, but not of the roles skipped."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is not root and not w.showing(node):
            continue
        try:
            if node.get_name() == name and node.get_role() not in skip:
                return node
        except w.gi.repository.GLib.Error:
            pass
        stack.extend(reversed(w.children(node)))
    return None


def preview_shot(main, path):
    """A picture of the screen once the preview has settled, and the box of the photograph
    on it: what differs from the preview's own background."""
    time.sleep(1.0)
    screenshot(path)
    view = w.wait_for("the preview", lambda: named(main, "Preview"))
    x, y, width, height = extents(view)
    inner = trimmed_box(path, (width, height, x, y))
    return inner[0] + x, inner[1] + y, inner[2], inner[3]


def choose_anchor(main, caption):
    w.press(w.control(main, Atspi.Role.CHECK_BOX, caption))


def place_text(main, picture):
    show_page(main, "Watermark")
    w.click(w.control(main, Atspi.Role.PAGE_TAB, "Text Watermark"))
    add_text = w.control(main, Atspi.Role.CHECK_BOX, "Add Text")
    if not add_text.get_state_set().contains(Atspi.StateType.CHECKED):
        w.press(add_text)
    text = w.control(main, Atspi.Role.TEXT, "Text")
    w.type_into(text, "A & T")
    choose_anchor(main, "Center")
    target = (picture[0] + picture[2] * TEXT_TARGET[0], picture[1] + picture[3] * TEXT_TARGET[1])
    time.sleep(0.8)
    drag(middle(picture), target)


def place_logo(app, main, logo, picture):
    w.click(w.control(main, Atspi.Role.PAGE_TAB, "Image Watermark"))
    add_image = w.control(main, Atspi.Role.CHECK_BOX, "Add Image")
    if not add_image.get_state_set().contains(Atspi.StateType.CHECKED):
        w.press(add_image)
    w.type_into(w.control(main, Atspi.Role.TEXT, "Image File"), logo)
    w.press(w.control(main, Atspi.Role.PUSH_BUTTON, "Browse.."))
    dialog = w.window(app, "Open")
    w.type_into(w.control(dialog, Atspi.Role.TEXT, "File name:"), logo)
    w.press(w.control(dialog, Atspi.Role.PUSH_BUTTON, "Open"))
    choose_anchor(main, "Center")
    target = (picture[0] + picture[2] * LOGO_TARGET[0], picture[1] + picture[3] * LOGO_TARGET[1])
    time.sleep(0.8)
    drag(middle(picture), target)


def resize_to_long_side(main):
    show_page(main, "Resize")
    original = w.control(main, Atspi.Role.CHECK_BOX, "Original Size")
    if original.get_state_set().contains(Atspi.StateType.CHECKED):
        w.press(original)
    for name in ("Width:", "Height:"):
        Atspi.Value.set_current_value(w.control(main, Atspi.Role.SPIN_BUTTON, name), LONG_SIDE)


def set_rename(main):
    show_page(main, "Rename")
    if not w.find_all(main, Atspi.Role.TEXT, "Pattern:"):
        w.press(w.control(main, Atspi.Role.PUSH_BUTTON, "Advanced >>"))
    w.type_into(w.control(main, Atspi.Role.TEXT, "Pattern:"), PATTERN)


def answer_name(app, title, name):
    dialog = w.window(app, title)
    box = next(node for node in w.find_all(dialog, Atspi.Role.TEXT))
    w.type_into(box, name)
    w.press(w.control(dialog, Atspi.Role.PUSH_BUTTON, "OK"))


def save_profile(app, main):
    w.press(w.control(main, Atspi.Role.PUSH_BUTTON, "Save Profile"))
    answer_name(app, "Save Profile", PROFILE)
    w.wait_for("the profile to be listed", lambda: profile_item(main))


def profile_list(main):
    bar = w.control(main, Atspi.Role.TOOL_BAR, "Profile")
    return w.wait_for("the profile list",
                      lambda: next(iter(w.find_all(bar, Atspi.Role.COMBO_BOX)), None))


def profile_item(main):
    return next(iter(w.find_all(profile_list(main), Atspi.Role.LIST_ITEM, PROFILE, False)), None)


def apply_profile(main):
    """Chooses the profile in the bar's list with the mouse."""
    w.click(profile_list(main))
    item = w.wait_for("the profile in the open list",
                      lambda: next(iter(w.find_all(profile_list(main), Atspi.Role.LIST_ITEM,
                                                   PROFILE)), None))
    w.click(item)
    w.wait_for("the profile to be chosen", lambda: profile_list(main).get_name() == PROFILE)


def save_template(app, main):
    show_page(main, "Watermark")
    w.click(w.control(main, Atspi.Role.PAGE_TAB, "Templates"))
    w.press(w.control(main, Atspi.Role.PUSH_BUTTON, "Save"))
    answer_name(app, "Save template", TEMPLATE)
    w.wait_for("the template to be listed", lambda: template_item(main))


def template_item(main):
    gallery = w.control(main, Atspi.Role.LIST, "Templates")
    return next((node for node in w.find_all(gallery, Atspi.Role.LIST_ITEM)
                 if node.get_name().startswith(TEMPLATE)), None)


def apply_template(main):
    show_page(main, "Watermark")
    w.click(w.control(main, Atspi.Role.PAGE_TAB, "Templates"))
    w.click(template_item(main))
    w.press(w.control(main, Atspi.Role.PUSH_BUTTON, "Apply"))
    # A button pressed over the bus clicks a moment later: the next page opened before then
    # would be left for the watermark page again.
    boxes = [w.find_all(main, Atspi.Role.CHECK_BOX, name, False)[0]
             for name in ("Add Text", "Add Image")]
    w.wait_for("the template's watermarks to be on", lambda: all(map(w.checked, boxes)))


def undo_settings(main):
    """Settings the profile and the template must bring back."""
    show_page(main, "Resize")
    w.press(w.control(main, Atspi.Role.CHECK_BOX, "Original Size"))
    show_page(main, "Watermark")
    for tab, box in (("Text Watermark", "Add Text"), ("Image Watermark", "Add Image")):
        w.click(w.control(main, Atspi.Role.PAGE_TAB, tab))
        w.press(w.control(main, Atspi.Role.CHECK_BOX, box))


def choose_format(main, caption):
    show_page(main, "Formats")
    button = w.control(main, Atspi.Role.CHECK_BOX, "To " + caption)
    w.press(button)
    w.wait_for("the format to be chosen",
               lambda: button.get_state_set().contains(Atspi.StateType.CHECKED))


def convert(app, main):
    w.press(w.control(main, Atspi.Role.PUSH_BUTTON, "Convert"))
    done = wait_done(app)
    w.press(w.control(done, Atspi.Role.PUSH_BUTTON, "No"))
    w.wait_for("the completed dialog to close",
               lambda: not w.find_all(app, Atspi.Role.DIALOG, "Convertion Is Completed"))


def wait_done(app):
    def find():
        for role in (Atspi.Role.DIALOG, Atspi.Role.ALERT, Atspi.Role.FRAME, Atspi.Role.WINDOW):
            for node in w.find_all(app, role, "Convertion Is Completed"):
                return node
        return None
    return w.wait_for("the conversion to end", find, CONVERT_WAIT)


def make_pdf(main):
    choose_format(main, "Pdf")
    in_one = w.control(main, Atspi.Role.CHECK_BOX, "In one document")
    if not in_one.get_state_set().contains(Atspi.StateType.CHECKED):
        w.press(in_one)
    w.type_into(w.control(main, Atspi.Role.TEXT, "File Name:"), DOCUMENT)


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


def check_files(output, count):
    written = sorted(os.listdir(output))
    names = {extension: sorted(name for name in written if name.endswith("." + extension))
             for extension in ("jpg", "png", "pdf")}
    if len(names["jpg"]) != count or len(names["png"]) != count:
        raise Failure("written %s, expected %d JPEG and %d PNG" % (written, count, count))
    if names["pdf"] != [DOCUMENT + ".pdf"]:
        raise Failure("written %s, expected one %s.pdf" % (written, DOCUMENT))
    for extension in ("jpg", "png"):
        expected = ["Wedding_%03d.%s" % (i, extension) for i in range(1, count + 1)]
        if names[extension] != expected:
            raise Failure("written %s, expected %s by %s" % (names[extension], expected,
                                                             PATTERN))
    for name in names["jpg"] + names["png"]:
        if max(image_size(os.path.join(output, name))) != LONG_SIDE:
            raise Failure("%s is %s, its long side not %d" % (
                name, image_size(os.path.join(output, name)), LONG_SIDE))
    info = subprocess.run(["pdfinfo", os.path.join(output, DOCUMENT + ".pdf")], check=True,
                          capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    if pages != count:
        raise Failure("the PDF has %d pages, expected %d" % (pages, count))
    return names


def check_placement(program, env, photo, output_file, expected, folder):
    """The watermarks' middles in the file, found against the same photograph converted
    without them, lie where the preview showed them."""
    plain = os.path.join(folder, "plain")
    subprocess.run([os.path.join(os.path.dirname(program), "orvelle-cli"), "--resize",
                    "%dx%d" % (LONG_SIDE, LONG_SIDE), "-f", "png", "-d", plain, photo],
                   env=env, check=True, capture_output=True)
    reference = os.path.join(plain, os.path.splitext(os.path.basename(photo))[0] + ".png")
    width, height = image_size(output_file)
    if image_size(reference) != (width, height):
        raise Failure("the plain copy is %s, the output %s" % (image_size(reference),
                                                               (width, height)))
    halves = {"text": (0, 0, width // 2, height // 2),
              "logo": (width // 2, height // 2, width - width // 2, height - height // 2)}
    for mark, crop in halves.items():
        found = middle(difference_box(output_file, reference, crop) if mark == "text" else
                       colour_box(output_file, crop, LOGO_COLOUR))
        want = expected[mark]
        off = (abs(found[0] / width - want[0]), abs(found[1] / height - want[1]))
        if max(off) > PLACE_TOLERANCE:
            raise Failure("the %s is at %.3f, %.3f of the file, the preview showed it at "
                          "%.3f, %.3f" % (mark, found[0] / width, found[1] / height, *want))


def shown_places(before, after, picture):
    """The watermarks' middles on the preview, as fractions of the picture."""
    x, y, width, height = picture
    places = {}
    for mark, crop in (("text", (x, y, width // 2, height // 2)),
                       ("logo", (x + width // 2, y + height // 2, width - width // 2,
                                 height - height // 2))):
        box = (difference_box(after, before, crop) if mark == "text" else
               colour_box(after, crop, LOGO_COLOUR))
        centre = middle(box)
        places[mark] = ((centre[0] - x) / width, (centre[1] - y) / height)
    return places


def select_photo(main, name):
    """Clicks the photograph's thumbnail, so the preview shows it."""
    w.click(w.control(main, Atspi.Role.LIST_ITEM, name))


def run(program, camera_folder):
    with tempfile.TemporaryDirectory() as root:
        env, photos, output, _ = w.prepare_home(root, "")
        for name in os.listdir(photos):
            os.remove(os.path.join(photos, name))
        names = make_photos(photos, camera_folder)
        logo = make_logo(root)
        process, app = w.start_program(program, env)
        try:
            main = w.window(app, w.TITLE)
            check_pages_open_through_the_bus(main)
            w.add_photos(app, main, names)
            select_photo(main, names[0])
            w.choose_destination(app, main, output)
            resize_to_long_side(main)
            set_rename(main)
            show_page(main, "Watermark")
            bare = os.path.join(root, "bare.png")
            picture = preview_shot(main, bare)
            place_text(main, picture)
            place_logo(app, main, logo, picture)
            marked = os.path.join(root, "marked.png")
            preview_shot(main, marked)
            shown = shown_places(bare, marked, picture)
            save_template(app, main)
            save_profile(app, main)
            undo_settings(main)
            apply_profile(main)
            show_page(main, "Watermark")
            for tab, box in (("Text Watermark", "Add Text"), ("Image Watermark", "Add Image")):
                w.click(w.control(main, Atspi.Role.PAGE_TAB, tab))
                w.press(w.control(main, Atspi.Role.CHECK_BOX, box))
            apply_template(main)
            for caption in ("Jpeg", "Png"):
                choose_format(main, caption)
                convert(app, main)
            make_pdf(main)
            convert(app, main)
            written = check_files(output, len(names))
            first = os.path.join(output, written["png"][0])
            check_placement(program, env, os.path.join(photos, names[0]), first, shown, root)
            w.menu_command(main, "File", "Exit")
            if process.wait(timeout=w.WAIT) != 0:
                raise Failure("the program ended with %d" % process.returncode)
        except Failure:
            w.dump(app)
            raise
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


if __name__ == "__main__":
    sys.exit(w.session_main(run, "delivery test", __doc__))
