#!/usr/bin/env python3
"""Memory of pictures pinned to the screen under Wine: the resident process's resident set
(VmRSS) while it waits between sessions, before the first pin and after each of N pins of a
W x H selection, next to the picture's own pixels (W x H x 4 bytes) as the reference.

Usage: /usr/bin/python3 bench/capture/bench_pins.py [--pins N] [--size WxH]
Each pin is made in a session of its own (hot key, drag, Ctrl+T); the figure is read once the
instance has gone quiet. Programs are found like the end-to-end tests find them.
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from harness import WM_HOTKEY, Session  # noqa: E402

CAPTURE_CLASS = "UIScrCaptureFrame"


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_quiet(pid, quiet=0.5, timeout=10.0):
    last, since = cpu_ticks(pid), time.monotonic()
    deadline = since + timeout
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now = cpu_ticks(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pins", type=int, default=4)
    parser.add_argument("--size", default="600x400")
    args = parser.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    with Session(name="bench-pins") as s:
        s.launch(s.exe("capture_target.exe"), ["0", "0", "1920", "1080", "707070"])
        s.wait_window(title="capture target")
        app = s.launch(s.exe("Capturo.exe"), ["-autorun"])
        hwnd = s.wait_window(cls=CAPTURE_CLASS, timeout=60).hwnd

        def waiting():
            s.wait_for(lambda: s.window_rect(hwnd) == (0, 0, 0, 0), timeout=20, what="waiting")
            wait_quiet(app.pid)
            return rss_kib(app.pid)

        def session():
            s.post(hwnd, WM_HOTKEY, 1018, 0)
            s.wait_for(lambda: s.window_rect(hwnd) == (0, 0, s.width, s.height), timeout=20, what="a session")
            wait_quiet(app.pid)

        s.wait_for(lambda: s.window_rect(hwnd) == (0, 0, s.width, s.height), timeout=20, what="the first session")
        wait_quiet(app.pid)
        s.key("Escape")
        figures = [waiting()]
        for i in range(args.pins):
            session()
            x0, y0 = 100 + 60 * i, 100 + 40 * i
            s.mouse_move(x0, y0)
            wait_quiet(app.pid)      # a press while a detection pass runs finds the window disabled
            s.mouse_down()
            for k in range(1, 6):
                s.mouse_move(x0 + w * k // 5, y0 + h * k // 5)
            s.mouse_up()
            wait_quiet(app.pid)
            s.key("ctrl+t")
            s.wait_for(lambda: len([p for p in s.find_windows(cls="CapturoPin") if p.visible]) == i + 1,
                       timeout=20, what=f"pin {i + 1}")
            figures.append(waiting())
        print(f"pins of {w} x {h}: picture {w * h * 4 / 1024:.0f} KiB each (32 bits a pixel)")
        print(f"VmRSS waiting, no pin: {figures[0]} KiB")
        for i in range(1, len(figures)):
            print(f"  after pin {i}: {figures[i]} KiB (+{figures[i] - figures[i - 1]} KiB)")
        per_pin = (figures[-1] - figures[0]) / args.pins
        print(f"mean per pin: {per_pin:.0f} KiB = {per_pin / (w * h * 4 / 1024):.2f} x the picture")


if __name__ == "__main__":
    main()
