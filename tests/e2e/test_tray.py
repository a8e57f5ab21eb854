"""The notification-area icon of a resident Capturo under Wine: the icon is added with its tip and
shows in the notification area, a left click on it starts a session, its menu starts with Windows
and ends the instance, it comes back when the taskbar is made anew, and a taken hot key is told
in a balloon.

Wine's notification area here: with no X system tray under Xvfb, Wine shows its own standalone
tray window (class "__winex11_standalone_tray", at the screen's top-left), with the icons in
20-pixel slots in its client area. It takes real clicks, so the tests click the icon there with
xdotool. What the icon was asked to do (tip, balloon, removal, and each call's result) and the rows
of each menu it opened (a menu of another process cannot be read under Wine) are read from the
test hook's log (CAPTURO_TRAY_LOG). Menu items are chosen with the keyboard, as a user can.
"""
import configparser
import os
import shutil
import subprocess
import tempfile

import pytest

from harness import colour_close, paths
from harness.session import WINE

CAPTURE_CLASS = "UIScrCaptureFrame"
MENU_CLASS = "#32768"
TRAY_CLASS = "__winex11_standalone_tray"
TRAY_MESSAGE = 0x8000 + 20  # kMsgTrayIcon (WM_APP + 20): the icon's callback message
WM_LBUTTONUP = 0x0202
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
TIP = "Capturo - Ctrl+Alt+A 截图"
MENU = "menu | 截图 (Ctrl+Alt+A) | {}开机时启动 | - | 退出"
CHOICES = ["截图 (Ctrl+Alt+A)", "开机时启动", "退出"]  # the rows the keyboard reaches, in order
ICON_BLUE = (0x00, 0xAE, 0xFF)
SHOTS = "/work/notes/shots-17"

pytestmark = pytest.mark.wine_session(fresh=True)


@pytest.fixture
def capturo(session):
    """Capturo.exe and its libraries in a folder of the test's own (main.ini is written beside it)."""
    exe = session.require("Capturo.exe")
    session.require("wintool.exe")
    folder = os.path.join(session.dir, "capturo")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in os.listdir(os.path.dirname(exe)):
        if name == "Capturo.exe" or name.lower().endswith(".dll"):
            shutil.copy(os.path.join(os.path.dirname(exe), name), folder)
    return os.path.join(folder, "Capturo.exe")


def run_value(session):
    """The text of HKCU\\...\\Run "Capturo", or None."""
    # Into a file, not a pipe: services that this Wine start may launch inherit its output.
    with tempfile.TemporaryFile(dir=session.dir) as out:
        done = subprocess.run([WINE, "reg", "query", RUN_KEY, "/v", "Capturo"], env=session.display_env(),
                              stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL, timeout=60)
        out.seek(0)
        text = out.read().decode("gbk", "replace")  # the console's code page 936
    if done.returncode != 0:
        return None
    for line in text.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[0] == "Capturo" and parts[1] == "REG_SZ":
            return parts[2]
    return None


def move(session, x, y):
    """xdotool's synchronous move waits for a change, so a move to where the pointer is is skipped."""
    out = session.xdotool("getmouselocation", "--shell").stdout
    values = dict(line.split("=") for line in out.split())
    if (int(values["X"]), int(values["Y"])) != (x, y):
        session.mouse_move(x, y)


def keep(session, box, name):
    """What a person should look at, kept in the notes of this change."""
    os.makedirs(SHOTS, exist_ok=True)
    session.wait_stable(box=box, timeout=15).crop(box).save(os.path.join(SHOTS, name + ".png"))


class Resident:
    """A resident Capturo with the tray hook's log, up to its first session on screen."""

    def __init__(self, session, exe):
        self.s = session
        self.exe = exe
        self.log = os.path.join(session.dir, "tray.log")
        if os.path.exists(self.log):
            os.unlink(self.log)
        self.app = session.launch(exe, ["-autorun"], env={"CAPTURO_TRAY_LOG": paths.windows_path(self.log)})
        self.window = session.wait_window(cls=CAPTURE_CLASS, timeout=60)
        self.hwnd = self.window.hwnd
        self.wait_rect((0, 0, session.width, session.height), "the first session")

    def calls(self):
        try:
            with open(self.log, encoding="utf-8") as f:
                return [line.rstrip("\n") for line in f]
        except OSError:
            return []

    def wait_call(self, start, what, count=1):
        def probe():
            found = [c for c in self.calls() if c.startswith(start)]
            return found if len(found) >= count else None
        return self.s.wait_for(probe, timeout=15, what=what)[-1]

    def wait_rect(self, rect, what):
        self.s.wait_for(lambda: self.s.window_rect(self.hwnd) == rect, timeout=30, what=what)

    def end_session(self):
        # A window that covers the screen may not take keys yet on a busy machine: Esc until it waits.
        for attempt in range(6):
            self.s.key("Escape")
            try:
                self.s.wait_for(lambda: self.s.window_rect(self.hwnd) == (0, 0, 0, 0), timeout=5,
                                what="the instance waiting")
                return
            except AssertionError:
                if attempt == 5:
                    raise

    def tray(self):
        return self.s.wait_window(cls=TRAY_CLASS, timeout=15)

    def icon_centre(self):
        """The first slot of the tray's client area (the frame is as wide on three sides)."""
        tray = self.tray()
        l, t, r, b = tray.rect
        client_w, client_h = self.s.wintool("window-rect", hex(tray.hwnd))[1].split("\t")[1].split()
        border = (r - l - int(client_w)) // 2
        return l + border + 10, b - border - int(client_h) + 10

    def wait_icon_shown(self):
        x, y = self.icon_centre()
        self.s.wait_for(lambda: any(colour_close(self.s.pixel(x + dx, y + dy), ICON_BLUE, 40)
                                    for dx in (-3, 0, 3) for dy in (-3, 0, 3)),
                        timeout=15, what="the icon's blue in the notification area")

    def click_icon(self, button=1):
        move(self.s, *self.icon_centre())
        self.s.click(button=button)

    def open_menu(self):
        """A right click on the icon: the menu opens at the pointer. Returns its window and the
        hook's line of its rows."""
        count = sum(c.startswith("menu ") for c in self.calls())
        self.click_icon(button=3)
        menu = self.s.wait_window(cls=MENU_CLASS, timeout=15)
        return menu, self.wait_call("menu ", "the menu's rows", count=count + 1)

    def choose(self, text):
        """Chooses a row of the open menu with the arrow keys and Enter; the menu closes."""
        self.s.key(*["Down"] * (CHOICES.index(text) + 1), "Return")
        self.s.wait_window_gone(cls=MENU_CLASS, timeout=15)


def test_icon_shows_and_its_left_click_starts_a_session(session, capturo):
    cap = Resident(session, capturo)
    assert cap.wait_call("add ", "the icon added") == f"add result=1 tip={TIP} icon=1", cap.calls()
    cap.end_session()
    cap.wait_icon_shown()
    tray = cap.tray()
    keep(session, tray.rect, "tray-icon")
    cap.click_icon()
    cap.wait_rect((0, 0, session.width, session.height), "a session from the icon's click")
    # During a session the icon's click is ignored (the shell's message, posted: the session
    # covers the notification area): no second window, the session stays.
    session.post(cap.hwnd, TRAY_MESSAGE, 1, WM_LBUTTONUP)
    session.key("Escape")
    cap.wait_rect((0, 0, 0, 0), "waiting again")
    assert len(session.find_windows(cls=CAPTURE_CLASS)) == 1
    assert cap.app.running


def test_menu_quit_saves_the_settings_and_removes_the_icon(session, capturo):
    ini = os.path.join(os.path.dirname(capturo), "main.ini")
    cap = Resident(session, capturo)
    cap.end_session()
    cap.wait_icon_shown()
    assert not os.path.exists(ini)
    menu, rows = cap.open_menu()
    assert rows == MENU.format(""), cap.calls()
    keep(session, (0, 0, max(menu.rect[2], 200) + 4, menu.rect[3] + 4), "tray-menu")
    cap.choose("退出")
    assert session.wait_exit(cap.app, timeout=15) == 0
    settings = configparser.ConfigParser()
    settings.read(ini, encoding="utf-8")
    assert settings.has_section("Info")
    assert [c.split()[0] for c in cap.calls()] == ["add", "menu", "delete"], cap.calls()
    assert cap.calls()[-1] == "delete result=1"
    session.wait_window_gone(cls=TRAY_CLASS, timeout=15)


def test_start_with_windows_writes_and_removes_the_run_value(session, capturo):
    assert run_value(session) is None
    cap = Resident(session, capturo)
    cap.end_session()
    cap.wait_icon_shown()
    menu, rows = cap.open_menu()
    assert rows == MENU.format(""), cap.calls()
    unchecked = session.wait_stable(box=menu.rect, timeout=15).crop(menu.rect)
    cap.choose("开机时启动")
    expected = f'"{paths.windows_path(capturo)}" -autorun'
    session.wait_for(lambda: run_value(session) == expected, timeout=15, what="the Run value written")

    menu, rows = cap.open_menu()
    assert rows == MENU.format("[x]"), cap.calls()
    keep(session, (0, 0, max(menu.rect[2], 200) + 4, menu.rect[3] + 4), "tray-menu-checked")
    # The check mark is what differs on screen.
    assert session.wait_stable(box=menu.rect, timeout=15).crop(menu.rect).tobytes() != unchecked.tobytes()
    cap.choose("开机时启动")
    session.wait_for(lambda: run_value(session) is None, timeout=15, what="the Run value removed")
    assert cap.app.running


def test_the_icon_comes_back_when_the_taskbar_is_made_anew(session, capturo):
    cap = Resident(session, capturo)
    cap.wait_call("add ", "the icon added")
    session.post(cap.hwnd, "TaskbarCreated", 0, 0)
    # Wine's tray still holds the icon, so it may refuse the second add; what counts is the try.
    cap.wait_call("add ", "the icon added again", count=2)
    cap.end_session()
    cap.wait_icon_shown()


def test_a_taken_hot_key_is_told_in_a_balloon_and_the_instance_ends_after_its_session(session, capturo):
    holder = session.launch(session.require("capture_target.exe"), ["--hotkey"])
    session.wait_for(lambda: "held" in holder.output(), what="Ctrl+Alt+A held")
    cap = Resident(session, capturo)
    balloon = cap.wait_call("modify ", "the balloon requested")
    assert balloon.startswith("modify result=1 title=Ctrl+Alt+A 已被其他程序占用 info="), cap.calls()
    assert "退出" in balloon
    assert sum(c.startswith("modify ") for c in cap.calls()) == 1
    session.key("Escape")
    assert session.wait_exit(cap.app, timeout=15) == 0
    assert cap.calls()[-1] == "delete result=1", cap.calls()


def test_a_one_shot_instance_has_no_icon(session, capturo):
    log = os.path.join(session.dir, "tray.log")
    app = session.launch(capturo, [], env={"CAPTURO_TRAY_LOG": paths.windows_path(log)})
    window = session.wait_window(cls=CAPTURE_CLASS, timeout=60)
    session.wait_for(lambda: session.window_rect(window.hwnd) == (0, 0, session.width, session.height),
                     timeout=30, what="the session")
    session.key("Escape")
    assert session.wait_exit(app, timeout=15) == 0
    assert not os.path.exists(log)
    assert not session.find_windows(cls=TRAY_CLASS)
