#!/usr/bin/python3
"""Recognition benchmark: character error rate overall, per language and per category; the first
recognition (models loaded) and the warm median time per picture; two dense full screens (1920 x 1080
and 3840 x 2160) with their time and the working set the engine adds, and the working set and private
bytes after the engine released its models; the share of CPU time the host (a shared virtual machine)
took for others meanwhile, which slows every figure of time. Beside it, when --reference names one,
another engine's command on the same pictures ("{}" stands for the picture; it prints word rows as
tab-separated values: level, page, block, paragraph, line, word, left, top, width, height,
confidence, text), such as the engine textsight used before.

CER is measured twice: with both texts' lines put into rows the same way (what was read), and with
textsight's own line order against the order the lines were drawn in (what was read, in what order).

A second corpus, bench/ocr/apps, holds screenshots of real programs (Wine's Notepad with Chinese and
English lines in a CJK face, its menu, regedit, winecfg) with their text typed by hand, row by row;
its CER compares textsight's rows with those rows (--no-apps leaves it out).

Usage: run_bench.py [--build DIR] [--corpus DIR] [--count N] [--only N] [--no-screens] [--no-apps]
                    [--reference COMMAND] [--details FILE]
Run it after `eval "$(tools/clone-prefix.sh build/jobs/NAME)"` so that Wine uses a private prefix.
"""
import argparse
import shlex
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APPS = os.path.join(ROOT, "bench", "ocr", "apps")
TARGETS = {"CER all": 3.0, "CER per language": 4.0, "CER apps": 2.0, "warm median s": 0.25, "first s": 1.0, "1080p s": 4.0,
           "4K s": 10.0, "1080p peak MB": 400, "4K peak MB": 700, "released MB": 30}


def row_groups(lines):
    """Lines grouped in rows top to bottom, each row left to right."""
    lines = sorted(lines, key=lambda l: l["box"][1] + l["box"][3])
    out, i = [], 0
    while i < len(lines):
        bottom = lines[i]["box"][3]
        j = i + 1
        while j < len(lines) and lines[j]["box"][1] + lines[j]["box"][3] < 2 * bottom:
            j += 1
        out.append(sorted(lines[i:j], key=lambda l: l["box"][0]))
        i = j
    return out


def rows(lines):
    """Rows top to bottom, each row left to right."""
    return [line for row in row_groups(lines) for line in row]


def page_text(lines, keep_order=False):
    return "\n".join(" ".join(l["text"].split()) for l in (lines if keep_order else rows(lines)))


def edit_distance(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i]
        for j, cb in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
        prev = cur
    return prev[-1]


def win(path):
    return "Z:" + path.replace("/", "\\")


def cpu_ticks():
    """(all, stolen) CPU ticks of the machine so far; stolen is time the host gave to others."""
    try:
        with open("/proc/stat") as f:
            values = [int(v) for v in f.readline().split()[1:]]
        return sum(values[:8]), values[7] if len(values) > 7 else 0
    except OSError:
        return 0, 0


def ocrbench(build, paths, env=None, wait=None):
    """Runs ocrbench.exe in one process; returns the pictures' results and the memory lines."""
    exe = os.path.join(build, "ocrbench.exe")
    with tempfile.TemporaryDirectory() as tmp:
        listing, out = os.path.join(tmp, "list.txt"), os.path.join(tmp, "out.txt")
        with open(listing, "w", encoding="utf-8") as f:
            for p in paths:
                f.write(win(p) + "\n")
        args = [os.path.join(ROOT, "tools", "wine-exec"), exe, win(listing), win(out)]
        if wait:
            args.append(str(wait))
        with open(os.path.join(tmp, "log.txt"), "w") as log:
            subprocess.run(args, stdout=log, stderr=log, timeout=60 * 30, env=dict(os.environ, **(env or {})))
        results = [{"lines": [], "ms": None} for _ in paths]
        memory, current = {}, None
        with open(out, encoding="utf-8") as f:
            for row in f.read().split("\n"):
                f = row.split("\t")
                if f[0] == "IMG":
                    current = results[int(f[1])]
                    current.update(ms=float(f[2]), result=int(f[3]), ws=int(f[4]), peak=int(f[5]), cpu=float(f[6]))
                elif f[0] == "BLK" and current is not None:
                    current["lines"].append({"box": [int(v) for v in f[1:5]], "text": f[6] if len(f) > 6 else ""})
                elif f[0] == "MEM":
                    memory[f[1]] = int(f[2])
                    memory[f[1] + " private"] = int(f[3])
    return results, memory


def reference_engine(command, path):
    start = time.perf_counter()
    run = subprocess.run([a.replace("{}", path) for a in shlex.split(command)], capture_output=True,
                         timeout=300)
    elapsed = (time.perf_counter() - start) * 1000
    groups = {}
    for row in run.stdout.decode("utf-8", "replace").splitlines()[1:]:
        f = row.split("\t")
        if len(f) != 12 or f[0] != "5" or not f[11].strip():
            continue
        key = (int(f[2]), int(f[3]), int(f[4]))
        l, t, w, h = (int(v) for v in f[6:10])
        g = groups.setdefault(key, {"words": [], "box": [l, t, l + w, t + h]})
        g["words"].append(f[11].strip())
        b = g["box"]
        g["box"] = [min(b[0], l), min(b[1], t), max(b[2], l + w), max(b[3], t + h)]
    return {"lines": [{"text": " ".join(g["words"]), "box": g["box"]} for g in groups.values()], "ms": elapsed}


def app_table(build, details):
    """CER on the real programs' screenshots: each picture as a BMP (what textsight reads), its rows
    against the rows typed by hand."""
    from PIL import Image
    with open(os.path.join(APPS, "truth.json"), encoding="utf-8") as f:
        truth = json.load(f)
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for item in truth:
            path = os.path.join(tmp, os.path.splitext(item["file"])[0] + ".bmp")
            Image.open(os.path.join(APPS, item["file"])).convert("RGB").save(path)
            paths.append(path)
        ours, _ = ocrbench(build, paths)
    sums = {}
    for item, result in zip(truth, ours):
        ref = "\n".join(" ".join(line.split()) for line in item["rows"])
        # How a row is cut into blocks is no misreading: a row's blocks are joined by a space.
        got = "\n".join(" ".join(" ".join(l["text"].split()) for l in row) for row in row_groups(result["lines"]))
        errors = edit_distance(ref, got)
        details.append({"file": item["file"], "truth": ref, "textsight": got, "errors": [errors]})
        for c in ("apps", "app " + item["program"]):
            s = sums.setdefault(c, [0, 0, 0, 0])
            s[0] += len(ref)
            s[1] += 1
            s[2] += errors
            s[3] += errors
    return sums


def categories(item):
    if item["layout"] == "screen":
        return ["screen %d" % item["height"]]
    size_group = "11-13 px" if item["size"] <= 13 else "14-16 px"
    return ["all", "language " + item["language"], "size " + size_group, "family " + item["family"],
            "theme " + item["theme"], "layout " + item["layout"]]


def cer_table(truth, ours, raw, details):
    sums = {}
    for i, item in enumerate(truth):
        ref, ref_ordered = page_text(item["lines"]), page_text(item["lines"], keep_order=True)
        d = [edit_distance(ref, page_text(ours[i]["lines"])),
             edit_distance(ref_ordered, page_text(ours[i]["lines"], keep_order=True))]
        if raw:
            d.append(edit_distance(ref, page_text(raw[i]["lines"])))
        details.append({"file": item["file"], "truth": ref, "textsight": page_text(ours[i]["lines"], True),
                        "reference": page_text(raw[i]["lines"]) if raw else None, "errors": d})
        for c in categories(item):
            s = sums.setdefault(c, [0, 0] + [0] * len(d))
            s[0] += len(ref)
            s[1] += 1
            for k, v in enumerate(d):
                s[2 + k] += v
    return sums


def print_table(sums, with_raw):
    head = "%-18s %5s %7s %10s %12s" % ("category", "pics", "chars", "textsight", "(its order)")
    print(head + (" %10s" % "reference" if with_raw else ""))
    for c in sorted(sums, key=lambda c: (c != "all", c)):
        s = sums[c]
        cells = ["%9.1f%%" % (100.0 * v / max(s[0], 1)) for v in s[2:]]
        print("%-18s %5d %7d %10s %12s" % (c, s[1], s[0], cells[0], cells[1]) + (" %10s" % (cells[2] if len(cells) > 2 else "-") if with_raw else ""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "x86_64", "textsight"))
    ap.add_argument("--corpus", default=os.path.join(ROOT, "build", "bench-ocr", "corpus"))
    ap.add_argument("--count", type=int, default=108)
    ap.add_argument("--only", type=int, default=0, help="use only the first N pictures")
    ap.add_argument("--no-screens", action="store_true")
    ap.add_argument("--no-apps", action="store_true")
    ap.add_argument("--reference", metavar="COMMAND")
    ap.add_argument("--details", default=None, help="write each picture's texts to this JSON file")
    args = ap.parse_args()
    corpus = os.path.abspath(args.corpus)
    if not os.path.exists(os.path.join(corpus, "screens.json")):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "ocrcorpus", "make_corpus.py"), corpus,
                        "--count", str(args.count), "--screens"], check=True)
    with open(os.path.join(corpus, "truth.json"), encoding="utf-8") as f:
        truth = json.load(f)
    if args.only:
        truth = truth[:args.only]
    paths = [os.path.join(corpus, t["file"]) for t in truth]
    with_raw = bool(args.reference)

    ticks_at_start = cpu_ticks()
    ours, memory = ocrbench(args.build, paths)
    raw = [reference_engine(args.reference, p) for p in paths] if with_raw else None
    details = []
    sums = cer_table(truth, ours, raw, details)

    figures = {}
    screens = []
    if not args.no_screens:
        with open(os.path.join(corpus, "screens.json"), encoding="utf-8") as f:
            screens = json.load(f)
        for item in screens:
            path = os.path.join(corpus, item["file"])
            # Twice in one process: first with the models loading, then warm; then released after 2 s.
            (first, warm), mem = ocrbench(args.build, [path, path], env={"TEXTSIGHT_IDLE": "2"}, wait=30)
            key = "1080p" if item["height"] == 1080 else "4K"
            figures[key + " first s"] = first["ms"] / 1000
            figures[key + " s"] = warm["ms"] / 1000
            figures[key + " cpu s"] = warm["cpu"] / 1000
            figures[key + " peak MB"] = (warm["peak"] - mem["before"]) / 2**20
            figures[key + " released MB"] = (mem.get("released", 0) - mem["before"]) / 2**20
            figures[key + " released private MB"] = (mem.get("released private", 0) - mem["before private"]) / 2**20
            s = cer_table([item], [warm], [reference_engine(args.reference, path)] if with_raw else None, details)
            for c, v in s.items():
                sums[c] = v
    if not args.no_apps:
        sums.update(app_table(args.build, details))
    if args.details:
        with open(args.details, "w", encoding="utf-8") as f:
            json.dump(details, f, ensure_ascii=False, indent=1)

    print_table(sums, with_raw)
    times = [o["ms"] for o in ours[1:] if o["ms"] is not None]
    figures["first s"] = ours[0]["ms"] / 1000
    figures["warm median s"] = statistics.median(times) / 1000 if times else 0
    figures["warm median cpu s"] = statistics.median(o["cpu"] for o in ours[1:]) / 1000 if times else 0
    figures["corpus peak MB"] = (max(o["peak"] for o in ours) - memory["before"]) / 2**20
    print()
    print("first recognition (models loaded): %.2f s" % figures["first s"])
    ticks = [b - a for a, b in zip(ticks_at_start, cpu_ticks())]
    print("machine load (1-minute average on %d cores): %.1f; CPU time the host took for others during "
          "the run: %.0f %%" % (os.cpu_count(), os.getloadavg()[0], 100.0 * ticks[1] / max(ticks[0], 1)))
    print("warm median per picture: %.3f s (CPU %.3f s)" % (figures["warm median s"], figures["warm median cpu s"]) +
          ("   (reference: %.3f s)" % (statistics.median(r["ms"] for r in raw) / 1000) if raw else ""))
    print("peak working set added over the corpus: %.0f MB" % figures["corpus peak MB"])
    for key in ("1080p", "4K"):
        if key + " s" in figures:
            print("%s screen: %.2f s warm (CPU %.2f s; %.2f s first), peak working set added %.0f MB, "
                  "after release %+.0f MB working set, %+.0f MB private bytes"
                  % (key, figures[key + " s"], figures[key + " cpu s"], figures[key + " first s"],
                     figures[key + " peak MB"], figures[key + " released MB"], figures[key + " released private MB"]))
    languages = [sums[c][2] / max(sums[c][0], 1) * 100 for c in sums if c.startswith("language ")]
    checks = [("CER all", sums["all"][2] / max(sums["all"][0], 1) * 100), ("CER per language", max(languages))]
    if "apps" in sums:
        checks.append(("CER apps", sums["apps"][2] / max(sums["apps"][0], 1) * 100))
    checks += [(k, figures[k]) for k in ("warm median s", "first s")]
    for key in ("1080p", "4K"):
        if key + " s" in figures:
            checks += [(key + " s", figures[key + " s"]), (key + " peak MB", figures[key + " peak MB"]),
                       ("released MB", abs(figures[key + " released private MB"]))]
    missed = ["%s %.2f > %.2f" % (k, v, TARGETS[k]) for k, v in checks if v > TARGETS[k]]
    print("targets: " + ("all met" if not missed else "MISSED: " + "; ".join(missed)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
