#!/usr/bin/env python3
"""The web build in headless Chromium, as a player uses it: the page loads and draws, looks like
the native game of the same seed, PLAY starts the game, walking into a tree chops logs, the
saved progress survives a reload and a SIGKILL of the browser after logs were paid into a site,
and a copy into IndexedDB that the browser refuses is reported.

    tests/web/page_test.py PAGE_DIR NATIVE_GAME

Prints one line per check and ends with "web: N passed, N failed"; exits non-zero on a failure."""
import base64
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

WIDTH, HEIGHT = 1280, 720
SEED = 7
STORE = "/home/web_user/.local/share/sylvark/prefs.sqlite"
HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, "..", "..", "scripts", "web", "serve.py")


def sites(progress):
    """Logs paid per site from the saved "site:paid:remaining;..." text."""
    out = {}
    for entry in filter(None, progress.split(";")):
        parts = entry.split(":")
        if len(parts) == 3 and parts[1].isdigit() and int(parts[1]) > 0:
            out[parts[0]] = int(parts[1])
    return out


class Scenario:
    def __init__(self, page_dir, native_game, work):
        self.page_dir, self.native_game, self.work = page_dir, native_game, work
        self.passed, self.failed = 0, 0
        self.server = subprocess.Popen([sys.executable, SERVE, page_dir, "0"], stdout=subprocess.PIPE, text=True)
        self.url = self.server.stdout.readline().strip().split()[-1] + f"?seed={SEED}"
        self.profile = os.path.join(work, "profile")
        self.browser = None

    def check(self, name, fn):
        try:
            detail = fn()
            print(f"PASS {name}" + (f": {detail}" if detail else ""), flush=True)
            self.passed += 1
            return True
        except Exception as e:  # a failed step says what it saw
            print(f"FAIL {name}: {e}", flush=True)
            self.failed += 1
            return False

    # --- the browser -------------------------------------------------------------------------
    def open(self):
        self.browser = Browser(self.profile, WIDTH, HEIGHT).start()
        self.browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                          mobile=False)
        self.browser.goto(self.url)

    def frames(self, at_least, timeout=60):
        return self.browser.wait_for(f"(Module.frames || 0) >= {at_least} && Module.frames", timeout,
                                     f"{at_least} frames")

    def store(self):
        """The saved values, read from the page's copy of the store file."""
        d = tempfile.mkdtemp(dir=self.work)
        for suffix in ("", "-wal"):
            data = self.browser.eval(
                "(function(){try{var a=FS.readFile('%s%s');}catch(e){return null;}var s='';"
                "for(var i=0;i<a.length;i+=8192)s+=String.fromCharCode.apply(null,a.subarray(i,i+8192));"
                "return btoa(s);})()" % (STORE, suffix))
            if data is not None:
                with open(os.path.join(d, "prefs.sqlite" + suffix), "wb") as f:
                    f.write(base64.b64decode(data))
        if not os.path.exists(os.path.join(d, "prefs.sqlite")):
            return {}
        db = sqlite3.connect(os.path.join(d, "prefs.sqlite"))
        try:
            return {k: (i if i is not None else t) for k, i, t in db.execute("SELECT key, int_value, text_value FROM prefs")}
        finally:
            db.close()

    def logs(self):
        return int(self.store().get("Sylvark_Tree", 0))

    def site_progress(self):
        return self.store().get("Sylvark_SiteProgress", "")

    def hold(self, keys, until, timeout):
        """Holds KEYS (letters) until UNTIL() is truthy; its value, or None after TIMEOUT seconds."""
        for k in keys:
            self.browser.call("Input.dispatchKeyEvent", type="keyDown", key=k.lower(), code="Key" + k,
                              windowsVirtualKeyCode=ord(k))
        try:
            end = time.monotonic() + timeout
            while time.monotonic() < end:
                value = until()
                if value:
                    return value
                time.sleep(0.25)
            return None
        finally:
            for k in keys:
                self.browser.call("Input.dispatchKeyEvent", type="keyUp", key=k.lower(), code="Key" + k,
                                  windowsVirtualKeyCode=ord(k))

    def chop_more(self):
        """Walks one way after another until a tree gives logs (those nearest may be felled)."""
        before = self.logs()
        return any(self.hold(k, lambda: self.logs() > before, 8) for k in ("A", "W", "D", "S"))

    # --- the steps ---------------------------------------------------------------------------
    def first_frame(self):
        self.open()
        self.frames(1)
        ms = self.browser.eval("Module.firstFrameAt")
        return f"first frame {ms:.0f} ms after navigation"

    def looks_native(self):
        native = os.path.join(self.work, "native.png")
        env = dict(os.environ, SYLVARK_CONTENT=os.path.join(HERE, "..", "..", "content"))
        subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", self.native_game,
                        "--seed", str(SEED), "--frames", "90", "--fps", "60", "--window", f"{WIDTH}x{HEIGHT}",
                        "--data-dir", os.path.join(self.work, "native-data"), "--screenshot", native],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        self.frames(90)
        web = self.browser.screenshot(os.path.join(self.work, "web.png"))
        # Loosely: the same picture at a tenth of the size (fonts, antialiasing and a few frames
        # of animation apart).
        a = Image.open(native).convert("RGB").resize((WIDTH // 10, HEIGHT // 10), Image.BILINEAR)
        b = Image.open(web).convert("RGB").resize((WIDTH // 10, HEIGHT // 10), Image.BILINEAR)
        diff = sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3
        if diff > 12:
            raise AssertionError(f"mean difference {diff:.1f}/255 from the native screenshot (see {web})")
        return f"mean difference {diff:.1f}/255"

    def play(self):
        # The PLAY button: the gold bar in the middle of the lower half of the title screen.
        shot = Image.open(self.browser.screenshot(os.path.join(self.work, "title.png"))).convert("RGB")
        xs, ys = [], []
        for y in range(HEIGHT // 2, HEIGHT * 3 // 4, 2):
            for x in range(WIDTH // 3, WIDTH * 2 // 3, 2):
                r, g, b = shot.getpixel((x, y))
                if r > 200 and 150 < g < 220 and b < 120:
                    xs.append(x)
                    ys.append(y)
        if len(xs) < 200:
            raise AssertionError("no PLAY button on the title screen")
        x, y = sum(xs) // len(xs), sum(ys) // len(ys)
        self.browser.click(x, y)
        gone = self.browser.wait_for("Module.frames", 5)
        time.sleep(0.5)
        after = Image.open(self.browser.screenshot(os.path.join(self.work, "played.png"))).convert("RGB")
        r, g, b = after.getpixel((x, y))
        if r > 200 and 150 < g < 220 and b < 120:
            raise AssertionError(f"the PLAY button at {x},{y} is still shown after the click")
        return f"clicked at {x},{y} (frame {gone})"

    def chop(self):
        # The on-screen joystick: a drag from the right of the hero to the left holds him walking
        # left, into the trees.
        before = self.logs()
        b = self.browser
        b.call("Input.dispatchMouseEvent", type="mousePressed", x=900, y=400, button="left", clickCount=1)
        try:
            for x in range(890, 779, -10):
                b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=400, button="left", buttons=1)
                time.sleep(0.02)
            end = time.monotonic() + 20
            while self.logs() <= before and time.monotonic() < end:
                time.sleep(0.25)
        finally:
            b.call("Input.dispatchMouseEvent", type="mouseReleased", x=780, y=400, button="left", clickCount=1)
        got = self.logs()
        if got <= before:
            raise AssertionError(f"logs stayed at {before} while the joystick walked the hero left into the trees")
        self.chopped = got
        return f"logs {before} -> {got}"

    def reload_keeps(self):
        # The copy into IndexedDB of the last commit runs in the background for some
        # milliseconds; a reload is a player's, not one in the same instant.
        self.browser.wait_for("!Module.sylvarkStore.busy", 10, "the copy into IndexedDB")
        self.browser.eval("window.beforeReload = true")
        self.browser.reload()
        self.browser.wait_for("!window.beforeReload && (Module.frames || 0) >= 1", 60, "the reloaded page")
        got = self.logs()
        if got < self.chopped:
            raise AssertionError(f"logs {got} after the reload, {self.chopped} before")
        return f"logs {got}"

    def hidden_pauses(self):
        # The page the player switched away from runs no frames and has its progress copied;
        # shown again, it goes on.
        b = self.browser
        copies = b.eval("Module.sylvarkStore.copies")
        b.eval("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange'))")
        time.sleep(0.3)
        paused_at = b.eval("Module.frames")
        time.sleep(1.5)
        still = b.eval("Module.frames")
        b.eval("Object.defineProperty(document, 'hidden', {value: false, configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange'))")
        if still != paused_at:
            raise AssertionError(f"frames went on from {paused_at} to {still} while the page was hidden")
        b.wait_for(f"Module.sylvarkStore.copies > {copies}", 10, "the copy made on hiding")
        self.frames(still + 10, 20)
        return f"paused at frame {paused_at}"

    def refused_copy_reported(self):
        # The browser refuses to store (its quota is full): the player is told that progress is
        # not being kept, the log says it as for a read-only store, and the next copy that goes
        # through says it is saved again.
        self.browser.eval("window.realPut = IDBObjectStore.prototype.put; IDBObjectStore.prototype.put = "
                          "function () { throw new DOMException('the quota is full', 'QuotaExceededError'); }")
        self.play()
        if not self.chop_more():
            raise AssertionError("no logs chopped to commit")
        notice = self.browser.wait_for("document.getElementById('notice').style.display == 'block' && "
                                       "document.getElementById('notice').textContent", 10, "the notice")
        log = self.browser.eval("FS.readFile('%s', {encoding: 'utf8'})" % STORE.replace("prefs.sqlite", "sylvark.log"))
        if "cannot be written (QuotaExceededError)" not in log or "this session will not be saved" not in log:
            raise AssertionError("the log does not report the refused copy")
        self.browser.eval("IDBObjectStore.prototype.put = window.realPut")
        if not self.chop_more():
            raise AssertionError("no logs chopped to commit")
        self.browser.wait_for("document.getElementById('notice').style.display == 'none'", 10, "the notice to go")
        return f"notice {notice!r}"

    def kill_keeps(self):
        # The game's bot, carrying a full load (set as support would), walks to the keep's site
        # and pays; once the page has copied that into IndexedDB, the browser is killed without
        # a chance to save anything.
        self.browser.eval("window.beforeReload = true")
        self.browser.goto(self.url + "&autoplay&fast&set-pref=Sylvark_Tree%3D300")
        self.browser.wait_for("!window.beforeReload && (Module.frames || 0) >= 1", 60, "the bot's page")
        paid = None
        end = time.monotonic() + 120
        while not paid and time.monotonic() < end:
            paid = sites(self.site_progress())
            time.sleep(0.5)
        if not paid:
            raise AssertionError(f"the bot paid no logs into a site (logs {self.logs()})")
        # The copy in flight may have begun before the payment; the one after it cannot have.
        copies = self.browser.eval("Module.sylvarkStore.copies")
        self.browser.wait_for(f"Module.sylvarkStore.copies >= {copies + 2}", 30, "a copy into IndexedDB")
        self.browser.kill()
        self.browser = None
        self.open()
        self.frames(1)
        after = sites(self.site_progress())
        lost = {site: n for site, n in paid.items() if after.get(site, 0) < n}
        if lost:
            raise AssertionError(f"site progress {after} after the SIGKILL, {paid} before")
        return f"paid {paid}, kept {after}"

    def run(self):
        try:
            if self.check("page loads and draws its first frame", self.first_frame):
                self.check("looks like the native game of the same seed", self.looks_native)
                if self.check("PLAY starts the game", self.play) and self.check("walking into a tree with the joystick chops logs", self.chop):
                    self.check("a reload keeps the progress", self.reload_keeps)
                    self.check("a copy the browser refuses is reported", self.refused_copy_reported)
                    # Last on this page: the game answers a pause with its pause panel.
                    self.check("a hidden page pauses and saves", self.hidden_pauses)
                    self.check("a SIGKILL of the browser keeps logs paid into a site", self.kill_keeps)
        finally:
            if self.browser:
                self.browser.close()
            self.server.kill()
        print(f"web: {self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 else 1


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="sylvark-web-test-")
    try:
        return Scenario(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), work).run()
    finally:
        if os.environ.get("SYLVARK_KEEP_TEST_FILES") != "1":
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
