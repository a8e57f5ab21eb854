"""The result window of Capturo.exe under Wine: after a recognition job on a window with known text
the window shows the fitted picture and one row per block; hovering a block marks its row and opens
the floating text window under it, where typing changes the row at once and a new line grows both;
"btn_copy" and "btn_save" hand out exactly the rows' text (the copy also as UTF-16 text, the save also
as "result.json" with every block, and the selection as JPEG); with no rows the window says why; the close
button ends a one-shot session or returns a resident one to waiting; the hot key while results are
shown starts a second, one-shot instance.

results_probe.exe feeds the same window with blocks given in a file (Chinese text, line breaks,
boxes outside the picture, a 100,000-character block), for what the engine cannot be made to return.
"""
import glob
import io
import json
import os
import shutil
import time

import pytest
from PIL import Image

from harness import WM_CLOSE, WM_COMMAND, WM_HOTKEY, WM_USER, colour_close, windows_path
from test_recognition import (CAPTURE_CLASS, LINES, RESULT_CLASS, TEXT_RECT, Capture, engine, move,  # noqa: F401
                              text_desktop, wait_job_done)

FLOATING_CLASS = "RichEdit"
SELECTION = (TEXT_RECT[2] - TEXT_RECT[0], TEXT_RECT[3] - TEXT_RECT[1])


class ResultWindow:
    """Places in the result window, from its rectangle and the skin's layout."""

    def __init__(self, session, window):
        self.s = session
        self.w = window
        self.l, self.t, self.r, self.b = window.rect

    def view_origin(self, picture):
        """The picture view's top-left on the screen for a picture that fits unscaled."""
        avail_w, avail_h = self.r - self.l - 200, self.b - self.t - 30
        return self.l + 2 + (avail_w - picture[0]) // 2, self.t + 30 + (avail_h - picture[1]) // 2

    def button(self, name):
        panel, bar = self.r - 2 - 200, self.b - 2 - 50
        return {"copy": (panel + 58, bar + 25), "save": (panel + 134, bar + 24),
                "close": (self.r - 14, self.t + 15)}[name]

    def click(self, name):
        x, y = self.button(name)
        move(self.s, x, y)
        self.s.click()

    def rows_image(self):
        return self.s.crop((self.r - 162, self.t + 30, self.r - 12, self.t + 230))

    def floating(self):
        found = [w for w in self.s.find_windows(cls=FLOATING_CLASS) if w.pid == self.w.pid and w.visible]
        return found[0] if found else None


def red_rows(image):
    """The 30-pixel row bands of the rows image that hold red text."""
    bands = set()
    for y in range(image.height):
        for x in range(image.width):
            r, g, b = image.getpixel((x, y))[:3]
            if r > 180 and g < 90 and b < 90:
                bands.add(y // 30)
    return sorted(bands)


def red_pixels(image):
    return sum(1 for p in image.getdata() if p[0] > 180 and p[1] < 110 and p[2] < 110)


def text_lines(image):
    """The first pixel row of every run of rows holding dark text."""
    starts, inside = [], False
    for y in range(image.height):
        dark = any(sum(image.getpixel((x, y))[:3]) < 300 for x in range(image.width))
        if dark and not inside:
            starts.append(y)
        inside = dark
    return starts


def clipboard_after_copy(session, res):
    session.clear_clipboard()
    res.click("copy")
    session.wait_for(lambda: session.clipboard_text() is not None, what="the rows' text on the clipboard")
    return session.clipboard_text()


def open_picker(session, res):
    res.click("save")
    return session.wait_for(lambda: [w for w in session.find_windows(cls="#32770") if w.visible], timeout=20,
                            what="the folder picker")[0]


def run_job(session, desk, env, args=()):
    cap = Capture(session, desk, env, args)
    cap.fix_text_window()
    cap.click_datatext()
    shown = wait_job_done(cap)
    assert shown is not None, "the result window did not show"
    return cap, ResultWindow(session, shown)


def test_results_show_link_copy_save_and_close(session, text_desktop, engine):
    env, _ = engine(delay=0.1)
    cap, res = run_job(session, text_desktop, env)

    # Centred across the screen, the side panel beside the unscaled picture.
    width = res.r - res.l
    assert width == SELECTION[0] + 200 and res.l == (1920 - width) // 2
    assert abs((res.t + res.b) // 2 - 540) <= 40, res.w.rect   # grown to the skin's minimum height
    vx, vy = res.view_origin(SELECTION)
    session.wait_stable((res.l, res.t, res.r, res.b))
    shot = session.screenshot("results shown")
    for x, y in ((5, 5), (300, 150), (25, 40)):   # picture pixels away from the text and its frames
        assert shot.getpixel((vx + x, vy + y))[:3] == text_desktop.getpixel((TEXT_RECT[0] + x, TEXT_RECT[1] + y))[:3]
    # One row per recognised line, each followed by a line feed.
    recognised = clipboard_after_copy(session, res)
    assert recognised == "".join(line + "\n" for line in LINES).encode("cp936"), recognised
    rows = recognised.split(b"\n")

    # Hovering block 1 in the picture marks row 1 and opens the floating window under the block.
    move(session, vx + 120, vy + 35)
    session.wait_for(lambda: red_rows(res.rows_image()) == [0], what="row 1 marked red")
    floating = session.wait_for(res.floating, what="the floating text window")
    assert floating.rect[0] == vx + 120 - 5
    assert vy + 35 < floating.rect[1] + 5 < vy + 75
    session.screenshot("hover block 1")

    # Typing there changes the row at once; a new line grows the window and the row by 24 pixels.
    move(session, floating.rect[0] + 100, floating.rect[1] + 15)
    session.click()
    session.key("End")
    session.type_text("X")
    assert clipboard_after_copy(session, res) == rows[0] + b"X\n" + rows[1] + b"\n"
    before = text_lines(res.rows_image())
    height = floating.size[1]
    move(session, floating.rect[0] + 100, floating.rect[1] + 15)   # the copy took the focus
    session.click()
    session.key("End")
    session.key("Return")
    session.wait_for(lambda: res.floating() and res.floating().size[1] == height + 24, what="the window grown")
    session.wait_for(lambda: text_lines(res.rows_image())[1:2] == [before[1] + 24], what="row 2 moved down by 24")
    session.screenshot("row grown")
    move(session, vx + 500, vy + 140)   # the picture away from every block
    session.wait_for(lambda: res.floating() is None, what="the floating window hidden")

    # Saving through the folder picker: the same bytes as the copy, and the selection as JPEG.
    copied = clipboard_after_copy(session, res)
    assert copied.startswith(rows[0] + b"X") and copied.endswith(rows[1] + b"\n") and copied.count(b"\n") >= 2
    # The picker opens on the desktop, which Wine's picker cannot select (it falls back to the Unix
    # root): the first save is steered to C:\out by keyboard, the second relies on the picker
    # opening on the folder picked last.
    out = os.path.join(session.prefix, "drive_c", "out")
    os.makedirs(out, exist_ok=True)
    picker = open_picker(session, res)
    move(session, picker.rect[0] + 106, picker.rect[1] + 162)   # "(C:)" in the tree
    session.click()
    session.type_text("out")
    session.key("Return")
    session.wait_for(lambda: glob.glob(os.path.join(out, "*_OCR", "pic.jpg")), timeout=20, what="the first save")
    for made in glob.glob(os.path.join(out, "*_OCR")):
        shutil.rmtree(made)
    open_picker(session, res)
    session.key("Return")
    session.wait_for(lambda: glob.glob(os.path.join(out, "*_OCR", "pic.jpg")), timeout=20, what="the second save")
    folder = max(glob.glob(os.path.join(out, "*_OCR")))
    session.wait_for(lambda: os.path.getsize(os.path.join(folder, "pic.jpg")) > 0, what="pic.jpg written")
    with open(os.path.join(folder, "result.txt"), "rb") as f:
        assert f.read() == copied
    with open(os.path.join(folder, "pic.jpg"), "rb") as f:
        picture = Image.open(io.BytesIO(f.read()))
        assert picture.format == "JPEG" and picture.size == SELECTION
    with open(os.path.join(folder, "result.json"), encoding="utf-8") as f:
        blocks = json.load(f)["blocks"]
    assert [b["number"] for b in blocks] == list(range(1, len(LINES) + 1))
    assert "".join(b["text"] + "\n" for b in blocks).encode("cp936") == copied
    for b in blocks:
        box = b["box"]
        assert 0 <= box["left"] < box["right"] <= SELECTION[0] and 0 <= box["top"] < box["bottom"] <= SELECTION[1], b
        assert 0 <= b["confidence"] <= 100
    assert sorted(os.listdir(folder)) == ["pic.jpg", "result.json", "result.txt"], "no temporary file left"

    # Folders of the coming seconds' names made by someone else are never written into: the next
    # save makes its own, with a suffix.
    saved = time.localtime()
    session.wait_for(lambda: time.localtime()[:6] != saved[:6], what="the next second")
    start, others = time.time(), []
    for i in range(30):
        t = time.localtime(start + i)
        other = os.path.join(out, f"{t.tm_year}{t.tm_mon}{t.tm_mday}{t.tm_hour}{t.tm_min}{t.tm_sec}_OCR")
        if not os.path.exists(other):
            os.makedirs(other)
            with open(os.path.join(other, "keep.txt"), "w") as f:
                f.write("someone else's\n")
            others.append(other)
    open_picker(session, res)
    session.key("Return")
    suffixed = session.wait_for(lambda: glob.glob(os.path.join(out, "*_OCR_2", "pic.jpg")), timeout=20,
                                what="a save beside a folder of the same name")[0]
    assert os.path.dirname(suffixed)[:-len("_2")] in others
    assert all(os.listdir(other) == ["keep.txt"] for other in others)

    res.click("close")
    assert cap.app.wait_exit(10) == 0


def test_resident_close_waits_and_the_hot_key_starts_a_second_instance(session, text_desktop, engine):
    env, _ = engine(delay=0.1)
    cap, res = run_job(session, text_desktop, env, ["-autorun"])
    hwnd = cap.window.hwnd

    session.post(hwnd, WM_HOTKEY, 1018, 0)
    second = session.wait_for(lambda: [w for w in session.find_windows(cls=CAPTURE_CLASS)
                                       if w.pid != cap.window.pid and w.visible], timeout=60,
                              what="a second instance")[0]
    session.post(second.hwnd, WM_COMMAND, 210, 0)   # it is one-shot: ending its session ends it
    session.wait_for(lambda: not [w for w in session.find_windows(cls=CAPTURE_CLASS) if w.pid == second.pid],
                     timeout=20, what="the second instance gone")

    res.click("close")
    session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 0, 0), what="waiting after the close")
    session.wait_for(lambda: cap.result_window() is None, what="the result window hidden")
    assert cap.app.running
    session.post(hwnd, WM_HOTKEY, 1018, 0)   # waiting again: a new session of the same instance
    session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 1920, 1080), what="the next session")
    session.post(hwnd, WM_COMMAND, 210, 0)
    session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 0, 0), what="waiting again")
    session.post(hwnd, WM_HOTKEY, 1019, 0)
    assert cap.app.wait_exit(10) == 0


def status_area(session, res):
    """Where the line about an empty result stands: the top 30 pixels of the side panel."""
    return session.crop((res.r - 2 - 200, res.t + 30, res.r - 2, res.t + 60))


def dark_pixels(image):
    return sum(1 for p in image.getdata() if max(p[:3]) < 0xA0)


def test_an_unavailable_engine_is_named_where_the_rows_would_be(session, text_desktop):
    cap = Capture(session, text_desktop, {"TEXTSIGHT_PARTS": "C:\\nowhere"})
    cap.fix_text_window()
    cap.click_datatext()
    res = ResultWindow(session, wait_job_done(cap))
    session.wait_for(lambda: dark_pixels(status_area(session, res)) > 30, what="a line where the rows would be")
    session.screenshot("engine unavailable")
    assert clipboard_after_copy(session, res) == b""
    res.click("close")
    assert cap.app.wait_exit(10) == 0


def run_probe(session, tmp_path, blocks, args=()):
    path = tmp_path / "blocks.txt"
    path.write_text("".join(f"{l} {t} {r} {b} {text}\n" for l, t, r, b, text in blocks), encoding="utf-8")
    log = tmp_path / "probe.log"
    app = session.launch(session.require("results_probe.exe"), ["--blocks", windows_path(str(path)), "--picture",
                                                                "400x300", "--log", windows_path(str(log))] + list(args))
    session.wait_for(lambda: log.exists() and "built" in log.read_text(encoding="utf-8"), timeout=60, what="rows built")
    window = session.wait_for(lambda: [w for w in session.find_windows(cls=RESULT_CLASS)
                                       if w.visible and w.rect[0] > 0], what="the result window placed")[0]
    return app, ResultWindow(session, window), log


@pytest.mark.parametrize("engine_result,line", [(0, "未识别到文字"), (-2, "识别引擎不可用"), (-3, "识别引擎不可用")])
def test_an_empty_result_says_why_in_one_line(session, tmp_path, engine_result, line):
    app, res, log = run_probe(session, tmp_path, [], ["--engine-result", str(engine_result)])
    assert f"empty line {line}\n" in log.read_text(encoding="utf-8")
    session.wait_for(lambda: dark_pixels(status_area(session, res)) > 30, what="the line shown")
    below = session.crop((res.r - 2 - 200, res.t + 60, res.r - 12, res.b - 60))
    assert dark_pixels(below) == 0, "one line, nothing below it"
    session.screenshot(f"empty result {engine_result}")
    assert clipboard_after_copy(session, res) == b""
    session.post(res.w.hwnd, WM_CLOSE)
    assert app.wait_exit(10) == 0


def test_rows_hide_the_line_and_the_copy_keeps_what_the_ansi_code_page_lacks(session, tmp_path):
    app, res, log = run_probe(session, tmp_path, [(20, 20, 180, 50, "中文识别"), (20, 80, 300, 120, "ab")],
                              ["--engine-result", "-3"])   # a failed run that still read two lines
    assert "empty line \n" in log.read_text(encoding="utf-8")
    # A Thai letter pasted at the end of row 1: code page 936 has no such character.
    session.set_clipboard_text("ก")
    move(session, res.r - 20, res.t + 30 + 15)
    session.click()
    session.key("End")
    session.key("ctrl+v")
    session.wait_for(lambda: clipboard_after_copy(session, res) == "中文识别?\nab\n".encode("cp936"),
                     what="the pasted letter in the ANSI copy as the code page's default character")
    assert session.clipboard_unicode() == "中文识别ก\nab\n"
    session.post(res.w.hwnd, WM_CLOSE)
    assert app.wait_exit(10) == 0


BLOCKS = [
    (20, 20, 180, 50, "中文识别"),
    (20, 80, 300, 120, "x\\r\\ny"),
    (40, 150, 200, 190, ""),
    (350, 250, 450, 320, "half outside"),
    (500, 400, 600, 450, "wholly outside"),
]


def test_probe_handles_chinese_odd_boxes_long_text_and_window_closes(session, tmp_path):
    long_text = "长" * 100000
    blocks = tmp_path / "blocks.txt"
    blocks.write_text("".join(f"{l} {t} {r} {b} {text}\n" for l, t, r, b, text in BLOCKS) +
                      f"10 200 100 230 {long_text}\n", encoding="utf-8")
    log = tmp_path / "probe.log"
    app = session.launch(session.require("results_probe.exe"),
                         ["--blocks", windows_path(str(blocks)), "--picture", "400x300", "--log", windows_path(str(log))])
    session.wait_for(lambda: log.exists() and "built" in log.read_text(), timeout=60, what="rows built")
    window = session.wait_for(lambda: [w for w in session.find_windows(cls=RESULT_CLASS)
                                       if w.visible and w.rect[0] > 0], what="the result window placed")[0]
    res = ResultWindow(session, window)
    expected = "中文识别\nxy\n\nhalf outside\nwholly outside\n" + long_text + "\n"
    assert clipboard_after_copy(session, res) == expected.encode("cp936")

    # Out-of-range numbers in the messages are ignored.
    for wparam, lparam in ((999, 1), (0xFFFFFFFF, 1), (0, 1), (7, 0)):
        session.send(window.hwnd, WM_USER + 100, wparam, lparam)
    session.send(window.hwnd, WM_USER + 101, 0, 0)
    session.send(window.hwnd, WM_USER + 104, 0, 0)

    # The block half outside the picture is hovered inside it; Alt+F4 on the floating window hides it.
    vx, vy = res.view_origin((400, 300))
    move(session, vx + 380, vy + 280)
    floating = session.wait_for(res.floating, what="the floating text window")
    assert floating.rect[3] == res.b, "moved up to end at the result window's bottom"
    session.post(floating.hwnd, WM_CLOSE)
    session.wait_for(lambda: res.floating() is None, what="the floating window hidden")
    assert [w for w in session.find_windows(cls=FLOATING_CLASS) if w.hwnd == floating.hwnd], "kept, not destroyed"
    move(session, vx + 30, vy + 30)
    session.wait_for(res.floating, what="the floating window again")
    # The highlight (dark red at alpha 80 over the probe's grey box) stays while the mouse rests.
    session.wait_stable((res.l, res.t, res.r, res.b))
    assert colour_close(session.pixel(vx + 100, vy + 35), (159, 137, 137), 6), session.pixel(vx + 100, vy + 35)
    session.screenshot("hover badge, highlight and floating window")
    # Its copy button copies its own text: block 1's.
    floating = res.floating()
    session.clear_clipboard()
    move(session, floating.rect[2] - 5 - 12, floating.rect[3] - 5 - 9)   # "btn_copy1" in its bottom-right corner
    session.click()
    session.wait_for(lambda: session.clipboard_text() is not None, what="the floating window's text copied")
    assert session.clipboard_text() == "中文识别".encode("cp936")

    # A row's text under the mouse shows its block's number at the block's corner in the picture.
    badge = (vx + 20, vy, vx + 36, vy + 21)   # block 1 at 20, 20: the badge 20 pixels above it
    move(session, res.r - 140, res.t + 45)
    session.wait_for(lambda: red_pixels(session.crop(badge)) > 40, what="badge 1 on the picture")
    move(session, res.r - 100, res.b - 30)    # the button bar: no badge
    session.wait_for(lambda: red_pixels(session.crop(badge)) == 0, what="the badge gone")

    assert clipboard_after_copy(session, res) == expected.encode("cp936"), "hovers changed no text"

    # A row's text field turns grey while it has the focus, and white again when it loses it.
    field_spot = (res.r - 20, res.t + 30 + 30 + 15)   # row 2, right of its text
    move(session, *field_spot)
    session.click()
    session.wait_pixel(*field_spot, (0xBF, 0xBF, 0xBF), tolerance=2)
    move(session, res.r - 20, res.t + 30 + 15)        # row 1 takes the focus
    session.click()
    session.wait_pixel(*field_spot, (0xFF, 0xFF, 0xFF), tolerance=2)

    # Alt+F4 on the result window counts as its close button.
    session.post(window.hwnd, WM_CLOSE)
    assert app.wait_exit(10) == 0
    assert "command 211" in log.read_text()
