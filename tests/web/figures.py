#!/usr/bin/env python3
"""Measures the page for the README: time to the first frame on loopback and over a throttled
link, frames per second at 1280x720, the heap, the bot's unpaced frames per second, and
whether a replay recorded by the native game plays back the same in the page.

    tests/web/figures.py PAGE_DIR                  the page's figures
    tests/web/figures.py PAGE_DIR NATIVE_GAME      the replay and the headless bot, native against the page
    tests/web/figures.py PAGE_DIR SAVE.sqlite      level 30 from a save whose next level it is"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web", "serve.py")


PROFILES = []  # the browsers' profile folders, removed at the end


def session(url, throttle=None):
    PROFILES.append(tempfile.mkdtemp(prefix="sylvark-figures-"))
    b = Browser(PROFILES[-1]).start()
    b.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
    if throttle:
        b.call("Network.enable")
        b.call("Network.setCacheDisabled", cacheDisabled=True)
        b.call("Network.emulateNetworkConditions", offline=False, latency=throttle[1],
               downloadThroughput=throttle[0] / 8, uploadThroughput=throttle[0] / 8)
    b.goto(url)
    return b


def rate(b, seconds=10):
    f0, t0 = b.eval("Module.frames"), time.monotonic()
    time.sleep(seconds)
    return (b.eval("Module.frames") - f0) / (time.monotonic() - t0)


DATA_DIR = "/home/web_user/.local/share/sylvark"
HERE = os.path.dirname(os.path.abspath(__file__))


def status_lines(lines):
    """The headless status lines without their wall-clock rate."""
    return [re.sub(r" \| [0-9.]+ fps", "", line) for line in lines if line.startswith("frame ")]


def replay(base, native, frames=12000, seed=7):
    """Records the native bot, replays the recording natively and in the page (both headless),
    and compares their status lines (every ten seconds of game time)."""
    work = tempfile.mkdtemp(prefix="sylvark-replay-")
    env = dict(os.environ, SYLVARK_CONTENT=os.path.join(HERE, "..", "..", "content"))
    rec = os.path.join(work, "rec.replay")
    subprocess.run([native, "--headless", "--fast", "--autoplay", "--seed", str(seed), "--record", rec, "--frames",
                    str(frames), "--data-dir", os.path.join(work, "d0")], check=True, env=env, stdout=subprocess.DEVNULL)
    out = subprocess.run([native, "--headless", "--fast", "--seed", str(seed), "--replay", rec, "--data-dir",
                          os.path.join(work, "d1")], check=True, env=env, capture_output=True, text=True).stdout
    want = status_lines(out.splitlines())
    PROFILES.append(tempfile.mkdtemp(prefix="sylvark-figures-"))
    b = Browser(PROFILES[-1]).start()
    try:
        # The recording goes into the page's saved folder (IndexedDB), then the page replays it.
        b.goto(base + "&headless&frames=1")
        b.wait_for("typeof FS != 'undefined' && Module.sylvarkStore && document.getElementById('status')"
                   ".textContent.indexOf('ended') >= 0", 60, "the first page")
        b.eval(f"(function(){{FS.writeFile('{DATA_DIR}/rec.replay', {json.dumps(open(rec).read())});"
               f"['prefs.sqlite', 'prefs.sqlite-wal', 'prefs.sqlite-shm'].forEach(function(f){{"
               f"try{{FS.unlink('{DATA_DIR}/' + f);}}catch(e){{}}}});"
               f"return new Promise(function(done){{FS.syncfs(false, done);}});}})()")
        b.console.clear()
        b.goto(base.replace(f"seed={seed}", f"seed={seed}") + f"&headless&fast&replay={DATA_DIR}/rec.replay")
        b.wait_for("document.getElementById('status').textContent.indexOf('ended') >= 0", 900, "the replay's end")
        got = status_lines(b.console)
    finally:
        b.close()
        shutil.rmtree(work, ignore_errors=True)
    for w, g in zip(want, got):
        if w != g:
            return f"diverges by {w.split(' |')[0]}:\n  native  {w}\n  browser {g}"
    if len(want) != len(got):
        return f"{len(want)} native status lines, {len(got)} in the browser"
    return f"identical: {len(want)} status lines over {frames} frames"


def headless_bot(base, native, frames=36000, seed=7):
    """The bot headless and unpaced, natively and in the page: frames a second over the run (the
    status line's figure when it reaches FRAMES)."""
    env = dict(os.environ, SYLVARK_CONTENT=os.path.join(HERE, "..", "..", "content"))
    work = tempfile.mkdtemp(prefix="sylvark-bot-")
    t0 = time.monotonic()
    subprocess.run([native, "--headless", "--fast", "--autoplay", "--seed", str(seed), "--frames", str(frames),
                    "--data-dir", work], check=True, env=env, stdout=subprocess.DEVNULL)
    native_fps = frames / (time.monotonic() - t0)
    shutil.rmtree(work, ignore_errors=True)
    b = session(base + f"&headless&fast&autoplay&frames={frames}")
    try:
        b.wait_for("Module.frames >= 1", 60)
        t0 = time.monotonic()
        b.wait_for("document.getElementById('status').textContent.indexOf('ended') >= 0", 1800, "the bot's end")
        page_fps = frames / (time.monotonic() - t0)
    finally:
        b.close()
    return f"{page_fps:.0f} frames a second in the page, {native_fps:.0f} native: {page_fps / native_fps:.2f}x"


def level30(base, save, seconds=600):
    """The bot, unpaced, from a save whose next level is 30 (SAVE: a prefs.sqlite): the lowest
    and the median frames a second over one-second windows while it plays level 30. The game
    log says when the level began and ended; a pause (the page hidden) writes it out."""
    import datetime
    import sqlite3
    import urllib.parse
    db = sqlite3.connect(save)
    prefs = [(k, v) for k, v in db.execute("SELECT key, COALESCE(int_value, text_value) FROM prefs") if v != ""]
    db.close()
    # Frames of a fixed 1/60 s: the bot reaches the level in the frames it takes natively.
    url = base + "&autoplay&fast&fps=60" + "".join("&set-pref=" + urllib.parse.quote(f"{k}={v}") for k, v in prefs)
    b = session(url)
    samples, heap = [], 0
    try:
        b.wait_for("Module.frames >= 1", 60)
        end = time.monotonic() + seconds
        f0, t0 = b.eval("Module.frames"), time.monotonic()
        while time.monotonic() < end:
            time.sleep(1)
            f1, t1 = b.eval("Module.frames"), time.monotonic()
            samples.append((datetime.datetime.now(), (f1 - f0) / (t1 - t0)))
            heap = max(heap, b.eval("HEAP8.length"))
            f0, t0 = f1, t1
        b.eval("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange'))")
        text = b.eval(f"FS.readFile('{DATA_DIR}/sylvark.log', {{encoding: 'utf8'}})")
    finally:
        b.close()
    stamp = r"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) \[info\] "
    began = re.search(stamp + r"autoplay: level 30 try", text)
    ended = re.search(stamp + r"(autoplay: level 30 (won|lost).*)", text)
    if not began:
        return "level 30 was not entered"
    t_begin = datetime.datetime.strptime(began.group(1), "%Y-%m-%d %H:%M:%S.%f")
    t_end = datetime.datetime.strptime(ended.group(1), "%Y-%m-%d %H:%M:%S.%f") if ended else samples[-1][0]
    rates = sorted(r for t, r in samples if t_begin < t <= t_end)
    if not rates:
        return "no sample inside level 30"
    return (f"lowest {rates[0]:.1f}, median {rates[len(rates) // 2]:.1f} frames a second over {len(rates)} s; "
            f"heap {heap / 2**20:.0f} MiB; " + (ended.group(2) if ended else "the level had not ended"))


def median_ms(url, runs, throttle=None):
    times = []
    for _ in range(runs):
        b = session(url, throttle)
        b.wait_for("Module.frames >= 1", 120)
        times.append(b.eval("Module.firstFrameAt"))
        b.close()
    times.sort()
    return f"median {times[len(times) // 2]:.0f} ms of {runs} ({times[0]:.0f} to {times[-1]:.0f})"


def figures(base):
    print(f"first frame, loopback: {median_ms(base, 5)}")
    print(f"first frame, 10 Mbit/s and 80 ms: {median_ms(base, 5, throttle=(10e6, 80))}")
    b = session(base)
    b.wait_for("Module.frames >= 60", 60)
    print(f"title screen at 1280x720: {rate(b):.1f} fps")
    print(f"heap: {b.eval('HEAP8.length') / 2**20:.0f} MiB")
    b.close()
    b = session(base + "&autoplay")
    b.wait_for("Module.frames >= 60", 60)
    print(f"the bot playing at 1280x720: {rate(b):.1f} fps")
    b.close()
    b = session(base + "&autoplay&fast")
    b.wait_for("Module.frames >= 60", 60)
    print(f"the bot unpaced: {rate(b, 20):.1f} frames per second")
    print(f"heap after the bot's 20 s: {b.eval('HEAP8.length') / 2**20:.0f} MiB")
    b.close()


def main():
    server = subprocess.Popen([sys.executable, SERVE, sys.argv[1], "0"], stdout=subprocess.PIPE, text=True)
    base = server.stdout.readline().strip().split()[-1] + "?seed=7"
    try:
        if len(sys.argv) < 3:
            figures(base)
        elif sys.argv[2].endswith(".sqlite"):
            print("level 30:", level30(base, sys.argv[2]))
        else:
            print("replay:", replay(base, sys.argv[2]))
            print("the bot headless:", headless_bot(base, sys.argv[2]))
    finally:
        server.kill()
        for p in PROFILES:
            shutil.rmtree(p, ignore_errors=True)


if __name__ == "__main__":
    main()
