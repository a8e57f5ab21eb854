#!/usr/bin/env python3
"""A scripted demo on a private virtual screen: starts a program under Wine, uses it the way a
person would and saves a screenshot after every step.   Usage: demo.py PROGRAM.exe OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness import WM_CLOSE, Session, WaitTimeout  # noqa: E402


class Demo:
    def __init__(self, session, out):
        self.s, self.out, self.step = session, out, 0

    def shot(self, what):
        self.step += 1
        path = os.path.join(self.out, f"{self.step:02d}-{what}.png")
        self.s.screenshot(what).save(path)
        print(f"demo: {path}")


def gallery_tour(demo, program):
    s = demo.s
    app = s.launch(program)
    window = s.wait_window(cls="GalleryWnd", timeout=60)
    at = lambda x, y: (window.rect[0] + x, window.rect[1] + y)  # noqa: E731
    s.wait_pixel(*at(100, 5), (0x2B, 0x57, 0x9A), tolerance=4, timeout=20)
    demo.shot("gallery")
    s.mouse_move(*at(70, 75))
    demo.shot("button-hover")
    s.click(*at(100, 146))
    s.click(*at(70, 277))
    demo.shot("option-and-progress")
    s.click(*at(494, 75))
    s.click(*at(500, 150))
    s.type_text("hello, gallery")
    s.key("Return")
    s.type_text("second line")
    demo.shot("rich-edit")
    s.click(*at(598, 75))
    s.mouse_move(*at(500, 300))
    s.click(button=5, repeat=3)
    demo.shot("list")
    s.click(*at(70, 367))
    dialog = s.wait_window(cls="GalleryDialog", timeout=20)
    demo.shot("modal-dialog")
    s.post(dialog.hwnd, WM_CLOSE, 1)
    s.post(window.hwnd, WM_CLOSE)
    app.wait_exit(20)


def recognition_tour(demo, program):
    """A whole session: the text window framed and kept, a rectangle drawn, the text recognised,
    the rows copied into recognised.txt, a block hovered, the result window closed."""
    from test_recognition import BACKGROUND, LINES, TEXT_RECT, Capture, move, wait_job_done
    from test_ocr_results import ResultWindow
    s = demo.s
    s.launch("capture_target.exe", ["0", "0", str(s.width), str(s.height), BACKGROUND])
    s.wait_window(title="capture target")
    l, t, r, b = TEXT_RECT
    s.launch("ocr_text_target.exe", [str(l), str(t), str(r - l), str(b - t)] + LINES)
    s.wait_window(title="ocr text target")
    move(s, 1000, 1070)
    desk = s.wait_stable(timeout=30)
    cap = Capture(s, desk, env=None)
    demo.shot("capture-started")
    cap.fix_text_window()
    s.wait_stable(quiet=0.5, timeout=20)
    demo.shot("window-kept")
    # The bottom-right handle held and moved a little: the magnifier and the size label follow.
    move(s, r - 1, b - 1)
    s.mouse_down()
    for step in range(1, 6):
        move(s, r - 1 + 4 * step, b - 1 + 3 * step)
    s.wait_stable(quiet=0.5, timeout=20)
    demo.shot("handle-dragged-magnifier")
    move(s, r - 1, b - 1)
    s.mouse_up()
    s.wait_stable(quiet=0.5, timeout=20)
    cap.draw_rectangle((l + 20, t + 20), (l + 280, t + 75))
    s.wait_stable(quiet=0.5, timeout=20)
    demo.shot("annotated")
    cap.click_datatext()
    try:
        s.wait_window(cls="loading", timeout=20)
        demo.shot("recognising")
    except WaitTimeout:
        pass  # a quick engine may be done before the loading window is seen
    res = ResultWindow(s, wait_job_done(cap))
    s.wait_stable(quiet=0.5, timeout=20)
    demo.shot("results")
    res.click("copy")
    text = s.wait_for(lambda: s.clipboard_text(), timeout=20, what="the copied rows")
    # The clipboard holds the rows in the system's ANSI code page (936 here).
    text = text.decode("gbk", "replace") if isinstance(text, bytes) else text
    with open(os.path.join(demo.out, "recognised.txt"), "w", encoding="utf-8") as f:
        f.write(text)
    print(f"demo: recognised text: {text!r}")
    x, y = res.view_origin((r - l, b - t))
    move(s, x + 60, y + 30)  # over the first block
    s.wait_stable(quiet=0.5, timeout=20)
    demo.shot("block-hovered")
    res.click("close")
    cap.app.wait_exit(20)


def capture_tour(demo, program):
    s = demo.s
    if s.exe("ocr_text_target.exe") and s.exe("capture_target.exe"):
        recognition_tour(demo, program)
        return
    if s.exe("gallery.exe"):  # something on the desktop to capture
        s.launch("gallery.exe")
        s.wait_window(cls="GalleryWnd", timeout=60)
        s.wait_pixel(140, 45, (0x2B, 0x57, 0x9A), tolerance=4, timeout=20)
    app = s.launch(program)
    s.wait_for(lambda: [w for w in s.list_windows() if w.visible and w.pid and w.size == (s.width, s.height)],
               timeout=60, what="the program's full-screen window")
    s.wait_stable(quiet=1.0, timeout=20)
    demo.shot("capture-started")
    s.drag((100, 100), (700, 500), steps=20)
    s.wait_stable(quiet=1.0, timeout=20)
    demo.shot("region-selected")
    s.key("Escape")
    try:
        app.wait_exit(20)
    except WaitTimeout:
        demo.shot("still-running")


def main():
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    with Session(name="demo") as session:
        demo = Demo(session, out)
        tour = gallery_tour if os.path.basename(program).lower() == "gallery.exe" else capture_tour
        try:
            tour(demo, program)
        finally:
            for app in session.apps:
                with open(os.path.join(out, os.path.basename(app.exe) + ".log.txt"), "w") as f:
                    f.write(app.output())
    print(f"demo: screenshots and texts in {out}")


if __name__ == "__main__":
    main()
