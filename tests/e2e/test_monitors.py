"""Capture sessions of Capturo.exe on three monitors under Wine: the primary 1280 x 800, a 1024 x 768
monitor to its left (negative Windows x) and an 800 x 600 one above it (negative Windows y), on one X
screen of 2304 x 1400 whose corners no monitor shows (harness THREE_MONITORS).

Each monitor is filled by a capture_target.exe window, with a smaller window to detect on the left
one; the gaps between monitors show the X root. Expected pixels come from a screenshot taken before
Capturo starts. Points here are X screen pixels; the harness converts to Windows ones (s.to_windows).
With CAPTURO_SHOTS set to a folder, the tests leave there the pictures a person checks by eye.
"""
import os

import pytest

from harness import THREE_MONITORS, colour_close

pytestmark = pytest.mark.wine_session(monitors=THREE_MONITORS)

CAPTURE_CLASS = "UIScrCaptureFrame"
RESULT_CLASS = "UIOCRWriting"
FRAME = (0x00, 0xAE, 0xFF)
TOOLBAR = (0xE9, 0xEE, 0xF5)
CROSSHAIR = (0x4C, 0xC6, 0xFF)

# Windows rectangles (left, top, right, bottom) of the monitors, as Wine reports them.
PRIMARY = (0, 0, 1280, 800)
LEFT = (-1024, 0, 0, 768)
UPPER = (0, -600, 800, 0)
# The window to detect on the left monitor, in Windows pixels: a child of the left monitor's window.
TARGET = (-824, 150, -424, 450)


def dim(colour):
    """A pixel under the mask: black at alpha 0x4F over it."""
    return tuple(v * (255 - 0x4F) // 255 for v in colour[:3])


def x_rect(session, rect):
    l, t = session.to_x(rect[0], rect[1])
    r, b = session.to_x(rect[2], rect[3])
    return (l, t, r, b)


def pointer(session):
    out = session.xdotool("getmouselocation", "--shell").stdout
    values = dict(line.split("=") for line in out.split())
    return int(values["X"]), int(values["Y"])


def move(session, x, y):
    """xdotool's synchronous move waits for a change, so a move to where the pointer is is skipped."""
    if pointer(session) != (x, y):
        session.mouse_move(x, y)


def monitor_of(wx, wy):
    """The monitor holding a Windows point, else the nearest one."""
    def distance(m):
        dx = m[0] - wx if wx < m[0] else (wx - m[2] + 1 if wx >= m[2] else 0)
        dy = m[1] - wy if wy < m[1] else (wy - m[3] + 1 if wy >= m[3] else 0)
        return dx * dx + dy * dy
    return min((PRIMARY, LEFT, UPPER), key=distance)


def crosshair_point(session, x, y):
    """Where the magnifier's vertical crosshair line shows for the pointer at X (x, y): the panel sits
    10 right of and 30 below the pointer, flipped left or up at the edges of the pointer's monitor."""
    wx, wy = session.to_windows(x, y)
    ml, mt, mr, mb = monitor_of(wx, wy)
    left = wx + 10 if wx + 130 <= mr else wx - 130
    top = wy + 30 if wy + 160 <= mb else wy - 140
    return session.to_x(left + 60, top + 5)


def keep_shot(session, name, image=None):
    folder = os.environ.get("CAPTURO_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        (image or session.screenshot(name)).save(os.path.join(folder, name + ".png"))


@pytest.fixture
def desktop(session):
    """A checkerboard window on each monitor and the window to detect; a screenshot of them all."""
    target = session.require("capture_target.exe")
    l, t, r, b = TARGET
    windows = [(PRIMARY, "405080", []), (UPPER, "806040", []),
               (LEFT, "707070", [l - LEFT[0], t - LEFT[1], r - l, b - t, "20C040"])]
    for (ml, mt, mr, mb), colour, child in windows:
        session.launch(target, [str(v) for v in (ml, mt, mr - ml, mb - mt)] + [colour] + [str(v) for v in child])
    session.wait_for(lambda: len(session.find_windows(title="capture target")) == 3, timeout=30,
                     what="three target windows")
    # In the gap left of the upper monitor: no window there to detect when Capturo starts.
    move(session, *session.to_x(-700, -300))
    tl = session.to_x(l + 1, t + 1)
    session.wait_pixel(tl[0], tl[1], (0x20, 0xC0, 0x40), tolerance=0)
    return session.wait_stable(timeout=30)


class Capture:
    def __init__(self, session, desk, env=None):
        self.s = session
        self.desk = desk
        self.app = session.launch(session.require("Capturo.exe"), [], env=env)
        self.window = session.wait_window(cls=CAPTURE_CLASS, timeout=60)
        # Dimmed on the primary, on the left monitor at negative x and on the upper one at negative y.
        for wx, wy in ((1200, 700), (-1000, 700), (700, -590)):
            x, y = session.to_x(wx, wy)
            session.wait_for(lambda: self.shows_mask(x, y), timeout=60, what=f"the dimmed desktop at {wx},{wy}")

    def shows_mask(self, x, y):
        return colour_close(self.s.pixel(x, y), dim(self.desk.getpixel((x, y))), 2)

    def settle_at(self, point):
        """Moves there while selecting and waits for the detection pass that the move starts to end
        (its last step repaints the magnifier beside the pointer): a press made while a pass
        searches would find the window disabled."""
        x, y = point
        for attempt in range(4):
            if attempt:  # a move during a pass starts none: move again
                move(self.s, x + 1, y)
            move(self.s, x, y)
            try:
                self.s.wait_pixel(*crosshair_point(self.s, x, y), CROSSHAIR, tolerance=3, timeout=8)
                return
            except AssertionError:
                if attempt == 3:
                    raise

    def drag(self, start, end, steps=10):
        self.settle_at(start)
        self.s.mouse_down()
        for i in range(1, steps + 1):
            move(self.s, round(start[0] + (end[0] - start[0]) * i / steps),
                 round(start[1] + (end[1] - start[1]) * i / steps))
        self.s.mouse_up()

    def assert_copy_is(self, rect, at):
        """Double-clicks at `at`; the clipboard then holds exactly the frozen pixels of `rect`."""
        self.s.clear_clipboard()
        move(self.s, *at)
        self.s.click(repeat=2)
        self.s.wait_exit(self.app, timeout=10)
        image = self.s.clipboard_bitmap()
        assert image is not None, "nothing on the clipboard"
        l, t, r, b = rect
        assert image.size == (r - l, b - t)
        assert list(image.getdata()) == list(self.desk.crop(rect).getdata())


def test_wine_reports_the_three_monitors(session):
    code, out = session.wintool("monitors")
    assert code == 0
    lines = out.split("\n")
    assert lines[0].split() == ["-1024", "-600", "1280", "800"]
    monitors = sorted(tuple(int(v) for v in line.split()[1:5]) for line in lines[1:] if line.startswith("monitor"))
    assert monitors == sorted([PRIMARY, LEFT, UPPER])


def test_a_window_on_the_left_monitor_is_framed_and_copied_exactly(session, desktop):
    cap = Capture(session, desktop)
    rect = x_rect(session, TARGET)
    l, t, r, b = rect
    frame = [(l + 1, (t + b) // 2), (r - 2, t + 1), (l + 2, t + 2), ((l + r) // 2, t + 1)]
    for dx in (0, 10, 20):  # a move during a detection pass starts none
        move(session, l + 100 + dx, t + 150)
        try:
            session.wait_for(lambda: all(colour_close(session.pixel(x, y), FRAME, 2) for x, y in frame),
                             timeout=5, what="the detection frame on the left monitor")
            break
        except AssertionError:
            if dx == 20:
                raise
    shot = session.screenshot("frame on the left monitor")
    assert colour_close(shot.getpixel((l + 10, t + 10)), desktop.getpixel((l + 10, t + 10)), 1), "undimmed inside"
    assert colour_close(shot.getpixel((l - 1, t)), dim(desktop.getpixel((l - 1, t))), 2), "dimmed outside"
    keep_shot(session, "frame-left-monitor", shot)
    session.click()
    session.wait_pixel(r - 331, b + 7, TOOLBAR, tolerance=1)
    cap.assert_copy_is(rect, (l + 200, t + 100))


@pytest.mark.parametrize("start,end", [
    ((-224, 100), (276, 300)),      # from the left monitor onto the primary
    ((-124, -200), (176, 100)),     # from the gap left of the upper monitor, over it, onto the primary
], ids=["left-to-primary", "gap-upper-primary"])
def test_a_drag_across_monitors_copies_exactly_the_dragged_pixels(session, desktop, start, end):
    cap = Capture(session, desktop)
    a, b = session.to_x(*start), session.to_x(*end)
    cap.drag(a, b)
    rect = (min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))
    cap.assert_copy_is(rect, ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2))


@pytest.mark.wine_session(monitors=THREE_MONITORS, dpi=144)
def test_at_144_dpi_a_drag_across_monitors_still_copies_exact_physical_pixels(session, desktop):
    code, out = session.wintool("monitors")
    assert out.split("\n")[0].split() == ["-1024", "-600", "1280", "800"], "no scaling of the layout"
    cap = Capture(session, desktop)
    a, b = session.to_x(-300, -100), session.to_x(200, 250)
    cap.drag(a, b)
    cap.assert_copy_is((a[0], a[1], b[0], b[1]), ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2))


def test_the_toolbar_of_a_selection_at_the_bottom_of_the_upper_monitor_stays_on_it(session, desktop):
    cap = Capture(session, desktop)
    # To the upper monitor's last row: no room below it on that monitor, so the toolbar goes above.
    start, end = session.to_x(200, -300), session.to_x(600, -1)
    cap.drag(start, end)
    l, t, r, b = start[0], start[1], end[0], end[1]
    bar = (r - 332, t - 32, r - 2, t - 6)
    session.wait_pixel(bar[0] + 1, bar[1] + 1, TOOLBAR, tolerance=1)
    session.wait_pixel(bar[2] - 2, bar[3] - 2, TOOLBAR, tolerance=1)
    shot = session.screenshot("toolbar on the upper monitor")
    upper = x_rect(session, UPPER)
    assert upper[0] <= bar[0] and bar[2] <= upper[2] and upper[1] <= bar[1] and bar[3] <= upper[3]
    # Where a rule over the whole virtual screen would have put it: on the primary, still dimmed.
    below = (bar[0] + 1, b + 7)
    assert colour_close(shot.getpixel(below), dim(desktop.getpixel(below)), 2), "no toolbar on the primary"
    keep_shot(session, "toolbar-upper-monitor", shot)
    session.key("Escape")
    assert session.wait_exit(cap.app) == 0


def datatext_button(rect):
    """Centre of "datatext" on a toolbar below `rect` (see test_recognition.py)."""
    l, t, r, b = rect
    return r - 332 + 5 * 28 + 7 + 28 + 6 + 11, b + 6 + 3 + 10


@pytest.mark.parametrize("monitor,selection", [
    (LEFT, (-900, 200, -500, 400)),
    (UPPER, (100, -500, 500, -300)),
], ids=["left", "upper"])
def test_the_result_window_opens_centred_on_the_selections_monitor(session, desktop, monitor, selection):
    cap = Capture(session, desktop, env={"TEXTSIGHT_PARTS": "C:\\nowhere"})
    a, b = session.to_x(*selection[:2]), session.to_x(selection[2] - 1, selection[3] - 1)
    cap.drag(a, b)
    sel = (a[0], a[1], b[0], b[1])
    session.wait_pixel(sel[2] - 331, sel[3] + 7, TOOLBAR, tolerance=1)
    move(session, *datatext_button(sel))
    session.click()

    def result():
        found = [w for w in session.find_windows(cls=RESULT_CLASS) if w.pid == cap.window.pid and w.visible]
        return found[0] if found else None
    session.wait_for(lambda: result() is not None, timeout=60, what="the result window")
    shown = result()
    ml, mt, mr, mb = monitor
    l, t, r, b = shown.rect
    assert ml <= l and r <= mr and mt <= t and b <= mb, (shown.rect, monitor)
    # Centred: the skin's minimum size may grow the window round the centre asked for.
    assert abs((l + r) // 2 - (ml + mr) // 2) <= 2, shown.rect
    assert abs((t + b) // 2 - (mt + mb) // 2) <= 40, shown.rect
    shot = session.wait_stable(box=x_rect(session, shown.rect), timeout=30)
    keep_shot(session, f"result-window-{'left' if monitor == LEFT else 'upper'}-monitor", shot)
