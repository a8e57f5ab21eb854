#!/usr/bin/python3
"""Soak of a resident Capturo: hundreds of hot-key sessions of mixed work under Wine, driven with the
real mouse and keyboard as a user would (a window framed and kept or a region dragged; each kind of
item drawn; undo; copy by "完成"; save through the dialog; recognition with its result window,
scrolled and closed; Esc), sampling the process every SAMPLE sessions: private bytes, working set,
kernel handles, GDI objects, USER objects (procstats.exe) and the Linux side's resident size.

Prints one line per sample and, at the end, each figure at the first sample after the warm-up and
at the end with its slope over the sessions after the warm-up (least squares, per 100 sessions).

    bench/soak/soak.py [--sessions 500] [--sample 50] [--warmup 50]
"""
import argparse
import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import WM_HOTKEY, Session, WaitTimeout, colour_close, windows_path  # noqa: E402

CAPTURE_CLASS = "UIScrCaptureFrame"
RESULT_CLASS = "UIOCRWriting"
SCREEN = (1920, 1080)
TEXT_RECT = (500, 300, 1100, 460)          # the window with known text, framed by detection
DRAG_RECT = (1000, 600, 1500, 900)         # a region over the plain background
BACKGROUND = "707070"
LINES = ["Screen text 2026", "Recognition 2026"]
BAR_BG = (0xE9, 0xEE, 0xF5)
TOOLS = ["rectangle", "ellipse", "arrow", "brush", "text"]
BUTTONS = {"undo": 153, "datatext": 181, "save": 209, "done": 272}
FIGURES = ["private", "working_set", "handles", "gdi", "user", "linux_rss"]


def exe(s, name):
    path = s.exe(name)
    if path is None:
        raise SystemExit(f"{name} is not built (tools/build.sh x86_64)")
    return path


def dim(colour):
    return tuple(v * (255 - 0x4F) // 255 for v in colour[:3])


class Resident:
    """The resident instance and the work of one session."""

    def __init__(self, s, desk, out_dir):
        self.s, self.desk, self.out = s, desk, out_dir
        env = {"TEXTSIGHT_DELAY": "0"}
        self.app = s.launch(exe(s, "Capturo.exe"), ["-autorun"], env=env)
        self.window = s.wait_window(cls=CAPTURE_CLASS, timeout=90)
        self.hwnd = self.window.hwnd
        self.wait_mask()
        self.escape_all()

    # ---- states -----------------------------------------------------------------------------
    def waiting(self):
        return self.s.window_rect(self.hwnd) == (0, 0, 0, 0)

    def wait_mask(self):
        self.s.wait_for(lambda: colour_close(self.s.pixel(10, 60), dim(self.desk.getpixel((10, 60))), 2),
                        timeout=60, what="the dimmed desktop")

    def start(self):
        self.s.post(self.hwnd, WM_HOTKEY, 1018, 0)
        self.s.wait_for(lambda: self.s.window_rect(self.hwnd) == (0, 0) + SCREEN, timeout=30, what="a session")
        self.wait_mask()

    def escape_all(self):
        for _ in range(4):
            if self.waiting():
                return
            self.move(960, 20)
            self.s.key("Escape")
            try:
                self.s.wait_for(self.waiting, timeout=3, what="waiting")
            except WaitTimeout:
                continue
        self.s.wait_for(self.waiting, timeout=10, what="waiting after Esc")

    # ---- the mouse --------------------------------------------------------------------------
    def pointer(self):
        values = dict(line.split("=") for line in self.s.xdotool("getmouselocation", "--shell").stdout.split())
        return int(values["X"]), int(values["Y"])

    def move(self, x, y):
        if self.pointer() != (x, y):
            self.s.mouse_move(x, y)

    def click(self, x, y):
        self.move(x, y)
        self.s.click()

    def stroke(self, points, steps=6):
        self.move(*points[0])
        self.s.mouse_down()
        for a, b in zip(points, points[1:]):
            for i in range(1, steps + 1):
                self.move(round(a[0] + (b[0] - a[0]) * i / steps), round(a[1] + (b[1] - a[1]) * i / steps))
        self.s.mouse_up()

    # ---- fixing a region --------------------------------------------------------------------
    def bar(self, rect):
        return rect[2] - 332, rect[3] + 6

    def wait_toolbar(self, rect):
        x, y = self.bar(rect)
        self.s.wait_pixel(x + 1, y + 1, BAR_BG, tolerance=1, timeout=15)

    def fix_window(self):
        l, t, r, b = TEXT_RECT
        for x in (l + 150, l + 160, l + 170, l + 180):
            self.move(x, t + 120)
            try:
                self.s.wait_pixel(l + 1, (t + b) // 2, (0x00, 0xAE, 0xFF), tolerance=2, timeout=4)
                break
            except (AssertionError, WaitTimeout):
                continue
        else:
            raise WaitTimeout("the text window was never framed")
        self.s.click()
        self.wait_toolbar(TEXT_RECT)
        return TEXT_RECT

    def fix_drag(self):
        l, t, r, b = DRAG_RECT
        self.move(l, t)
        time.sleep(0.3)   # a press during a detection pass would find the window disabled
        self.stroke([(l, t), (r, b)], steps=8)
        self.wait_toolbar(DRAG_RECT)
        return DRAG_RECT

    def press(self, rect, offset, width=22):
        x, y = self.bar(rect)
        self.click(x + offset + width // 2, y + 13)

    def tool(self, rect, kind):
        self.press(rect, 6 + 28 * TOOLS.index(kind))

    def button(self, rect, name):
        self.press(rect, BUTTONS[name], 52 if name == "done" else 22)

    # ---- the kinds of work ------------------------------------------------------------------
    def draw_all(self, rect):
        l, t, r, b = rect
        cx, cy = (l + r) // 2, (t + b) // 2
        shapes = {"rectangle": [(l + 20, t + 20), (l + 120, t + 80)],
                  "ellipse": [(cx - 60, t + 20), (cx + 40, t + 90)],
                  "arrow": [(l + 30, b - 20), (cx, cy)],
                  "brush": [(r - 150, t + 30), (r - 100, t + 70), (r - 60, t + 30)]}
        for kind, points in shapes.items():
            self.tool(rect, kind)
            time.sleep(0.05)
            self.stroke(points)
        self.tool(rect, "text")
        self.click(l + 40, cy)
        self.s.type_text("soak", delay_ms=10)
        self.tool(rect, "rectangle")   # another tool ends the text box

    def copy_by_done(self, rect):
        self.s.clear_clipboard()
        self.button(rect, "done")
        self.s.wait_for(self.waiting, timeout=15, what="waiting after the copy")
        self.s.wait_for(lambda: self.s.has_clipboard_format(2), timeout=10, what="the bitmap on the clipboard")

    def save(self, rect, index):
        path = os.path.join(self.out, f"soak-{index}.png")
        self.button(rect, "save")
        dialog = self.s.wait_window(title="保存到", timeout=20)
        self.s.focus(dialog.xid)
        self.s.key("ctrl+a")
        self.s.type_text(windows_path(path), delay_ms=5)
        self.s.key("Return")
        self.s.wait_for(self.waiting, timeout=20, what="waiting after the save")
        self.s.wait_file(path)
        os.remove(path)

    def recognise(self, rect):
        self.button(rect, "datatext")
        shown = self.s.wait_for(lambda: [w for w in self.s.find_windows(cls=RESULT_CLASS)
                                         if w.pid == self.window.pid and w.visible], timeout=60,
                                what="the result window")[0]
        l, t, r, b = shown.rect
        self.move(r - 90, t + 100)
        self.s.click(button=5, repeat=3, delay_ms=30)
        self.s.click(button=4, repeat=3, delay_ms=30)
        self.click(r - 14, t + 15)     # its close button
        self.s.wait_for(self.waiting, timeout=20, what="waiting after the result window")

    def session(self, i):
        self.start()
        kind = i % 5
        if kind == 0:
            rect = self.fix_window()
            self.draw_all(rect)
            self.button(rect, "undo")
            self.copy_by_done(rect)
        elif kind == 1:
            rect = self.fix_drag()
            self.tool(rect, "arrow")
            self.stroke([(rect[0] + 40, rect[1] + 40), (rect[0] + 200, rect[1] + 150)])
            self.escape_all()
        elif kind == 2:
            rect = self.fix_window()
            self.tool(rect, "ellipse")
            self.stroke([(rect[0] + 50, rect[1] + 30), (rect[0] + 250, rect[1] + 120)])
            if i % 10 == 2:
                self.save(rect, i)
            else:
                self.copy_by_done(rect)
        elif kind == 3:
            self.recognise(self.fix_window())
        else:
            self.fix_drag()
            self.escape_all()

    # ---- figures ----------------------------------------------------------------------------
    def sample(self):
        code, out = self.s.run_exe("procstats.exe", ["Capturo.exe"], timeout=60)
        line = out.strip().splitlines()[-1] if out.strip() else ""
        values = {}
        for pair in line.split():
            key, _, value = pair.partition("=")
            values[key] = value
        figures = {k: int(values[k]) for k in FIGURES[:-1] if k in values}
        try:
            with open(f"/proc/{self.app.pid}/status") as f:
                rss = [l for l in f if l.startswith("VmRSS:")][0].split()[1]
            figures["linux_rss"] = int(rss) * 1024
        except (OSError, IndexError):
            pass
        sources = {k: values.get(k + "_from", "") for k in ("handles", "gdi", "user")}
        return figures, sources


def slope(points):
    n = len(points)
    if n < 2:
        return 0.0
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / sxx if sxx else 0.0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sessions", type=int, default=500)
    ap.add_argument("--sample", type=int, default=50)
    ap.add_argument("--warmup", type=int, default=50)
    args = ap.parse_args()

    with Session("soak") as s:
        s.launch(exe(s, "capture_target.exe"), ["0", "0"] + [str(v) for v in SCREEN] + [BACKGROUND])
        s.wait_window(title="capture target")
        l, t, r, b = TEXT_RECT
        s.launch(exe(s, "ocr_text_target.exe"), [str(l), str(t), str(r - l), str(b - t)] + LINES)
        s.wait_window(title="ocr text target")
        s.mouse_move(1000, 1070)
        s.wait_pixel(l + 1, t + 1, (255, 255, 255), tolerance=0)
        desk = s.wait_stable(timeout=30)
        out = os.path.join(s.dir, "soak-out")
        os.makedirs(out, exist_ok=True)

        cap = Resident(s, desk, out)
        samples, failures = [], 0
        started = time.time()
        figures, sources = cap.sample()
        samples.append((0, figures))
        print(f"figures from: {sources}", flush=True)
        print(f"{'session':>8} " + " ".join(f"{k:>12}" for k in FIGURES) + f" {'failed':>7} {'s/session':>9}",
              flush=True)
        for i in range(1, args.sessions + 1):
            try:
                cap.session(i)
            except (WaitTimeout, AssertionError) as e:
                failures += 1
                print(f"session {i}: {e}", flush=True)
                s.screenshot(f"soak-failure-{i}")
                cap.escape_all()
            if not cap.app.running:
                print(f"the instance ended after session {i} (exit {cap.app.exit_code})", flush=True)
                return 1
            if i % args.sample == 0:
                time.sleep(1.0)   # let the last session's deferred work (timers, freed surfaces) run
                figures, _ = cap.sample()
                samples.append((i, figures))
                rate = (time.time() - started) / i
                print(f"{i:>8} " + " ".join(f"{figures.get(k, -1):>12}" for k in FIGURES) +
                      f" {failures:>7} {rate:>9.2f}", flush=True)

        s.post(cap.hwnd, WM_HOTKEY, 1019, 0)
        cap.app.wait_exit(20)

    after = [(i, f) for i, f in samples if i >= args.warmup]
    print(f"\nsessions run: {args.sessions}, failed: {failures}")
    print(f"{'figure':>12} {'at ' + str(args.warmup):>12} {'at end':>12} {'slope/100':>12}")
    for k in FIGURES:
        points = [(i, f[k]) for i, f in after if k in f]
        if not points:
            continue
        print(f"{k:>12} {points[0][1]:>12} {points[-1][1]:>12} {slope(points) * 100:>12.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
