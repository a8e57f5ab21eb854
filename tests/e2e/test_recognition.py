"""Recognition jobs of Capturo.exe under Wine: a window with known text is selected and "datatext" is
clicked; the loading window plays its animation over the dimmed desktop while the engine runs, the
capture window is hidden afterwards, a click during the job starts nothing, a missing engine still
lets the job end, and a resident instance runs job after job.

textsight notes each job in a trace file and waits a moment first (TEXTSIGHT_TRACE, TEXTSIGHT_DELAY),
so that the job's middle can be watched. Every job ends in the result window.
"""
import glob
import os
import re

import pytest

from PIL import Image

from harness import WM_COMMAND, WM_HOTKEY, colour_close

CAPTURE_CLASS = "UIScrCaptureFrame"
LOADING_CLASS = "loading"
RESULT_CLASS = "UIOCRWriting"
FRAME = (0x00, 0xAE, 0xFF)
TOOLBAR = (0xE9, 0xEE, 0xF5)
FRAME_LINE = (0xFF, 0x7F, 0x7D)
RECTANGLE = (0xFB, 0x38, 0x38)
BACKGROUND = "707070"
TEXT_RECT = (500, 300, 1100, 460)                 # left, top, right, bottom of the text window
# Lines the engine reads back exactly in the target's 28-pixel Tahoma (in that size it loses the
# stems of letters such as H, l and d).
LINES = ["Screen text 2026", "Recognition 2026"]
CMD_RESULT_CLOSED = 211


def dim(colour):
    """A pixel under the mask: black at alpha 0x4F over it."""
    return tuple(v * (255 - 0x4F) // 255 for v in colour[:3])


def datatext_button(rect):
    """Centre of "datatext": the toolbar sits 6 pixels below the selection, its right end 2 pixels
    inside the selection's right edge; five tools, a separator and "undo" (each with 6 pixels of
    padding) come before the button's 22 x 20 pixels, under a 3-pixel top inset."""
    l, t, r, b = rect
    bar_left, bar_top = r - 332, b + 6
    return bar_left + 5 * 28 + 7 + 28 + 6 + 11, bar_top + 3 + 10


@pytest.fixture
def text_desktop(session):
    """A grey full-screen window and, above it, the window with the known text."""
    session.launch(session.require("capture_target.exe"), ["0", "0", "1920", "1080", BACKGROUND])
    session.wait_window(title="capture target")
    l, t, r, b = TEXT_RECT
    session.launch(session.require("ocr_text_target.exe"), [str(l), str(t), str(r - l), str(b - t)] + LINES)
    session.wait_window(title="ocr text target")
    move(session, 1000, 1070)
    session.wait_pixel(l + 1, t + 1, (255, 255, 255), tolerance=0)
    return session.wait_stable(timeout=30)


@pytest.fixture
def engine(session, tmp_path):
    """The engine notes each job in a log and waits `delay` seconds before it."""
    def make(delay=2.0):
        log = tmp_path / "engine-runs.log"
        return {"TEXTSIGHT_TRACE": str(log), "TEXTSIGHT_DELAY": str(int(delay * 1000))}, log
    return make


def newest_recognition_picture(session):
    """The newest "<local time>.bmp" in the temporary folders of the session's prefix."""
    pictures = [p for p in glob.glob(os.path.join(session.prefix, "drive_c", "users", "*", "Temp", "*.bmp"))
                if re.fullmatch(r"\d+\.bmp", os.path.basename(p))]
    return max(pictures, key=os.path.getmtime) if pictures else None


def move(session, x, y):
    """xdotool's synchronous move waits for a change, so a move to where the pointer is is skipped."""
    out = session.xdotool("getmouselocation", "--shell").stdout
    values = dict(line.split("=") for line in out.split())
    if (int(values["X"]), int(values["Y"])) != (x, y):
        session.mouse_move(x, y)


def runs(log):
    return log.read_text().count("run") if log.exists() else 0


class Capture:
    def __init__(self, session, desk, env, args=()):
        self.s = session
        self.desk = desk
        self.app = session.launch(session.require("Capturo.exe"), list(args), env=env)
        self.window = session.wait_window(cls=CAPTURE_CLASS, timeout=60)
        self.wait_mask(10, 60)

    def wait_mask(self, x, y, what="the dimmed desktop"):
        self.s.wait_for(lambda: colour_close(self.s.pixel(x, y), dim(self.desk.getpixel((x, y))), 2),
                        timeout=60, what=what)

    def fix_text_window(self):
        """Moves over the text window until it is framed, clicks to keep it, waits for the toolbar."""
        l, t, r, b = TEXT_RECT
        for x in (l + 150, l + 160, l + 170):   # a move during a detection pass starts none
            move(self.s, x, t + 120)
            try:
                self.s.wait_pixel(l + 1, (t + b) // 2, FRAME, tolerance=2, timeout=8)
                break
            except AssertionError:
                continue
        else:
            raise AssertionError("the text window was never framed")
        self.s.click()
        bar_left, bar_top = r - 332, b + 6
        self.s.wait_pixel(bar_left + 1, bar_top + 1, TOOLBAR, tolerance=1)

    def draw_rectangle(self, start, end):
        """The rectangle tool (the toolbar's first button), then a drag inside the selection."""
        l, t, r, b = TEXT_RECT
        move(self.s, r - 332 + 6 + 11, b + 6 + 3 + 10)
        self.s.click()
        self.s.drag(start, end)

    def click_datatext(self):
        x, y = datatext_button(TEXT_RECT)
        move(self.s, x, y)
        self.s.click()

    def result_window(self):
        found = [w for w in self.s.find_windows(cls=RESULT_CLASS) if w.pid == self.window.pid and w.visible]
        return found[0] if found else None


def wait_job_done(cap):
    """The loading window goes, the capture window is hidden and the result window shows."""
    s = cap.s
    s.wait_for(lambda: cap.result_window() is not None, timeout=60, what="the result window")
    assert not [w for w in s.find_windows(cls=LOADING_CLASS) if w.pid == cap.window.pid and w.visible]
    capture = [w for w in s.find_windows(cls=CAPTURE_CLASS) if w.hwnd == cap.window.hwnd]
    assert capture and not capture[0].visible, "capture window hidden"
    return cap.result_window()


def test_loading_window_animates_over_the_dimmed_desktop_and_a_second_click_starts_nothing(session, text_desktop,
                                                                                          engine):
    env, log = engine(delay=3.0)
    cap = Capture(session, text_desktop, env)
    cap.fix_text_window()
    before = newest_recognition_picture(session)
    cap.draw_rectangle((950, 390), (1070, 445))
    cap.click_datatext()

    loading = session.wait_window(cls=LOADING_CLASS, timeout=20)
    assert loading.pid == cap.window.pid
    assert loading.size == (150, 60)
    assert abs(loading.centre[0] - 960) <= 1 and abs(loading.centre[1] - 540) <= 40, loading.rect
    first = session.crop(loading.rect)
    session.screenshot("loading window")
    session.wait_for(lambda: session.crop(loading.rect) != first, timeout=5, what="the next frame of the animation")
    # The selection is hidden: inside it and beside it the desktop is dimmed alike; no frame or
    # handle shows where it was (the left edge's middle handle) or in the screen's corner.
    l, t, r, b = TEXT_RECT
    for x, y in ((l + 5, t + 5), (l + 300, b - 5), (l - 5, 200), (l - 2, t + 80), (l - 1, t + 80), (l, t + 80),
                 (1919, 1079), (1916, 1076)):
        assert colour_close(session.pixel(x, y), dim(text_desktop.getpixel((x, y))), 2), (x, y)

    session.wait_for(lambda: runs(log) == 1, timeout=10, what="the engine started")
    # The engine's picture: the selection composed with its rectangle, as an uncompressed bitmap.
    path = newest_recognition_picture(session)
    assert path and path != before
    picture = Image.open(path).convert("RGB")
    assert picture.size == (TEXT_RECT[2] - TEXT_RECT[0], TEXT_RECT[3] - TEXT_RECT[1])
    assert picture.crop((0, 0, 400, 160)).tobytes() == text_desktop.crop((500, 300, 900, 460)).tobytes()
    red = sum(1 for p in picture.crop((440, 80, 580, 155)).getdata() if colour_close(p, RECTANGLE, 4))
    assert red > 200, "the rectangle drawn before the job"
    cap.click_datatext()                  # during the job: the capture window takes no input
    shown = wait_job_done(cap)
    assert runs(log) == 1
    assert_result_window_placed(shown)
    # The picture with a frame round each block, and one row per block in the engine's order.
    assert count_close(picture_area(session, shown), FRAME_LINE) > 100
    assert copied_rows(session, shown) == b"Screen text 2026\nRecognition 2026\n"
    # Its close button ends the one-shot session.
    move(session, shown.rect[2] - 16, shown.rect[1] + 15)
    session.click()
    assert cap.app.wait_exit(10) == 0


def picture_area(session, shown):
    """The result window's picture area: left of the 200-pixel side panel, below the title bar."""
    l, t, r, b = shown.rect
    return session.crop((l + 2, t + 30, r - 202, b - 2))


def count_close(image, colour, tolerance=4):
    return sum(1 for p in image.getdata() if colour_close(p, colour, tolerance))


def copied_rows(session, shown):
    """Clicks the side panel's copy button and returns the clipboard's text."""
    l, t, r, b = shown.rect
    session.clear_clipboard()
    move(session, r - 202 + 50 + 8, b - 52 + 16 + 9)
    session.click()
    session.wait_clipboard_format("CF_TEXT")
    return session.clipboard_text()


def assert_result_window_placed(shown):
    """A selection this small is not cut: the job asks for the picture plus panel and title, centred
    across the screen; the window keeps its skin's minimum size of 528 x 428 and grows around the
    centre asked for (the full-screen height that centres it vertically is only known to the program)."""
    width, height = TEXT_RECT[2] - TEXT_RECT[0], TEXT_RECT[3] - TEXT_RECT[1]
    assert shown.size == (max(width + 200, 528), max(height + 30, 428))
    assert shown.rect[0] == (1920 - width - 200) // 2
    assert abs((shown.rect[1] + shown.rect[3]) // 2 - 540) <= 40, shown.rect


def test_without_an_engine_the_job_still_ends(session, text_desktop):
    cap = Capture(session, text_desktop, {"TEXTSIGHT_PARTS": "C:\\nowhere"})
    cap.fix_text_window()
    cap.click_datatext()
    shown = wait_job_done(cap)
    assert_result_window_placed(shown)
    # The plain picture and no rows.
    assert count_close(picture_area(session, shown), FRAME_LINE) == 0
    assert count_close(picture_area(session, shown), (0, 0, 0), 60) > 100, "the picture's text"
    assert copied_rows(session, shown) == b""


def test_a_resident_instance_runs_one_job_per_session(session, text_desktop, engine):
    env, log = engine(delay=0.5)
    cap = Capture(session, text_desktop, env, ["-autorun"])
    hwnd = cap.window.hwnd
    for job in (1, 2):
        if job == 2:
            session.post(hwnd, WM_HOTKEY, 1018, 0)
            session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 1920, 1080), what="the next session")
            cap.wait_mask(10, 60, "the next session's dimmed desktop")
        cap.fix_text_window()
        if job == 2:
            cap.draw_rectangle((950, 390), (1070, 445))
        cap.click_datatext()
        shown = wait_job_done(cap)
        assert runs(log) == job
        assert cap.app.running
        assert_result_window_placed(shown)
        # The second job's picture, under its new name, is the one shown.
        red = count_close(picture_area(session, shown), RECTANGLE)
        assert (red > 200) if job == 2 else (red == 0), red
        session.post(hwnd, WM_COMMAND, CMD_RESULT_CLOSED, 0)   # what the result window's close sends
        session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 0, 0), what="waiting after the close")
        session.wait_for(lambda: cap.result_window() is None, what="the result window hidden")
    session.post(hwnd, WM_HOTKEY, 1019, 0)
    assert cap.app.wait_exit(10) == 0
