"""Keyboard control and pinned pictures of Capturo.exe under Wine: arrows that move the cursor or the
selection by one pixel, Shift+arrows that resize it, the shortcuts of the commands, the C key's
colour text, and pictures pinned to the screen (Ctrl+T or the menu) that are dragged, zoomed,
copied and closed, in one-shot and resident instances.

The desktop is test_capture.py's: checkerboards of 8-pixel cells, so a pixel's neighbour across a
cell edge has another colour, and a picture moved by an odd number of cells differs from what lies
under it. Pictures of pins for people to look at are kept in build/e2e-artifacts/keys-pins/.
"""
import os

import pytest

from harness import BUILD, WM_HOTKEY
from test_annotate import RED, Annotation, capturo, has_colour_near, menus_shown, settled_box, wait_box  # noqa: F401
from test_capture import FRAME, Capture, close, desktop, dim, pointer  # noqa: F401

PIN_CLASS = "CapturoPin"
SHOTS = os.path.join(BUILD, "e2e-artifacts", "keys-pins")
GREY, SHADE = (0x70, 0x70, 0x70), (0x54, 0x54, 0x54)   # the background's two cells


class Keys(Capture):
    """A capture session of the test's own copy of the program, its settings file beside it."""

    def __init__(self, session, desk, exe, args=()):
        self.s, self.desk = session, desk
        self.app = session.launch(exe, list(args))
        self.window = session.wait_window(cls="UIScrCaptureFrame", timeout=60)
        session.wait_for(lambda: self.shows_mask(10, 60), timeout=60, what="the dimmed desktop")


def keep(image, name):
    os.makedirs(SHOTS, exist_ok=True)
    image.save(os.path.join(SHOTS, name + ".png"))


def cell_colour(x, y):
    return SHADE if ((x // 8) + (y // 8)) % 2 else GREY


def pins(session):
    return [w for w in session.find_windows(cls=PIN_CLASS) if w.visible]


def wait_pin(session, count=1):
    return session.wait_for(lambda: (lambda p: p if len(p) == count else None)(pins(session)),
                            timeout=15, what=f"{count} pinned picture(s)")


def fixed(cap, start, end):
    """Drags the region and waits for its toolbar, below its right edge: the region is fixed."""
    cap.drag(start, end)
    cap.s.wait_pixel(end[0] - 331, end[1] + 7, (0xE9, 0xEE, 0xF5), tolerance=1)


def drag_pin(cap, pin, dx, dy, step=40):
    """Drags the pin by (dx, dy) from its centre in steps, as a hand does: each step waits for the
    pin to follow, so that the pointer never leaves it, however slow the machine."""
    start, rect = pin.centre, pin.rect
    cap.move(*start)
    cap.s.mouse_down()
    steps = max(1, max(abs(dx), abs(dy)) // step)
    for i in range(1, steps + 1):
        ox, oy = dx * i // steps, dy * i // steps
        cap.move(start[0] + ox, start[1] + oy)
        want = (rect[0] + ox, rect[1] + oy, rect[2] + ox, rect[3] + oy)
        cap.s.wait_for(lambda: cap.s.window_rect(pin.hwnd) == want, what=f"the pin dragged to {want[:2]}")
    cap.s.mouse_up()


def copied_text(session):
    session.wait_clipboard_format("CF_UNICODETEXT")
    return session.clipboard_unicode().rstrip("\0"), session.clipboard_text()


def magnifier_line(point, line):
    """The box of the magnifier's text line 0 (colour), 1 (size) or 2 (hint) for the cursor at `point`."""
    x, y = point
    top = y + 30 + 87 + 13 * line
    return (x + 15, top, x + 125, top + 13)


# ---- keys while selecting ------------------------------------------------------------------------

def test_arrows_move_the_cursor_and_c_copies_the_colour_under_it(session, desktop):
    cap = Capture(session, desktop)
    start = (1007, 900)                              # the last pixel of a shaded cell
    assert cell_colour(*start) == SHADE and cell_colour(start[0] + 1, start[1]) == GREY
    cap.settle_at(start)
    colour_box, hint = magnifier_line(start, 0), magnifier_line(start, 2)
    before = session.wait_stable(box=colour_box, timeout=30).crop(colour_box)
    hint_before = session.crop(hint)
    # The colour as the window shows it: the shaded cell, dimmed or not as detection left it.
    shown = session.pixel(*start)
    assert close(shown, SHADE) or close(shown, dim(SHADE)), shown
    session.clear_clipboard()
    session.key("c")
    # The note first: reading the clipboard takes programs of its own, longer than its second.
    session.wait_for(lambda: session.crop(hint) != hint_before, what="the note that the colour was copied")
    session.wait_for(lambda: session.crop(hint) == hint_before, timeout=5, what="the hint back after a second")
    text = "%d, %d, %d" % shown
    assert copied_text(session) == (text, text.encode())
    assert cap.app.running, "C leaves the session on"

    session.key("Right")
    session.wait_for(lambda: pointer(session) == (start[0] + 1, start[1]), what="the pointer one pixel right")
    moved = magnifier_line((start[0] + 1, start[1]), 0)
    session.wait_for(lambda: session.crop(moved) != before, what="the colour text of the next pixel")
    shown = session.pixel(start[0] + 1, start[1])
    assert close(shown, GREY) or close(shown, dim(GREY)), shown
    session.clear_clipboard()
    session.key("c")
    text = "%d, %d, %d" % shown
    assert copied_text(session) == (text, text.encode())
    # The magnifier shows hexadecimal while Ctrl is held, and so does the copy.
    session.clear_clipboard()
    session.key("ctrl+c")
    text = "#%02X%02X%02X" % shown
    assert copied_text(session) == (text, text.encode())
    assert cap.app.running
    for key, step in (("Down", (0, 1)), ("Left", (-1, 0)), ("Up", (0, -1))):
        want = tuple(a + b for a, b in zip(pointer(session), step))
        session.key(key)
        session.wait_for(lambda: pointer(session) == want, what=f"the pointer moved by {key}")
    session.key("Escape")
    assert session.wait_exit(cap.app) == 0


def test_arrows_move_the_dragged_corner(session, desktop):
    cap = Capture(session, desktop)
    cap.settle_at((500, 300))
    session.mouse_down()
    for x, y in ((600, 400), (700, 500)):
        cap.move(x, y)
    session.key("Right", "Right", "Down")
    session.wait_for(lambda: pointer(session) == (702, 501), what="the corner moved by the keys")
    session.mouse_up()
    cap.assert_copy_is((500, 300, 702, 501), (600, 400))


# ---- keys once the region is fixed -----------------------------------------------------------------

@pytest.mark.parametrize("keys,want", [
    (("Right",), (501, 300, 901, 650)),
    (("shift+Right", "shift+Down"), (500, 300, 901, 651)),
    (("Up", "Left", "shift+Left", "shift+Up"), (499, 299, 898, 648)),
])
def test_arrows_move_and_shift_arrows_resize_by_one_pixel_and_enter_copies(session, desktop, keys, want):
    cap = Capture(session, desktop)
    fixed(cap, (500, 300), (900, 650))
    session.clear_clipboard()
    session.key(*keys)
    session.key("Return")
    assert session.wait_exit(cap.app, timeout=15) == 0
    image = session.clipboard_bitmap()
    assert image is not None, "nothing on the clipboard"
    l, t, r, b = want
    assert image.size == (r - l, b - t)
    assert list(image.getdata()) == list(desktop.crop(want).getdata())


def test_keys_stop_at_the_screen_edge_as_a_drag_does(session, desktop):
    cap = Capture(session, desktop)
    fixed(cap, (0, 300), (400, 650))                  # the left edge on the screen's
    session.clear_clipboard()
    session.key("Left", "Left", "shift+Right")
    session.key("ctrl+c")                             # copies and ends, as command 207
    assert session.wait_exit(cap.app, timeout=15) == 0
    image = session.clipboard_bitmap()
    assert image is not None and image.size == (401, 350)
    assert list(image.getdata()) == list(desktop.crop((0, 300, 401, 650)).getdata())


def test_ctrl_z_undoes_and_ctrl_s_saves(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cap.tool("rectangle")
    cap.stroke([(1100, 300), (1300, 500)])
    cap.wait_colour_near((1100, 400), RED, "the rectangle")
    session.key("ctrl+z")
    session.wait_for(lambda: not has_colour_near(session.crop((1095, 395, 1106, 406)), (5, 5), RED, 3),
                     what="the rectangle undone")
    assert cap.app.running, "one item undone, the region stays"
    path = os.path.join(session.dir, "keys.bmp")
    session.key("ctrl+s")
    dialog = session.wait_window(title="保存到", timeout=20)
    session.focus(dialog.xid)
    session.key("ctrl+a")
    session.type_text("Z:" + path.replace("/", "\\"), delay_ms=10)
    session.key("Return")
    assert session.wait_exit(cap.app, timeout=20) == 0
    from PIL import Image
    with Image.open(path) as saved:
        assert saved.convert("RGB").tobytes() == cap.base().tobytes()


def test_keys_belong_to_the_text_box_while_it_has_the_focus(session, desktop, capturo):
    session.set_clipboard_text("kept")
    cap = Annotation(session, desktop, capturo)
    cap.tool("text")
    cap.click(1200, 300)
    wait_box(session, (1200, 300, 1230, 360), "the new box")
    session.type_text("ab")
    session.key("Left", "c", "Return", "shift+Right", "Up")
    rect = settled_box(session, 305, 1205)
    assert rect[0] == 1200 and rect[1] == 300, "the box stays where it was"
    assert cap.app.running, "Enter went to the box, not to a copy"
    assert session.clipboard_text() == b"kept", "C was typed, not a colour copied"
    session.clear_clipboard()
    cap.button("done")
    assert session.wait_exit(cap.app, timeout=15) == 0
    image = session.clipboard_bitmap()
    assert image is not None and image.size == (600, 500), "the arrows did not move or resize the selection"


# ---- pins ----------------------------------------------------------------------------------------

SEL = (250, 150, 450, 350)            # over the green window's corner and the grey background


def pin_picture(session, pin):
    l, t, r, b = pin.rect
    return session.crop((l + 1, t + 1, r - 1, b - 1))


def test_ctrl_t_pins_the_selection_which_drags_zooms_copies_and_closes(session, desktop, capturo):
    cap = Keys(session, desktop, capturo)
    fixed(cap, SEL[:2], SEL[2:])
    session.key("ctrl+t")
    pin = wait_pin(session)[0]
    assert pin.rect == (SEL[0] - 1, SEL[1] - 1, SEL[2] + 1, SEL[3] + 1)
    assert cap.app.running, "a one-shot instance stays while it has a pin"
    picture = desktop.crop(SEL)
    session.wait_for(lambda: pin_picture(session, pin).tobytes() == picture.tobytes(), what="the pin's pixels")
    shot = session.screenshot("pin")
    assert close(shot.getpixel((SEL[0] - 1, SEL[1] + 50)), FRAME), "the border"

    # Dragged by 80 cells right and 53 down: over other cells, still the same picture.
    drag_pin(cap, pin, 640, 424)
    moved = (SEL[0] - 1 + 640, SEL[1] - 1 + 424, SEL[2] + 1 + 640, SEL[3] + 1 + 424)
    session.wait_for(lambda: session.window_rect(pin.hwnd) == moved, what="the pin dragged")
    pin = wait_pin(session)[0]
    session.wait_for(lambda: pin_picture(session, pin).tobytes() == picture.tobytes(), what="the moved pin's pixels")
    assert pin_picture(session, pin).tobytes() != desktop.crop((moved[0] + 1, moved[1] + 1, moved[2] - 1,
                                                                moved[3] - 1)).tobytes()
    keep(session.crop((moved[0] - 60, moved[1] - 60, moved[2] + 60, moved[3] + 60)), "pin-100")

    # Three wheel notches: 125, 150, 200 %, about the cursor.
    cursor = (moved[0] + 1 + 40, moved[1] + 1 + 40)    # 50, 60 and 80 pixels in at 125, 150, 200 %
    cap.move(*cursor)
    session.click(button=4, repeat=3, delay_ms=150)
    origin = (cursor[0] - 80, cursor[1] - 80)
    zoomed = (origin[0] - 1, origin[1] - 1, origin[0] + 400 + 1, origin[1] + 400 + 1)
    session.wait_for(lambda: session.window_rect(pin.hwnd) == zoomed, what="the pin at 200 % about the cursor")
    shot = session.wait_stable(box=zoomed, timeout=15)
    for x, y in ((0, 0), (49, 39), (50, 40), (199, 199), (123, 7)):
        for dx, dy in ((0, 0), (1, 1)):
            assert shot.getpixel((origin[0] + 2 * x + dx, origin[1] + 2 * y + dy)) == picture.getpixel((x, y)), (x, y)
    keep(shot.crop((zoomed[0] - 60, zoomed[1] - 60, zoomed[2] + 60, zoomed[3] + 60)), "pin-200")

    # The menu's copy gives the picture at 100 %.
    session.clear_clipboard()
    cap.move(origin[0] + 20, origin[1] + 20)
    session.click(button=3)
    session.wait_for(lambda: menus_shown(session), what="the pin's menu")
    session.key("Down", "Return")
    session.wait_clipboard_format("CF_BITMAP")
    copied = session.clipboard_bitmap()
    assert copied.size == picture.size and copied.tobytes() == picture.tobytes()

    # Esc closes it, and with the last pin the one-shot instance ends, its settings saved.
    session.click()
    session.key("Escape")
    assert session.wait_exit(cap.app, timeout=15) == 0
    assert not pins(session)
    assert os.path.isfile(os.path.join(os.path.dirname(capturo), "main.ini"))


def test_the_menu_pins_with_annotations_and_a_double_click_closes(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cap.tool("rectangle")
    cap.stroke([(1100, 300), (1300, 500)])
    cap.wait_colour_near((1100, 400), RED, "the rectangle")
    cap.choose(212)
    pin = wait_pin(session)[0]
    sel = cap.sel
    assert pin.rect == (sel[0] - 1, sel[1] - 1, sel[2] + 1, sel[3] + 1)
    session.wait_for(lambda: has_colour_near(pin_picture(session, pin), (100, 250), RED), what="the rectangle pinned")
    shown = pin_picture(session, pin)
    assert shown.size == cap.base().size
    # Away from the rectangle the pin shows the desktop as it was.
    away = (400, 380, 500, 480)
    assert shown.crop(away).tobytes() == cap.base().crop(away).tobytes()
    assert cap.app.running
    cap.move(*pin.centre)
    session.click(repeat=2)
    assert session.wait_exit(cap.app, timeout=15) == 0


def test_a_resident_instance_keeps_its_pin_through_the_next_session(session, desktop, capturo):
    cap = Keys(session, desktop, capturo, ["-autorun"])
    hwnd = cap.window.hwnd
    fixed(cap, SEL[:2], SEL[2:])
    session.key("ctrl+t")
    pin = wait_pin(session)[0]
    session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 0, 0), what="the session ended")
    # Moved off its place, so that the next session's desktop differs where it lies.
    drag_pin(cap, pin, 400, 300)
    pin = session.wait_for(lambda: (lambda p: p[0] if p and p[0].rect[0] == SEL[0] - 1 + 400 else None)(pins(session)),
                           what="the pin dragged")
    picture = desktop.crop(SEL)
    session.wait_for(lambda: pin_picture(session, pin).tobytes() == picture.tobytes(), what="the pin's pixels")

    cap.desk = session.wait_stable(timeout=30)       # what the next session freezes: the pin in it
    session.post(hwnd, WM_HOTKEY, 1018, 0)
    session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 1920, 1080), what="the next session")
    # The new session's frozen desktop holds the pin (dimmed, or not once detection frames it),
    # and detection frames it: the frame lies over the pin, so the capture window is above it.
    l, t, r, b = pin.rect
    inside = picture.getpixel((59, 59))
    session.wait_for(lambda: any(close(session.pixel(l + 60, t + 60), c) for c in (inside, dim(inside))),
                     what="the pin in the frozen desktop")
    cap.move(l + 20, t + 20)
    cap.wait_frame_on(pin.rect, "the pin framed by detection")
    session.key("Escape")
    session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 0, 0), what="waiting again")
    assert pins(session), "the pin outlives the session"
    cap.move(*pins(session)[0].centre)
    session.click()
    session.key("Escape")
    session.wait_for(lambda: not pins(session), what="the pin closed")
    assert cap.app.running, "a resident instance does not end with its pins"
    session.post(hwnd, WM_HOTKEY, 1019, 0)
    assert session.wait_exit(cap.app) == 0
