#!/usr/bin/env python3
"""The decomposition's web page in a real browser (Debian's chromium, headless).

For each pair: zenphal-cli decompose --json --html; the page opened with
"#test" hovers every region's centroid and selects every region with the
keyboard, and writes what it showed into the DOM, which chromium dumps. The
page must show no script error and load nothing; at each centroid the region
found and the numbers shown must be the JSON's; the rows shown for a region
must be the JSON's; the toggles must colour as the desktop's scales do. A
screenshot of the page must show each region's colour at its centroid.

Usage: page_in_browser.py ZENPHAL_CLI [OUT_DIR]. Exits 77 (skipped) when
chromium is not installed."""
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

INFERNAL = "/usr/share/doc/infernal/examples/testsuite"
PAIRS = {
    "trna": (f"{INFERNAL}/trna-2.sto#1", f"{INFERNAL}/trna-2.sto#4"),
    "plant-srp": (f"{INFERNAL}/Plant_SRP.sto#1", f"{INFERNAL}/Plant_SRP.sto#2"),
}
WINDOW = "1400,1100"
CIVIDIS = [(0, 34, 78), (0, 46, 106), (26, 56, 111), (50, 67, 109), (67, 78, 108), (83, 90, 109),
           (97, 101, 111), (111, 112, 115), (125, 124, 120), (140, 136, 120), (155, 148, 118), (171, 160, 114),
           (188, 174, 108), (205, 187, 99), (222, 201, 88), (240, 216, 70), (254, 232, 56)]
PALETTE = [(242, 207, 127), (170, 217, 244), (127, 206, 185), (247, 241, 160), (127, 184, 216), (234, 174, 127),
           (229, 188, 211)]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def browser(binary, *args):
    command = [binary, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--mute-audio",
               "--no-first-run", "--disable-extensions", "--disable-background-networking",
               f"--window-size={WINDOW}", "--force-device-scale-factor=1", *args]
    return subprocess.run(command, capture_output=True, text=True, timeout=180)


def cividis(t):
    t = min(1.0, max(0.0, t)) * (len(CIVIDIS) - 1)
    i = min(int(t), len(CIVIDIS) - 2)
    f = t - i
    return tuple(int(CIVIDIS[i][k] + f * (CIVIDIS[i + 1][k] - CIVIDIS[i][k]) + 0.5) for k in range(3))


def counts_text(c):
    return (f"match {c['match']}, mismatch {c['mismatch']}, indel {c['indel']}, gap {c['gap']}; "
            f"pair match {c['pair_match']}, pair mismatch {c['pair_mismatch']}, pair indel {c['pair_indel']}")


def rgb(text):
    if text.startswith("#"):
        return tuple(int(text[k:k + 2], 16) for k in (1, 3, 5))
    return tuple(int(v) for v in re.findall(r"\d+", text))


def check_pair(binary, cli, name, first, second, out):
    page, document_file = os.path.join(out, f"{name}.html"), os.path.join(out, f"{name}.json")
    run = subprocess.run([cli, "decompose", "-q", first, second, "--json", document_file, "--html", page],
                         capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        failures.append(f"{name}: zenphal-cli failed: {run.stderr}")
        return
    with open(document_file, encoding="utf-8") as f:
        document = json.load(f)
    polygons = document["polygons"]
    started = time.monotonic()
    dumped = browser(binary, "--virtual-time-budget=10000", "--dump-dom", f"file://{page}#test")
    seconds = time.monotonic() - started
    dom = dumped.stdout
    errors = re.search(r'<pre id="errors"[^>]*>(.*?)</pre>', dom, re.S)
    check(errors is not None and errors.group(1) == "", f"{name}: script errors: {errors and errors.group(1)}")
    found = re.search(r'<pre id="test-results"[^>]*>(.*?)</pre>', dom, re.S)
    if not found or not found.group(1):
        failures.append(f"{name}: the page wrote no test results; chromium said: {dumped.stderr[-2000:]}")
        return
    results = json.loads(html.unescape(found.group(1)))
    check(results["resources"] == [], f"{name}: the page loaded {results['resources']}")
    check(results["listed"] == len(polygons), f"{name}: {results['listed']} alignments listed")
    shown = results["regions"]
    check(len(shown) == len(polygons), f"{name}: {len(shown)} regions tested of {len(polygons)}")
    hovered = 0
    for p, r in zip(polygons, shown):
        number = p["number"]
        check(r["top"] == p["top"].replace("_", "-") and r["bottom"] == p["bottom"].replace("_", "-"),
              f"{name}: region {number}: the rows shown are not the JSON's")
        check(r["selected"], f"{name}: region {number}: Enter did not select it")
        if len(p["vertices"]) < 3:
            continue
        hovered += 1
        # Regions that score alike share one cell: either may be on top.
        allowed = {number, *p.get("alike", [])}
        check(r["hit"] in allowed, f"{name}: region {number}: the centroid is in region {r['hit']}")
        check(r["tipNumber"] == r["hit"], f"{name}: region {number}: the tip names {r['tipNumber']}")
        if r["hit"] is not None:
            check(r["tipCounts"] == counts_text(polygons[r["hit"] - 1]["counts"]),
                  f"{name}: region {number}: the tip shows {r['tipCounts']}")
        check(r["fill"] is not None and rgb(r["fill"]) in PALETTE, f"{name}: region {number}: fill {r['fill']}")
    for i, p in enumerate(polygons):
        if len(p["vertices"]) < 3:
            continue
        plain = results["plainFills"][i]
        check(plain is not None and rgb(plain) == (255, 255, 255), f"{name}: region {p['number']}: uncoloured {plain}")
        if "agreement" in p:
            value = p["agreement"]["value"]
            want = (217, 217, 217) if value is None else cividis(value)
            got = results["agreementFills"][i]
            check(got is not None and rgb(got) == want, f"{name}: region {p['number']}: by agreement {got}, not {want}")
    check_screenshot(binary, name, page, out, polygons, shown)
    size = os.path.getsize(page)
    print(f"{name}: {len(polygons)} regions, {hovered} hovered at their centroids; page {size} bytes; "
          f"script done {results['scriptMs']:.0f} ms after navigation; chromium run {seconds:.1f} s")


def check_screenshot(binary, name, page, out, polygons, shown):
    try:
        from PIL import Image
    except ImportError:
        print(f"{name}: no Pillow, the screenshot is not compared")
        return
    shot = os.path.join(out, f"{name}.png")
    browser(binary, f"--screenshot={shot}", f"file://{page}")
    if not os.path.exists(shot):
        failures.append(f"{name}: chromium wrote no screenshot")
        return
    image = Image.open(shot).convert("RGB")
    for p, r in zip(polygons, shown):
        if len(p["vertices"]) < 3 or r["hit"] is None:
            continue
        want = rgb(r["fill"])
        x, y = int(r["client"][0]), int(r["client"][1])
        # The region's number may sit on its centroid: any pixel close by.
        near = [image.getpixel((x + dx, y + dy)) for dx in range(-6, 7) for dy in range(-6, 7)
                if 0 <= x + dx < image.width and 0 <= y + dy < image.height]
        check(any(max(abs(a - b) for a, b in zip(px, want)) <= 2 for px in near),
              f"{name}: region {p['number']}: the screenshot at ({x}, {y}) is not {want}")


def check_summary_page(binary, cli, out):
    """batch --html: the summary's page sorts by a column and links each pair's page, which loads cleanly."""
    folder = os.path.join(out, "batch")
    shutil.rmtree(folder, ignore_errors=True)
    run = subprocess.run([cli, "batch", "--all-pairs", f"{INFERNAL}/trna-2.sto", "--members", "1,2,4", "--out", folder,
                          "--html", "-q"], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        failures.append(f"batch --html failed: {run.stderr}")
        return
    with open(os.path.join(folder, "summary.tsv"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = lines[0].split("\t")
    rows = [line.split("\t") for line in lines[1:]]
    polygons = header.index("polygons")
    want = [r[0] for r in sorted(rows, key=lambda r: int(r[polygons]))]
    dom = browser(binary, "--virtual-time-budget=5000", "--dump-dom", f"file://{folder}/summary.html#sort-polygons").stdout
    links = [html.unescape(a) for a in re.findall(r'<tr><td><a href="([^"]*)"', dom)]
    check([link[:-len(".html")] for link in links] == want, f"batch: sorted by polygons {links}, not {want}")
    for link in links:
        page = os.path.join(folder, link)
        check(os.path.isfile(page), f"batch: {link} links no file")
        pair = browser(binary, "--virtual-time-budget=5000", "--dump-dom", f"file://{page}").stdout
        errors = re.search(r'<pre id="errors"[^>]*>(.*?)</pre>', pair, re.S)
        check(errors is not None and errors.group(1) == "" and '<span id="loaded" hidden="">ready' in pair,
              f"batch: {link} did not load cleanly")
    print(f"batch: the summary's page sorts by polygons and links {len(links)} pages")


def main():
    cli = sys.argv[1]
    binary = chromium()
    if binary is None:
        print("chromium is not installed: skipped")
        return 77
    out = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="zenphal-page-")
    os.makedirs(out, exist_ok=True)
    for name, (first, second) in PAIRS.items():
        check_pair(binary, cli, name, first, second, os.path.abspath(out))
    check_summary_page(binary, cli, os.path.abspath(out))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
