#!/usr/bin/python3
"""Takes the screenshots of Wine's own programs that bench/ocr/apps crops its pictures from:
Notepad showing Chinese and English lines in the CJK face at 10 pt, its File, Edit and Search menus,
regedit with its Edit menu, and winecfg's pages, and crops the corpus pictures from them into this folder.
Usage: capture.py SCREENSHOT_DIR"""
import os
import subprocess
import sys
import time

from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import Session
from harness.session import WINE

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)
TEXT = ("会议纪要 Meeting notes\r\n参会人员：张伟、李娜、王强\r\n时间：2026年12月13日 14:30\r\n"
        "地点：三楼会议室 Room 301\r\n下一步：更新 release notes 并发送邮件\r\n")

def reg(s, *args):
    subprocess.run([WINE, "reg", *args], env=s._env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=240)

with Session("apps", screen="1280x800x24") as s:
    reg(s, "add", r"HKCU\Software\Microsoft\Notepad", "/v", "lfFaceName", "/t", "REG_SZ", "/d", "微软雅黑", "/f")
    reg(s, "add", r"HKCU\Software\Microsoft\Notepad", "/v", "iPointSize", "/t", "REG_DWORD", "/d", "100", "/f")
    path = os.path.join(s.dir, "notes.txt")
    with open(path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + TEXT.encode("utf-8"))
    p = subprocess.Popen([WINE, "notepad.exe", "Z:" + path.replace("/", "\\")], env=s._env)
    w = s.wait_window(cls="Notepad", timeout=240)
    time.sleep(3)
    s.screenshot().save(os.path.join(OUT, "notepad-full.png"))
    # its File menu
    l, t, r, b = w.rect
    s.click(l + 25, t + 40)
    time.sleep(1.5)
    s.screenshot().save(os.path.join(OUT, "notepad-menu.png"))
    s.key("Escape"); s.key("Escape")
    # its Edit and Search menus
    for name, x in (("edit", 82), ("search", 133)):
        time.sleep(0.5)
        s.click(l + x, t + 40)
        time.sleep(1.5)
        s.screenshot().save(os.path.join(OUT, "notepad-%s.png" % name))
        s.key("Escape"); s.key("Escape")
    p.kill()
    p = subprocess.Popen([WINE, "regedit.exe"], env=s._env)
    w = s.wait_window(cls="RegEdit_RegEdit", timeout=240)
    time.sleep(2)
    s.key("Down", "Right", "Down", "Right")
    time.sleep(1.5)
    s.screenshot().save(os.path.join(OUT, "regedit.png"))
    # its Edit menu
    l, t, r, b = w.rect
    s.click(l + 90, t + 40)
    time.sleep(1.5)
    s.screenshot().save(os.path.join(OUT, "regedit-edit.png"))
    s.key("Escape"); s.key("Escape")
    p.kill()
    p = subprocess.Popen([WINE, "winecfg.exe"], env=s._env)
    time.sleep(6)
    time.sleep(3)
    s.screenshot().save(os.path.join(OUT, "winecfg-1.png"))
    for i, x in ((2, 153), (3, 375), (4, 98), (5, 268)):
        s.click(x, 40)
        time.sleep(2.5)
        s.screenshot().save(os.path.join(OUT, "winecfg-%d.png" % i))
    p.kill()

# corpus picture: (screenshot, box)
CROPS = {
    "notepad.png": ("notepad-full.png", (4, 22, 740, 122)),
    "notepad-menu.png": ("notepad-menu.png", (5, 43, 157, 210)),
    "regedit-menu.png": ("regedit.png", (5, 22, 300, 42)),
    "regedit-tree.png": ("regedit.png", (5, 91, 232, 459)),
    "winecfg-applications.png": ("winecfg-1.png", (11, 55, 472, 420)),
    "winecfg-about.png": ("winecfg-3.png", (195, 105, 470, 225)),
    "winecfg-display.png": ("winecfg-2.png", (30, 60, 455, 200)),
    "notepad-edit.png": ("notepad-edit.png", (58, 42, 224, 236)),
    "notepad-search.png": ("notepad-search.png", (109, 42, 261, 118)),
    "regedit-edit.png": ("regedit-edit.png", (70, 42, 222, 180)),
    "winecfg-drives.png": ("winecfg-5.png", (29, 58, 456, 432)),
}
for name, (shot, box) in CROPS.items():
    Image.open(os.path.join(OUT, shot)).convert("RGB").crop(box).save(os.path.join(os.path.dirname(__file__), name))
