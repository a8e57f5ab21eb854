"""Annotation and image output of Capturo.exe under Wine: the five kinds of items drawn with the real
mouse and keyboard, the toolbar and style panels, the text box, the context menu's commands, the save
dialog's files and the settings file, judged by the clipboard's bitmap, screen pixels and files.

Every session fixes the same region over the known desktop of test_capture.py, so every expected
pixel outside the items is the frozen desktop's, and every pixel that differs must belong to an item.
Each tool's composed result is kept as a picture in build/e2e-artifacts/annotate-results/.
"""
import io
import math
import os
import shutil
import struct
import subprocess
import time

import pytest
from PIL import Image, ImageChops

from harness import BUILD, colour_close, windows_path
from test_capture import Capture, desktop  # noqa: F401  (the fixture is used by name)

SEL = (1000, 150, 1600, 650)                 # the fixed region: over the plain background only
BAR = (SEL[2] - 332, SEL[3] + 6, SEL[2] - 2, SEL[3] + 32)
BAR_BG = (0xE9, 0xEE, 0xF5)
PANEL_BG = (0xE8, 0xEC, 0xF3)
TOOLS = {"rectangle": 0, "ellipse": 1, "arrow": 2, "brush": 3, "text": 4}
BUTTONS = {"undo": 153, "datatext": 181, "save": 209, "quit": 244, "done": 272}
PENS = {"small": 15, "medium": 41, "large": 67}
PALETTE = {1: (0x00, 0x00, 0x00), 5: (0x30, 0x84, 0x30), 11: (0xFB, 0x38, 0x38), 12: (0xFF, 0xFF, 0x00),
           14: (0x38, 0x94, 0xE4), 15: (0xF3, 0x1B, 0xF3), 16: (0x16, 0xDC, 0xDC)}
RED = PALETTE[11]
BOX_BORDER = (0xFF, 0x00, 0x00)
MENU = {200: "添加矩形", 201: "添加椭圆", 202: "添加箭头", 203: "添加画刷工具", 204: "添加文字",
        205: "撤销编辑", 206: "重新选择截图区域", 207: "复制并退出截图", 208: "保存",
        209: "隐藏编辑工具栏", 210: "退出截屏", 211: "退出截屏", 212: "钉在屏幕上"}
MENU_ORDER = [200, 201, 202, 203, 204, 205, 0, 206, 207, 208, 0, 209, 210, 211, 0, 212]
RESULTS = os.path.join(BUILD, "e2e-artifacts", "annotate-results")


def keep(image, name):
    """Keeps a result for people to look at (not only when a test fails)."""
    os.makedirs(RESULTS, exist_ok=True)
    image.save(os.path.join(RESULTS, name + ".png"))


@pytest.fixture
def capturo(session):
    """Capturo.exe and what it loads, copied into a folder of the test's own: every test starts
    without a main.ini (the styles of one test would be the next one's otherwise)."""
    exe = session.require("Capturo.exe")
    folder = os.path.join(session.dir, "capturo")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in os.listdir(os.path.dirname(exe)):
        if name == "Capturo.exe" or name.lower().endswith(".dll"):
            shutil.copy(os.path.join(os.path.dirname(exe), name), folder)
    return os.path.join(folder, "Capturo.exe")


# ---- geometry of what is expected --------------------------------------------------------------

def seg_distance(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def near_polyline(points, reach):
    return lambda p: min(seg_distance(p, a, b) for a, b in zip(points, points[1:])) <= reach


def near_rectangle(start, end, reach):
    (l, t), (r, b) = (min(start[0], end[0]), min(start[1], end[1])), (max(start[0], end[0]), max(start[1], end[1]))
    return near_polyline([(l, t), (r, t), (r, b), (l, b), (l, t)], reach)


def near_ellipse(start, end, reach):
    cx, cy = (start[0] + end[0]) / 2, (start[1] + end[1]) / 2
    rx, ry = abs(end[0] - start[0]) / 2, abs(end[1] - start[1]) / 2

    def near(p):
        angle = math.atan2((p[1] - cy) / ry, (p[0] - cx) / rx)
        # The closest point of the curve is near the one at the same parametric angle; a few
        # neighbours of it bound the distance well enough for pens of a few pixels.
        return min(math.hypot(p[0] - cx - rx * math.cos(angle + d), p[1] - cy - ry * math.sin(angle + d))
                   for d in (x / 100 for x in range(-30, 31))) <= reach
    return near


def arrow_barbs(tail, tip, length):
    dx, dy = tail[0] - tip[0], tail[1] - tip[1]
    norm = math.hypot(dx, dy)
    barbs = []
    for angle in (math.pi / 6, -math.pi / 6):
        c, s = math.cos(angle), math.sin(angle)
        barbs.append((tip[0] + length * (c * dx - s * dy) / norm, tip[1] + length * (s * dx + c * dy) / norm))
    return barbs


def changed_points(image, base):
    """Points (in the image's own coordinates) where `image` differs from `base`."""
    diff = ImageChops.difference(image, base).convert("L")
    width = image.size[0]
    return [(i % width, i // width) for i, v in enumerate(diff.getdata()) if v]


def has_colour_near(image, point, colour, reach=2, tolerance=8):
    x0, y0 = (round(v) for v in point)
    return any(colour_close(image.getpixel((x, y)), colour, tolerance)
               for x in range(x0 - reach, x0 + reach + 1) for y in range(y0 - reach, y0 + reach + 1)
               if 0 <= x < image.size[0] and 0 <= y < image.size[1])


def local(point, rect=SEL):
    return (point[0] - rect[0], point[1] - rect[1])


def local_rect(rect, sel=SEL):
    return (rect[0] - sel[0], rect[1] - sel[1], rect[2] - sel[0], rect[3] - sel[1])


# ---- driving a session ---------------------------------------------------------------------------

class Annotation(Capture):
    """A capture session with the region SEL fixed and the toolbar below it."""

    def __init__(self, session, desk, exe, sel=SEL):
        # Not Capture's start: a private copy of the program, with its own settings file beside it.
        self.s, self.desk = session, desk
        self.app = session.launch(exe)
        self.window = session.wait_window(cls="UIScrCaptureFrame", timeout=60)
        session.wait_for(lambda: self.shows_mask(10, 60), timeout=60, what="the dimmed desktop")
        self.sel = sel
        self.bar = (sel[2] - 332, sel[3] + 6, sel[2] - 2, sel[3] + 32)
        self.drag(sel[:2], sel[2:])
        self.wait_toolbar()

    # Toolbar and panels. Points on them are computed from the skin's sizes and paddings.
    def wait_toolbar(self, shown=True):
        x, y = self.bar[0] + 1, self.bar[1] + 1
        if shown:
            self.s.wait_pixel(x, y, BAR_BG, tolerance=1)
        else:
            self.s.wait_for(lambda: not colour_close(self.s.pixel(x, y), BAR_BG, 1), what="the toolbar hidden")

    def panel_row(self, kind):
        first = 85 if kind == "text" else 82
        left, top = self.bar[0], self.bar[1] + 28
        return (left, top, left + first, top + 38), (left + first, top, left + first + 168, top + 38)

    def panels_shown(self, kind="rectangle"):
        first, colours = self.panel_row(kind)
        return colour_close(self.s.pixel(colours[2] - 2, colours[3] - 2), PANEL_BG, 1)

    def click(self, x, y):
        """xdotool's synchronous move waits for a change: a click where the pointer is must not move it."""
        self.move(x, y)
        self.s.click()

    def press_button(self, x_offset, width=22):
        self.click(self.bar[0] + x_offset + width // 2, self.bar[1] + 13)

    def tool(self, kind, nudge=0):
        """`nudge` moves the click off the button's centre: a second click at the same place soon
        after the first is a double click, which the window keeps from the toolbar."""
        self.press_button(6 + 28 * TOOLS[kind] + nudge)

    def button(self, name, nudge=0):
        self.press_button(BUTTONS[name] + nudge, 52 if name == "done" else 22)

    def colour(self, index, kind="rectangle"):
        _, panel = self.panel_row(kind)
        row, col = divmod(index - 1, 8)
        self.click(panel[0] + 43 + 16 * col, panel[1] + 11 + 15 * row)
        self.s.wait_pixel(*self.swatch_point(kind), PALETTE[index], tolerance=6)

    def swatch_point(self, kind):
        _, panel = self.panel_row(kind)
        return panel[0] + 18, panel[1] + 20

    def pen(self, size):
        first, _ = self.panel_row("rectangle")
        self.click(first[0] + PENS[size], first[1] + 20)

    # Drawing with the mouse.
    def stroke(self, points, steps=8):
        """Presses at the first point, moves through the others in steps and releases at the last."""
        self.move(*points[0])
        self.s.mouse_down()
        for a, b in zip(points, points[1:]):
            for i in range(1, steps + 1):
                self.move(round(a[0] + (b[0] - a[0]) * i / steps), round(a[1] + (b[1] - a[1]) * i / steps))
        self.s.mouse_up()

    def wait_colour_near(self, point, colour, what, reach=2):
        x, y = (round(v) for v in point)
        box = (x - reach, y - reach, x + reach + 1, y + reach + 1)
        self.s.wait_for(lambda: has_colour_near(self.s.crop(box), (reach, reach), colour, reach),
                        timeout=10, what=what)

    # The context menu: its picture, and the keyboard to choose from it.
    def open_menu(self, at=None):
        self.move(*(at or (self.sel[0] + 30, self.sel[1] + 30)))
        self.s.click(button=3)
        return menu_picture(self.s)

    def choose(self, command, opened=False):
        if not opened:
            self.open_menu()
        ids = [i for i in MENU_ORDER if i]
        self.s.key(*(["Down"] * (ids.index(command) + 1)), "Return")
        self.s.wait_for(lambda: not menus_shown(self.s), timeout=10, what="the menu closed")

    # Results.
    def copy_by_done(self):
        self.s.clear_clipboard()
        self.button("done")
        assert self.s.wait_exit(self.app, timeout=15) == 0
        return self.s.clipboard_bitmap()

    def base(self):
        return self.desk.crop(self.sel)


def menus_shown(session):
    return [w for w in session.find_windows(cls="#32768") if w.visible]


def menu_picture(session):
    menu = session.wait_for(lambda: menus_shown(session), timeout=10, what="a popup menu")[0]
    return session.wait_stable(box=menu.rect, timeout=10).crop(menu.rect)


def assert_items(image, base, items):
    """Every changed pixel belongs to one of the items; each item shows its colour at its points."""
    assert image is not None, "nothing on the clipboard"
    assert image.size == base.size
    stray = [p for p in changed_points(image, base) if not any(item["near"](p) for item in items)]
    assert not stray, f"{len(stray)} changed pixels belong to no item, e.g. {stray[:5]}"
    for item in items:
        for point in item["shows"]:
            assert has_colour_near(image, point, item["colour"]), (item["name"], point, image.getpixel(point))
        for point in item.get("untouched", ()):
            assert image.getpixel(point) == base.getpixel(point), (item["name"], point)


# ---- rendering -----------------------------------------------------------------------------------

def shape_cases():
    """The four pen kinds, each in its own corner of SEL, in its own colour and pen size
    (local coordinates of SEL for the checks, screen coordinates for the mouse)."""
    def L(*points):
        return [local(p) for p in points]
    tail, tip = (1060, 610), (1260, 420)
    barbs = arrow_barbs(local(tail), local(tip), 22)
    brush = [(1320, 450), (1420, 600), (1560, 470)]
    return [
        dict(name="rectangle", pen="large", index=14, drag=[(1240, 330), (1040, 190)],  # drawn backwards
             near=near_rectangle(local((1040, 190)), local((1240, 330)), 4 + 2),
             shows=L((1140, 190), (1240, 260), (1140, 330), (1040, 260)), untouched=L((1140, 260), (1140, 180))),
        dict(name="ellipse", pen="medium", index=5, drag=[(1300, 180), (1560, 330)],
             near=near_ellipse(local((1300, 180)), local((1560, 330)), 2 + 2),
             shows=L((1300, 255), (1560, 255), (1430, 180), (1430, 330)), untouched=L((1430, 255),)),
        dict(name="arrow", pen="large", index=15, drag=[tail, tip],
             near=lambda p: seg_distance(p, local(tail), local(tip)) <= 14 + 3,
             shows=L(tip, (1210, 467)) + barbs, untouched=L((1060, 420),)),
        dict(name="brush", pen="medium", index=12, drag=brush,
             near=near_polyline(L(*brush), 12), shows=L((1370, 525), (1420, 595), (1490, 535)),
             untouched=L((1420, 520),)),
    ]


def test_each_kind_is_drawn_where_dragged_in_its_colour_and_copied_at_the_selection_size(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cases = shape_cases()
    for case in cases:
        case["colour"] = PALETTE[case["index"]]
        cap.tool(case["name"])
        session.wait_for(cap.panels_shown, what="the style panels")
        cap.pen(case["pen"])
        cap.colour(case["index"])
        cap.stroke(case["drag"])
        first = case["shows"][0]
        cap.wait_colour_near((first[0] + SEL[0], first[1] + SEL[1]), case["colour"], f"the {case['name']} on screen")
    image = cap.copy_by_done()
    keep(image, "shapes")
    assert_items(image, cap.base(), cases)
    # The large pen draws 8 pixels across: the rectangle's top edge is solid blue over about 8 rows.
    column = [image.getpixel((140, y)) for y in range(30, 50)]
    assert 6 <= sum(colour_close(c, PALETTE[14], 8) for c in column) <= 9, column


def test_later_items_cover_earlier_ones_and_undo_takes_the_newest_then_the_region(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cap.tool("rectangle")
    cap.pen("large")
    cap.stroke([(1100, 300), (1300, 500)])                   # red, the tool's remembered colour
    cap.wait_colour_near((1200, 300), RED, "the red rectangle")
    cap.colour(14)
    cap.stroke([(1200, 250), (1400, 450)])                   # blue, crossing the red one at (1200, 300)
    cap.wait_colour_near((1300, 250), PALETTE[14], "the blue rectangle")
    crossing = (1200, 300)
    session.wait_for(lambda: colour_close(session.pixel(*crossing), PALETTE[14], 8), what="blue over red")
    cap.button("undo")
    session.wait_for(lambda: colour_close(session.pixel(*crossing), RED, 8), what="red again once blue is undone")
    session.clear_clipboard()
    cap.choose(207)                                          # "复制并退出截图" from the menu
    assert session.wait_exit(cap.app, timeout=15) == 0
    image = session.clipboard_bitmap()
    keep(image, "undo")
    red = dict(name="red", colour=RED, near=near_rectangle(local((1100, 300)), local((1300, 500)), 6),
               shows=[local(crossing), local((1300, 400)), local((1200, 500))], untouched=[local((1300, 250))])
    assert_items(image, cap.base(), [red])

    cap = Annotation(session, desktop, capturo)
    cap.tool("ellipse")
    cap.stroke([(1100, 300), (1300, 500)])
    cap.wait_colour_near((1100, 400), RED, "the ellipse")
    cap.button("undo")
    session.wait_for(lambda: session.pixel(1100, 400) == desktop.getpixel((1100, 400)), what="the ellipse undone")
    cap.button("undo", nudge=6)                              # nothing left: back to region selection
    cap.wait_toolbar(shown=False)
    cap.settle_at((400, 300))
    assert cap.shows_desktop(500, 400), "the window under the mouse is framed again"
    session.key("Escape")
    assert session.wait_exit(cap.app) == 0


def test_presses_on_handles_or_toolbar_and_clicks_make_no_item_and_tools_toggle_panels(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    # (Successive clicks on one button are nudged apart: a double click never reaches the toolbar.)
    for nudge, shown in ((0, True), (-6, False), (6, True), (0, False)):
        cap.tool("rectangle", nudge)
        session.wait_for(lambda: cap.panels_shown() == shown, what=f"panels shown: {shown}")
    cap.tool("ellipse")
    session.wait_for(cap.panels_shown, what="another tool always shows the panels")
    cap.tool("rectangle")
    cap.stroke([(BAR[0] + 150, BAR[1] + 13), (1300, 400)])      # from the toolbar into the selection
    for kind in ("rectangle", "ellipse", "arrow", "brush"):
        cap.tool(kind)
        cap.stroke([(1200, 300), (1200, 300)])                  # released where it was pressed
    # Remembered colours: the text tool is red although the rectangle was made blue.
    cap.tool("rectangle")
    cap.colour(14)
    cap.tool("text")
    session.wait_pixel(*cap.swatch_point("text"), RED, tolerance=6)
    cap.click(1400, 450)                                        # a text box, typed in red
    session.wait_pixel(1400, 480, BOX_BORDER, tolerance=0)
    session.type_text("HH")
    cap.tool("rectangle")                                       # commits the text
    session.wait_pixel(*cap.swatch_point("rectangle"), PALETTE[14], tolerance=6)
    # A drag from the bottom right handle resizes the selection and draws nothing.
    cap.stroke([(SEL[2] - 1, SEL[3] - 1), (1520, 600)], steps=5)
    session.wait_for(lambda: not colour_close(session.pixel(1560, 620), desktop.getpixel((1560, 620)), 1),
                     what="the selection shrunk")
    session.clear_clipboard()
    cap.choose(207)
    assert session.wait_exit(cap.app, timeout=15) == 0
    image = session.clipboard_bitmap()
    keep(image, "interplay")
    width, height = image.size
    assert 500 <= width <= 540 and 430 <= height <= 470, image.size
    base = desktop.crop((SEL[0], SEL[1], SEL[0] + width, SEL[1] + height))
    text = dict(name="text", colour=RED, near=lambda p: 1400 - 3 <= p[0] + SEL[0] < 1500 and 450 <= p[1] + SEL[1] < 510,
                shows=[], untouched=[])
    assert_items(image, base, [text])
    assert any(colour_close(image.getpixel((x, y)), RED, 40) for x in range(400, 430) for y in range(302, 322)), \
        "red text"


# ---- the text box --------------------------------------------------------------------------------

def box_rect(session, row_y, col_x, span=(SEL[0] - 40, SEL[2] + 40)):
    """The text box's rectangle from its 1-pixel #FF0000 border crossing a row and a column."""
    row = session.crop((span[0], row_y, span[1], row_y + 1))
    xs = [span[0] + i for i, c in enumerate(row.getdata()) if c == BOX_BORDER]
    column = session.crop((col_x, SEL[1] - 80, col_x + 1, SEL[3] + 80))
    ys = [SEL[1] - 80 + i for i, c in enumerate(column.getdata()) if c == BOX_BORDER]
    if len(xs) < 2 or len(ys) < 2:
        return None
    return (xs[0], ys[0], xs[-1] + 1, ys[-1] + 1)


def wait_box(session, expected, what):
    l, t, r, b = expected
    state = {}

    def probe():
        state["got"] = box_rect(session, (t + b) // 2, (l + r) // 2)
        return state["got"] == expected
    try:
        session.wait_for(probe, timeout=10, what=what)
    except AssertionError:
        session.screenshot("text box")
        raise AssertionError(f"{what}: the box is at {state.get('got')}, not {expected}") from None


def settled_box(session, row_y, col_x, quiet=0.6):
    """The box's rectangle once typing has stopped changing it (the caret blinks, so the box's
    pixels never settle; its border does)."""
    state = {"rect": None, "since": 0.0}

    def probe():
        rect, now = box_rect(session, row_y, col_x), time.monotonic()
        if rect != state["rect"]:
            state["rect"], state["since"] = rect, now
        return rect is not None and now - state["since"] >= quiet
    session.wait_for(probe, timeout=15, what="the text box settled")
    return state["rect"]


def changed_width(a, b):
    box = ImageChops.difference(a, b).getbbox()
    return 0 if box is None else box[2] - box[0]


@pytest.mark.parametrize("press,release,expected", [
    ((1100, 200), None, (1100, 200, 1130, 260)),          # a click: 30 x 60 at the point
    ((1590, 200), None, (1560, 200, 1590, 260)),          # near the right edge: left of the point
    ((1100, 630), None, (1100, 570, 1130, 630)),          # near the bottom edge: above it
    ((1590, 640), None, (1560, 580, 1590, 640)),          # both
    ((1500, 300), (1700, 400), (1500, 300, 1597, 400)),   # dragged out: the end clamped (margin 3)
    ((1300, 400), (1310, 410), (1300, 400, 1330, 460)),   # a small drag: the minimum size
], ids=["click", "right", "bottom", "corner", "dragged-out", "small-drag"])
def test_the_text_box_is_placed_at_the_clamped_point_and_flips_at_the_edges(session, desktop, capturo, press,
                                                                            release, expected):
    cap = Annotation(session, desktop, capturo)
    cap.tool("text")
    if release is None:
        cap.click(*press)
    else:
        cap.stroke([press, release])
    wait_box(session, expected, "the text box")
    session.key("Escape")
    assert session.wait_exit(cap.app) == 0


def test_typing_grows_the_box_wraps_at_the_edge_and_past_the_bottom_turns_it_read_only(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cap.tool("text")
    cap.click(1100, 200)
    wait_box(session, (1100, 200, 1130, 260), "the new box")
    session.type_text("abcdefgh")
    session.wait_for(lambda: (box_rect(session, 230, 1105) or (0, 0, 0, 0))[2] > 1160, what="the box widened")
    grown = settled_box(session, 230, 1105)
    assert grown[:2] == (1100, 200) and 1160 < grown[2] < 1250, grown
    typed = session.crop(grown).getdata()
    assert any(colour_close(c, RED, 40) for c in typed), "the box types in the tool's colour"

    cap.click(1480, 300)                                    # commits, and a new box near the right edge
    wait_box(session, (1480, 300, 1510, 360), "the box near the right edge")
    session.type_text("w" * 60, delay_ms=15)
    rect = settled_box(session, 330, 1485)
    assert rect[0] == 1480 and rect[2] == SEL[2], f"the box stops at the selection's edge: {rect}"
    assert rect[3] > 360, f"a line break near the edge makes the box taller: {rect}"
    keep(session.crop((1440, 280, 1620, 480)), "text-wrapped")

    cap.click(1480, 560)                                    # near the bottom: typing runs out of room
    wait_box(session, (1480, 560, 1510, 620), "the box near the bottom")
    session.type_text("m" * 100, delay_ms=15)
    rect = settled_box(session, 600, 1485)
    assert rect[2] <= SEL[2] and rect[3] <= SEL[3], rect
    full = session.crop(rect)
    keep(full, "text-read-only")
    assert sum(colour_close(c, RED, 40) for c in full.getdata()) > 100, "only the last change is taken back"
    session.type_text("mmmm")
    assert settled_box(session, 600, 1485) == rect
    assert changed_width(session.crop(rect), full) <= 2, "a read-only box takes no more typing (the caret may blink)"
    session.key("Escape")
    assert session.wait_exit(cap.app) == 0


def text_extent(image):
    """How many pixels hold the text colour, and the lowest row holding one (-1 for none)."""
    count, lowest = 0, -1
    for i, c in enumerate(image.getdata()):
        if colour_close(c, RED, 40):
            count += 1
            lowest = max(lowest, i // image.width)
    return count, lowest


def test_a_forced_line_break_grows_the_box_with_the_key_that_made_it(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cap.tool("text")
    cap.click(1480, 300)
    wait_box(session, (1480, 300, 1510, 360), "the box near the right edge")
    area = (1440, 290, SEL[2] + 10, 480)
    steps = []                              # (box height, line of the newest glyph) after each key
    lines, last_lowest, grown_at = 0, None, None
    while (grown_at is None or len(steps) <= grown_at + 1) and len(steps) < 100:
        before = text_extent(session.crop(area))[0]
        session.key("w")
        session.wait_for(lambda: text_extent(session.crop(area))[0] != before, what="the key typed")
        rect = settled_box(session, 305, 1485, quiet=0.3)
        lowest = text_extent(session.crop(area))[1]
        if last_lowest is not None and lowest > last_lowest + 10:
            lines += 1
        last_lowest = lowest
        steps.append((rect[3] - rect[1], lines))
        if grown_at is None and len(steps) > 1 and steps[-1][0] > steps[-2][0]:
            grown_at = len(steps) - 1
    assert grown_at is not None, f"the box never grew: {steps}"
    keep(session.crop(area), "text-line-break")
    # The box first grows for a new line. The key that grew it must be the one whose forced break
    # made the line (its glyph still on the line above), not the first key typed on the new line.
    (_, line_before), (height, line), (height_after, line_after) = steps[grown_at - 1:grown_at + 2]
    assert line == line_before, f"the box grew one key late, with the new line's first glyph: {steps}"
    assert line_after == line + 1 and height_after == height, f"not a forced break: {steps}"
    session.key("Escape")
    assert session.wait_exit(cap.app) == 0


def test_text_is_committed_as_an_item_at_the_inset_rectangle_and_an_empty_box_makes_none(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cap.tool("text")
    cap.colour(16, kind="text")
    cap.click(1100, 200)
    wait_box(session, (1100, 200, 1130, 260), "box one")
    session.type_text("AB")
    first = settled_box(session, 230, 1105)
    cap.click(1300, 300)                                    # a press outside: box one becomes an item
    wait_box(session, (1300, 300, 1330, 360), "box two, empty")
    session.wait_for(lambda: box_rect(session, 230, 1105) is None, what="box one gone")
    cap.click(1300, 450)                                    # commits the empty box two: no item
    wait_box(session, (1300, 450, 1330, 510), "box three")
    session.type_text("CD")
    third = settled_box(session, 480, 1305)
    cap.tool("arrow")                                           # commits box three and hides it
    session.wait_for(lambda: box_rect(session, 480, 1305) is None, what="box three hidden")
    image = cap.copy_by_done()
    keep(image, "text")
    cyan = PALETTE[16]

    def inset(rect):  # the layout rectangle starts 3 pixels left of the item's inset left edge
        l, t, r, b = rect
        return (l + 4 - 3, t + 2, r - 4, b - 2)
    items = []
    for name, rect in (("AB", first), ("CD", third)):
        l, t, r, b = local_rect(inset(rect))
        items.append(dict(name=name, colour=cyan, near=lambda p, l=l, t=t, r=r, b=b: l <= p[0] < r and t <= p[1] < b,
                          shows=[], untouched=[]))
    assert_items(image, cap.base(), items)
    for name, rect in (("AB", first), ("CD", third)):
        l, t, r, b = local_rect(inset(rect))
        strong = [image.getpixel((x, y)) for x in range(l, r) for y in range(t, b)]
        assert any(colour_close(c, cyan, 30) for c in strong), f"{name} in cyan"


# ---- commands through the context menu -----------------------------------------------------------

def test_menu_entry_209_hides_and_shows_the_toolbar_and_switches_its_text(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    seen = [cap.open_menu()]
    cap.choose(209, opened=True)
    cap.wait_toolbar(shown=False)
    seen.append(cap.open_menu())
    cap.choose(209, opened=True)
    cap.wait_toolbar(shown=True)
    seen.append(cap.open_menu())
    cap.choose(210, opened=True)
    assert session.wait_exit(cap.app) == 0
    # Another process cannot read the menu's entries, so the pictures are compared with menus
    # of the expected entries shown by wintool.
    references = {}
    for text in ("隐藏编辑工具栏", "显示编辑工具栏"):
        entries = [None if i == 0 else (text if i == 209 else MENU[i]) for i in MENU_ORDER]
        app = session.show_menu(100, 100, entries)
        references[text] = menu_picture(session)
        session.stop(app)
        session.wait_for(lambda: not menus_shown(session), what="the reference menu closed")
    keep(seen[1], "menu-after-209")
    assert seen[0].size == references["隐藏编辑工具栏"].size
    for picture, text in zip(seen, ("隐藏编辑工具栏", "显示编辑工具栏", "隐藏编辑工具栏")):
        assert picture.tobytes() == references[text].tobytes(), f"the menu should read {text}"
    assert seen[0].tobytes() != seen[1].tobytes()


@pytest.mark.parametrize("command", [206, 210, 211])
def test_menu_reselects_or_ends_the_session_without_copying(session, desktop, capturo, command):
    session.set_clipboard_text("kept")
    cap = Annotation(session, desktop, capturo)
    cap.tool("rectangle")
    cap.stroke([(1100, 300), (1300, 500)])
    cap.wait_colour_near((1100, 400), RED, "the rectangle")
    cap.choose(command)
    if command == 206:
        cap.wait_toolbar(shown=False)
        cap.settle_at((400, 300))                   # selecting again: the window under the mouse is framed
        assert cap.app.running
        session.key("Escape")
    assert session.wait_exit(cap.app) == 0
    assert session.clipboard_text() == b"kept"


SAVE_SEL = (1000, 150, 1301, 350)                   # 301 wide: 903 bytes of pixels a row, padded to 904


def save_through_dialog(session, cap, path, how="menu"):
    if how == "menu":
        cap.choose(208)
    else:
        cap.button("save")
    dialog = session.wait_window(title="保存到", timeout=20)
    session.focus(dialog.xid)
    if path is None:
        session.key("Escape")
    else:
        session.key("ctrl+a")
        session.type_text(windows_path(path), delay_ms=10)
        session.key("Return")
    return dialog


def bmp_fields(data):
    (kind, size, r1, r2, offset, header, width, height, planes, bits, compression) = struct.unpack_from(
        "<2sIHHIIiiHHI", data)
    return dict(kind=kind, size=size, reserved=(r1, r2), offset=offset, header=header, width=width,
                height=height, planes=planes, bits=bits, compression=compression)


@pytest.mark.parametrize("name,how", [("out.png", "menu"), ("out.jpg", "toolbar"), ("out.bmp", "menu")])
def test_the_save_dialog_writes_a_real_picture_of_the_selection(session, desktop, capturo, name, how):
    cap = Annotation(session, desktop, capturo, sel=SAVE_SEL)
    cap.tool("rectangle")
    cap.pen("large")
    cap.stroke([(1050, 200), (1250, 300)])
    cap.wait_colour_near((1150, 200), RED, "the rectangle")
    path = os.path.join(session.dir, name)
    save_through_dialog(session, cap, path, how)
    assert session.wait_exit(cap.app, timeout=20) == 0
    with open(path, "rb") as f:
        data = f.read()
    image = Image.open(io.BytesIO(data))
    assert image.format == {"png": "PNG", "jpg": "JPEG", "bmp": "BMP"}[name[-3:]]
    assert image.size == (301, 200)
    image = image.convert("RGB")
    keep(image, "saved-" + name.replace(".", "-"))
    base = desktop.crop(SAVE_SEL)
    rect = dict(name="rectangle", colour=RED, near=near_rectangle(local((1050, 200), SAVE_SEL),
                                                                   local((1250, 300), SAVE_SEL), 6),
                shows=[local((1150, 200), SAVE_SEL), local((1250, 250), SAVE_SEL)],
                untouched=[local((1150, 250), SAVE_SEL)])
    if name.endswith(".jpg"):
        # Lossy: the red band is there and the rest stays close to the desktop.
        assert colour_close(image.getpixel((150, 50)), RED, 40)
        far = ImageChops.difference(image.crop((80, 70, 220, 130)), base.crop((80, 70, 220, 130)))
        assert max(max(band) for band in far.getextrema()) < 80
        return
    assert_items(image, base, [rect])
    if name.endswith(".bmp"):
        row = (301 * 24 + 31) // 32 * 4
        assert row == 904
        fields = bmp_fields(data)
        assert fields == dict(kind=b"BM", size=54 + row * 200, reserved=(0, 0), offset=54, header=40, width=301,
                              height=200, planes=1, bits=24, compression=0)
        assert len(data) == fields["size"]
        # Bottom row first, blue-green-red, the padding byte after 903 bytes.
        bottom = data[54:54 + row]
        assert bottom[:3] == bytes(reversed(image.getpixel((0, 199))))
        assert bottom[900:903] == bytes(reversed(image.getpixel((300, 199))))


def test_cancelling_the_save_dialog_keeps_the_session(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    dialog = save_through_dialog(session, cap, None)
    session.wait_window_gone(title="保存到")
    cap.wait_toolbar(shown=True)
    assert cap.app.running
    cap.tool("rectangle")
    session.wait_for(cap.panels_shown, what="the tool chosen after the dialog")
    cap.stroke([(1100, 300), (1300, 500)])
    cap.wait_colour_near((1200, 300), RED, "the rectangle")
    image = cap.copy_by_done()
    assert_items(image, cap.base(), [dict(name="rectangle", colour=RED,
                                          near=near_rectangle(local((1100, 300)), local((1300, 500)), 3),
                                          shows=[local((1200, 300))])])
    assert dialog.title == "保存到"


# ---- bad input and faults ------------------------------------------------------------------------

SETTINGS_KEYS = ["RectangleColor", "EllipseColor", "ArrowColor", "BrushColor", "TextColor",
                 "RectangleWidth", "EllipseWidth", "ArrowWidth", "BrushWidth"]


def read_settings(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    values = {}
    for line in text.splitlines():
        key, _, value = line.partition("=")
        values[key.strip()] = value.strip()
    return values


@pytest.mark.parametrize("text,written", [
    (b"\x00\xff\xfe\x01 garbage [[[ ==\r\n=\r\n[\r\n", {}),
    (b"[Info]\r\nRectangleColor=99999999999999999999\r\nRectangleWidth=99999999999999999999\r\n"
     b"EllipseWidth=2147483647\r\n", {}),
    (b"[Info]\r\nRectangleWidth=-8\r\nEllipseWidth=0\r\nEllipseColor=-3\r\nArrowWidth=-2147483648\r\n", {}),
    (b"RectangleWidth=8\r\nRectangleColor=14\r\n[Other]\r\nEllipseWidth=8\r\n", {}),
    (b"[Info]\r\nRectangleWidth=5\r\nBrushColor=14\r\n", {"RectangleWidth": "5", "BrushColor": "14"}),
], ids=["garbage", "huge", "negative-and-zero", "no-section", "good-values-kept"])
def test_bad_settings_load_defaults_and_every_item_still_draws(request, session, desktop, capturo, text, written):
    ini = os.path.join(os.path.dirname(capturo), "main.ini")
    with open(ini, "wb") as f:
        f.write(text)
    cap = Annotation(session, desktop, capturo)
    shapes = [("rectangle", [(1050, 200), (1250, 300)]), ("ellipse", [(1300, 200), (1500, 300)]),
              ("arrow", [(1100, 600), (1400, 450)])]
    for kind, drag in shapes:
        cap.tool(kind)
        cap.stroke(drag)
    cap.wait_colour_near((1400, 450), RED, "the arrow after the other items")
    image = cap.copy_by_done()
    keep(image, "settings-" + request.node.callspec.id)
    wide = int(written.get("RectangleWidth", 2))
    items = [dict(name="rectangle", colour=RED, near=near_rectangle(local((1050, 200)), local((1250, 300)), wide),
                  shows=[local((1150, 200)), local((1250, 250))], untouched=[local((1150, 250))]),
             dict(name="ellipse", colour=RED, near=near_ellipse(local((1300, 200)), local((1500, 300)), 3),
                  shows=[local((1300, 250)), local((1400, 300))], untouched=[local((1400, 250))]),
             dict(name="arrow", colour=RED,
                  near=lambda p: seg_distance(p, local((1100, 600)), local((1400, 450))) <= 12,
                  shows=[local((1400, 450)), local((1250, 525))])]
    assert_items(image, cap.base(), items)
    values = read_settings(ini)
    expected = {key: ("11" if key.endswith("Color") else "2") for key in SETTINGS_KEYS}
    expected.update(written)
    assert {key: values.get(key) for key in SETTINGS_KEYS} == expected


def immutable(path, on):
    """chattr +i: the tests run as root, which file modes do not stop."""
    subprocess.run(["chattr", "+i" if on else "-i", path], check=True, capture_output=True, timeout=10)


@pytest.mark.parametrize("which", ["file", "folder"])
def test_settings_that_cannot_be_written_lose_nothing_else(session, desktop, capturo, which):
    folder = os.path.dirname(capturo)
    ini = os.path.join(folder, "main.ini")
    original = b"[Info]\r\nArrowColor=14\r\nArrowWidth=8\r\n[Mine]\r\nkeep=1\r\n"
    if which == "file":
        with open(ini, "wb") as f:
            f.write(original)
    locked = ini if which == "file" else folder
    immutable(locked, True)
    try:
        cap = Annotation(session, desktop, capturo)
        cap.tool("arrow")
        cap.colour(1)                                # a change the settings would keep
        cap.stroke([(1100, 600), (1400, 450)])
        cap.wait_colour_near((1400, 450), PALETTE[1], "the arrow")
        image = cap.copy_by_done()                   # ends normally, exit code 0
    finally:
        immutable(locked, False)
    assert image is not None and image.size == (600, 500), "the copy is not lost"
    if which == "file":
        with open(ini, "rb") as f:
            assert f.read() == original
    else:
        assert not os.path.exists(ini)


def test_settings_on_a_full_disk_are_left_whole(session, desktop, capturo):
    """Rewriting main.ini on a disk without room once cut it short at the last block that fit,
    losing what the other sections held; now the file stays as it was and the session ends normally."""
    source = os.path.dirname(capturo)
    folder = os.path.join(session.dir, "full-settings")
    os.makedirs(folder, exist_ok=True)
    room = sum(os.path.getsize(os.path.join(source, n)) for n in os.listdir(source)) + (1 << 20)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={room}", "tmpfs", folder]).returncode != 0:
        pytest.skip("a small file system needs mount rights")
    try:
        for name in os.listdir(source):
            shutil.copy(os.path.join(source, name), folder)
        ini = os.path.join(folder, "main.ini")
        # Just under a block: the nine keys make the file grow into one more.
        original = b"[Info]\r\nArrowColor=14\r\n[Mine]\r\nkeep=" + b"x" * 4049 + b"\r\n"
        with open(ini, "wb") as f:
            f.write(original)
        filler = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"\0" * 4096):
                pass
        except OSError:
            pass
        finally:
            os.close(filler)
        cap = Annotation(session, desktop, os.path.join(folder, "Capturo.exe"))
        cap.tool("arrow")
        cap.colour(1)
        cap.stroke([(1100, 600), (1400, 450)])
        cap.wait_colour_near((1400, 450), PALETTE[1], "the arrow")
        image = cap.copy_by_done()
        assert image is not None and image.size == (600, 500), "the copy is not lost"
        with open(ini, "rb") as f:
            assert f.read() == original
        assert not os.path.exists(ini + ".tmp")
    finally:
        subprocess.run(["umount", "-l", folder])


def test_a_clipboard_held_by_another_process_makes_the_copy_fail_quietly(session, desktop, capturo):
    session.clear_clipboard()
    cap = Annotation(session, desktop, capturo)
    cap.tool("rectangle")
    cap.stroke([(1100, 300), (1300, 500)])
    cap.wait_colour_near((1100, 400), RED, "the rectangle")
    holder = session.hold_clipboard(30)
    cap.button("done")
    assert session.wait_exit(cap.app, timeout=15) == 0
    session.stop(holder)
    assert not session.has_clipboard_format("CF_BITMAP")


def test_a_save_path_that_cannot_be_written_writes_nothing_and_ends(session, desktop, capturo):
    folder = os.path.join(session.dir, "locked")
    os.makedirs(folder, exist_ok=True)
    immutable(folder, True)                          # the dialog accepts it; creating the file fails
    try:
        cap = Annotation(session, desktop, capturo)
        save_through_dialog(session, cap, os.path.join(folder, "out.png"))
        assert session.wait_exit(cap.app, timeout=20) == 0
    finally:
        immutable(folder, False)
    assert os.listdir(folder) == []


def test_a_full_disk_leaves_no_half_written_picture(session, desktop, capturo):
    folder = os.path.join(session.dir, "full")
    os.makedirs(folder, exist_ok=True)
    # 256 KB of room: the selection's bitmap (600 x 500 pixels) does not fit.
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", folder]).returncode != 0:
        pytest.skip("a small file system needs mount rights")
    try:
        cap = Annotation(session, desktop, capturo)
        save_through_dialog(session, cap, os.path.join(folder, "out.bmp"))
        assert session.wait_exit(cap.app, timeout=20) == 0
        assert os.listdir(folder) == [], "a half-written picture or its temporary file was left"
    finally:
        subprocess.run(["umount", folder])


def test_a_save_path_in_a_missing_folder_is_refused_by_the_dialog_and_writes_nothing(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    path = os.path.join(session.dir, "no-such-folder", "out.png")
    save_through_dialog(session, cap, path)
    # The dialog asks for an existing folder: it says so and stays; cancelling it keeps the session.
    warning = session.wait_for(lambda: [w for w in session.find_windows(cls="#32770", title="") if w.visible],
                               timeout=20, what="the dialog's warning")[0]
    session.focus(warning.xid)
    session.key("Return")
    dialog = session.wait_window(title="保存到")
    session.focus(dialog.xid)
    session.key("Escape")
    session.wait_window_gone(title="保存到")
    cap.wait_toolbar(shown=True)
    assert cap.app.running
    session.key("Escape")
    assert session.wait_exit(cap.app) == 0
    assert not os.path.exists(os.path.dirname(path))


def red_rows(image, tolerance=60):
    """Rows of the image that hold a pixel close to the text red."""
    width, height = image.size
    return [y for y in range(height) if any(colour_close(image.getpixel((x, y)), RED, tolerance)
                                            for x in range(width))]


def test_a_font_size_chosen_while_typing_changes_the_whole_box_and_the_item(session, desktop, capturo):
    cap = Annotation(session, desktop, capturo)
    cap.tool("text")
    cap.click(1100, 200)
    wait_box(session, (1100, 200, 1130, 260), "the box")
    session.type_text("Hg")
    small = settled_box(session, 230, 1105)
    small_rows = red_rows(session.crop((small[0] + 1, small[1] + 1, small[2] - 1, small[3] - 1)))
    assert len(small_rows) >= 8, small_rows
    font_panel, _ = cap.panel_row("text")
    cap.click(font_panel[0] + 4 + 22 + 6 + 23, font_panel[1] + 8 + 10)   # the font-size list opens
    session.wait_for(lambda: [w for w in session.find_windows() if w.visible and w.pid == cap.window.pid
                              and w.rect[1] >= font_panel[1] and w.size[1] > 40], what="the drop-down list")
    session.key("Down", "Down", "Down", "Down", "Return")              # from "14" to "22"
    session.wait_for(lambda: len(red_rows(session.crop(small))) > len(small_rows) * 1.3, what="the box's text at 22")
    cap.click(1300, 450)                                               # commits it at the size shown
    wait_box(session, (1300, 450, 1330, 510), "the next box")
    image = cap.copy_by_done()
    keep(image, "text-font-size")
    committed = red_rows(image.crop(local_rect(small)))
    assert len(committed) > len(small_rows) * 1.3, (len(committed), len(small_rows))
