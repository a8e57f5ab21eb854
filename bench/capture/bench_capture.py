#!/usr/bin/env python3
"""Capture session figures under Wine at 1920x1080 and 3840x2160, and on three monitors ("three": the
harness's THREE_MONITORS, a 2304 x 1400 virtual screen), each next to its reference:

  (a) hot key -> first complete frame of a resident session on screen (watched from outside, on
      the X screen), next to the probe's bare cost of one desktop BitBlt plus one paint cycle, and
      plus one paint cycle of a window that had no area just before (as a waiting instance's);
      and the probe's figures of both capture paths side by side: Windows' (one BitBlt, back
      buffer) and Wine's (64-row bands, direct paint);
  (b) mouse move during a drag -> the screen showing it, and the updates per second that gives;
  (c) the process's peak memory, next to three full-screen frames + 40 MB and a bare Wine window.

Usage: /usr/bin/python3 bench/capture/bench_capture.py [--runs N] [--screens 1920x1080,3840x2160,three] [--trace F]
Each hot key is pressed once the instance has gone quiet (waiting, as a user would find it), and
each round runs the probe first, so that figure and reference see the same load. With --trace,
Capturo logs its steps with their times and working set (hot key, capture, mask, paint) to F.
Programs are found like the end-to-end tests find them (CAPTURO_EXE_DIR first).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from harness import THREE_MONITORS, Session  # noqa: E402

CAPTURE_CLASS = "UIScrCaptureFrame"


def dim(colour):
    return tuple(v * (255 - 0x4F) // 255 for v in colour[:3])


def build_watcher():
    out = os.path.join(tempfile.gettempdir(), f"capturo-pixelwatch-{os.getpid()}")
    subprocess.run(["cc", "-O2", os.path.join(HERE, "pixelwatch.c"), "-o", out, "-lX11",
                    "/usr/lib/x86_64-linux-gnu/libXtst.so.6"], check=True)
    return out


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wait_quiet(pid, quiet=0.15, timeout=3.0):
    """Waits until the process has used no CPU for `quiet` seconds (bounded): a waiting instance."""
    deadline = time.monotonic() + timeout
    last, since = cpu_ticks(pid), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.02)
        now = cpu_ticks(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return


def watch(session, watcher, *args):
    out = subprocess.run([watcher, *[str(a) for a in args]], env=session.display_env(), capture_output=True,
                         text=True, timeout=120, check=True).stdout
    return [float(v) for v in out.split()]


def require(session, name):
    path = session.exe(name)
    if not path:
        sys.exit(f"{name} is not built")
    return path


def end_session(session, hwnd):
    session.key("Escape")
    session.wait_for(lambda: session.window_rect(hwnd) == (0, 0, 0, 0), what="waiting")


def open_session(screen):
    if screen == "three":
        return Session(name="bench-capture-three", monitors=THREE_MONITORS)
    return Session(name=f"bench-capture-{screen}", screen=f"{screen}x24")


def measure(screen, runs, watcher, trace=None):
    with open_session(screen) as s:
        w, h = s.width, s.height
        target = require(s, "capture_target.exe")
        # Over the whole virtual screen, whose Windows origin is negative on three monitors.
        left, top = s.to_windows(0, 0)
        bare = s.launch(target, [str(left), str(top), str(w), str(h), "808080"])
        s.wait_window(title="capture target")
        s.mouse_move(w // 2 + 7, h // 2 + 3)  # a synchronous move to where the pointer is never returns
        desk = s.wait_stable()
        probe_exe = require(s, "capture_probe.exe")
        probe = []

        app = s.launch(require(s, "Capturo.exe"), ["-autorun"],
                       env={"CAPTURO_TRACE": trace} if trace else None)
        hwnd = s.wait_window(cls=CAPTURE_CLASS).hwnd
        corner = (w - 5, h - 5)
        want = dim(desk.getpixel(corner))
        s.wait_pixel(*corner, want, tolerance=3, timeout=30)
        end_session(s, hwnd)

        # Rounds alternate the probe and the hot key, so that both see the same load.
        hot = []
        for _ in range(runs):
            probe.append(s.run_exe(probe_exe)[1].split())
            s.wait_pixel(*corner, desk.getpixel(corner), tolerance=1)
            wait_quiet(app.pid)
            hot += watch(s, watcher, "change", *corner, 3, 10000)
            end_session(s, hwnd)
        blit = statistics.median(float(p[1]) for p in probe)
        paint = statistics.median(float(p[3]) for p in probe)
        regained = statistics.median(float(p[5]) for p in probe)
        bands = statistics.median(float(p[7]) for p in probe)
        direct = statistics.median(float(p[9]) for p in probe)

        steps = []
        for _ in range(max(1, runs // 2)):
            s.wait_pixel(*corner, desk.getpixel(corner), tolerance=1)
            wait_quiet(app.pid)
            watch(s, watcher, "change", *corner, 3, 10000)
            x0, y0 = w // 8, h // 8
            steps += watch(s, watcher, "drag", x0, y0, w * 7 // 8, h * 7 // 8, 40, 2000)[1:]
            end_session(s, hwnd)
        peak = peak_kib(app.pid)
        baseline = peak_kib(bare.pid)
        s.stop()
    ok_steps = [v for v in steps if v >= 0]
    return {
        "screen": screen, "hot": statistics.median(hot) if hot and min(hot) >= 0 else float("nan"),
        "blit": blit, "paint": paint, "regained": regained, "bands": bands, "direct": direct,
        "move": statistics.median(ok_steps) if ok_steps else float("nan"),
        "ups": 1000.0 / statistics.mean(ok_steps) if ok_steps else 0.0,
        "lost": len(steps) - len(ok_steps),
        "peak_mb": peak / 1024, "baseline_mb": baseline / 1024, "frames_mb": 3 * w * h * 4 / 2 ** 20,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--screens", default="1920x1080,3840x2160,three")
    parser.add_argument("--trace", help="Windows path of a step log that Capturo appends to (CAPTURO_TRACE)")
    args = parser.parse_args()
    watcher = build_watcher()
    try:
        for screen in args.screens.split(","):
            r = measure(screen, args.runs, watcher, args.trace)
            ref = r["blit"] + r["paint"]
            print(f"{r['screen']}: (a) hot key -> first frame {r['hot']:.1f} ms (median of {args.runs}); "
                  f"bare BitBlt {r['blit']:.1f} + paint {r['paint']:.1f} = {ref:.1f} ms; "
                  f"ratio {r['hot'] / ref:.2f} (target <= 1.30)")
            # A waiting instance's window has no area, so its first paint also waits for a new surface.
            ref_regained = r["blit"] + r["regained"]
            print(f"{r['screen']}:     the same paint on a window that regains its area {r['regained']:.1f} ms; "
                  f"BitBlt + that = {ref_regained:.1f} ms; ratio {r['hot'] / ref_regained:.2f}")
            print(f"{r['screen']}:     capture paths: Windows (one BitBlt {r['blit']:.1f} ms, back-buffered paint "
                  f"{r['paint']:.1f} ms) | Wine (64-row bands {r['bands']:.1f} ms, direct paint and wait "
                  f"{r['direct']:.1f} ms); Capturo takes the Wine path here")
            print(f"{r['screen']}: (b) drag move -> screen {r['move']:.2f} ms (median), "
                  f"{r['ups']:.0f} updates/s (target >= 60), {r['lost']} steps not seen in time")
            limit = r["frames_mb"] + 40
            print(f"{r['screen']}: (c) peak memory {r['peak_mb']:.0f} MB (a bare Wine window: {r['baseline_mb']:.0f} MB; "
                  f"above it {r['peak_mb'] - r['baseline_mb']:.0f} MB); target <= 3 frames + 40 MB = {limit:.0f} MB")
    finally:
        os.unlink(watcher)


if __name__ == "__main__":
    main()
