#!/usr/bin/env python3
"""The web build in headless Chromium, as a player uses it: the page loads and draws, looks like
the native game of the same seed, follows a resize, asks for full screen, PLAY starts the game,
walking into a tree (mouse or touch) chops logs, the saved progress survives a reload and a
SIGKILL of the browser after logs were paid into a site, a copy into IndexedDB that the browser
refuses is reported, a hidden page pauses, a promotion server allowing the page's origin is
shown, and sound starts at the first click.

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
        # The promotion server of the native build beside the game.
        self.promo_server_exe = os.path.join(os.path.dirname(os.path.dirname(native_game)), "tools", "promo-server",
                                             "sylvark-promo-server")
        self.promo_servers = []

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

    def play_button(self, name, width=WIDTH, height=HEIGHT):
        """The PLAY button's middle on the title screen (the gold bar in the middle of its lower
        half), or None."""
        shot = Image.open(self.browser.screenshot(os.path.join(self.work, name))).convert("RGB")
        xs, ys = [], []
        for y in range(height // 2, height * 3 // 4, 2):
            for x in range(width // 3, width * 2 // 3, 2):
                r, g, b = shot.getpixel((x, y))
                if r > 200 and 150 < g < 220 and b < 120:
                    xs.append(x)
                    ys.append(y)
        if len(xs) < 200 * (width * height) / (WIDTH * HEIGHT):
            return None
        return sum(xs) // len(xs), sum(ys) // len(ys)

    def play(self):
        found = self.play_button("title.png")
        if not found:
            raise AssertionError("no PLAY button on the title screen")
        x, y = found
        self.browser.click(x, y)
        gone = self.browser.wait_for("Module.frames", 5)
        time.sleep(0.5)
        after = Image.open(self.browser.screenshot(os.path.join(self.work, "played.png"))).convert("RGB")
        r, g, b = after.getpixel((x, y))
        if r > 200 and 150 < g < 220 and b < 120:
            raise AssertionError(f"the PLAY button at {x},{y} is still shown after the click")
        return f"clicked at {x},{y} (frame {gone})"

    def resize_follows(self):
        # A smaller browser window: the canvas takes its size and the title screen is laid out
        # again inside it, PLAY in the middle; back to the first size afterwards.
        b = self.browser
        w, h = 960, 600
        try:
            b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1, mobile=False)
            b.wait_for(f"canvas.width == {w} && canvas.height == {h}", 10, f"a {w}x{h} canvas")
            start = b.eval("Module.frames")
            self.frames(start + 5, 20)
            found = self.play_button("resized.png", w, h)
            if not found or abs(found[0] - w // 2) > w // 20:
                raise AssertionError(f"PLAY at {found} in a {w}x{h} page (see resized.png)")
        finally:
            b.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=False)
        b.wait_for(f"canvas.width == {WIDTH} && canvas.height == {HEIGHT}", 10, "the canvas back at its size")
        self.frames(b.eval("Module.frames") + 5, 20)
        return f"PLAY at {found[0]},{found[1]} in {w}x{h}"

    def fullscreen_requested(self):
        # The page's button asks the browser for full screen on the canvas (the headless
        # browser may grant or refuse it: the request is what the page owes).
        b = self.browser
        b.eval("window.fullscreenAsked = 0; window.fullscreenAnswer = '';"
               "(function(){var ask = HTMLCanvasElement.prototype.requestFullscreen;"
               "HTMLCanvasElement.prototype.requestFullscreen = function(){ window.fullscreenAsked++;"
               "var p = ask.apply(this, arguments); p.then(function(){window.fullscreenAnswer='granted';},"
               "function(e){window.fullscreenAnswer='refused: ' + e.message;}); return p; };})()")
        r = b.eval("(function(){var r = document.getElementById('fullscreen').getBoundingClientRect();"
                   "return [r.left + r.width / 2, r.top + r.height / 2];})()")
        b.click(r[0], r[1])
        answer = b.wait_for("window.fullscreenAnswer", 10, "the browser's answer to the full-screen request")
        if b.eval("window.fullscreenAsked") != 1:
            raise AssertionError("the button did not ask for full screen once")
        if answer == "granted":
            if not b.eval("document.fullscreenElement === canvas"):
                raise AssertionError("full screen was granted to something other than the canvas")
            b.eval("document.exitFullscreen()")  # the canvas covers the button now: Escape, as a player would
            b.wait_for("!document.fullscreenElement", 10, "full screen to end")
        return answer

    def drag_until_logs(self, down, move, up):
        """Holds the on-screen joystick dragged from the right of the hero one way after another
        (left first, into the trees; the nearest may be felled) until a tree gives logs:
        (logs before, logs after, the way)."""
        before = self.logs()
        for dx, dy in ((-1, 0), (0, -1), (1, 0), (0, 1)):
            down(900, 400)
            x, y = 900, 400
            try:
                for step in range(1, 12):
                    x, y = 900 + dx * 10 * step, 400 + dy * 10 * step
                    move(x, y)
                    time.sleep(0.02)
                end = time.monotonic() + 20
                while self.logs() <= before and time.monotonic() < end:
                    time.sleep(0.25)
            finally:
                up(x, y)
            if self.logs() > before:
                return before, self.logs(), (dx, dy)
        raise AssertionError(f"logs stayed at {before} while the joystick was dragged four ways")

    def chop(self):
        b = self.browser
        before, got, way = self.drag_until_logs(
            lambda x, y: b.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1),
            lambda x, y: b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left", buttons=1),
            lambda x, y: b.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1))
        self.chopped = got
        return f"logs {before} -> {got} (dragged {way})"

    def touch_chops(self):
        # A finger on the screen steers as the mouse does.
        b = self.browser
        before, got, way = self.drag_until_logs(lambda x, y: b.touch("touchStart", x, y),
                                                lambda x, y: b.touch("touchMove", x, y),
                                                lambda x, y: b.touch("touchEnd"))
        self.chopped = got
        return f"logs {before} -> {got} (dragged {way})"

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

    def game_log(self):
        return self.browser.eval("FS.readFile('%s', {encoding: 'utf8'})" % STORE.replace("prefs.sqlite", "sylvark.log"))

    def hidden_pauses(self):
        # The page the player switched away from stops its frames and the game pauses as on a
        # desktop window that lost focus (its clock held under the pause panel) with its
        # progress copied; shown again, it goes on running.
        b = self.browser
        copies = b.eval("Module.sylvarkStore.copies")
        paused = self.game_log().count("game paused")
        b.eval("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange'))")
        time.sleep(0.3)
        paused_at = b.eval("Module.frames")
        time.sleep(1.5)
        still = b.eval("Module.frames")
        if self.game_log().count("game paused") != paused + 1:
            raise AssertionError("the game did not pause when the page was hidden")
        b.eval("Object.defineProperty(document, 'hidden', {value: false, configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange'))")
        if still != paused_at:
            raise AssertionError(f"frames went on from {paused_at} to {still} while the page was hidden")
        b.wait_for(f"Module.sylvarkStore.copies > {copies}", 10, "the copy made on hiding")
        self.frames(still + 30, 20)
        if b.eval("document.getElementById('status').style.display") == "block":
            raise AssertionError("the game stopped after the page was shown again: "
                                 + b.eval("document.getElementById('status').textContent"))
        return f"paused at frame {paused_at}, running again at {b.eval('Module.frames')}"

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
        log = self.game_log()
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

    def promo_server(self, *extra):
        p = subprocess.Popen([self.promo_server_exe, "--root", os.path.join(HERE, "..", "..", "content", "promo"),
                              "--port", "0", *extra], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.promo_servers.append(p)
        return "http://127.0.0.1:" + p.stdout.readline().strip().rsplit(":", 1)[-1]

    def promotion_shown(self):
        # A promotion server on another origin that names this page's origin in its CORS
        # answers: the record and its animations reach the game. One that does not name it is
        # refused by the browser, and the game carries on without a promotion.
        b = self.browser
        origin = self.url.split("/?")[0].rstrip("/")
        allowed = self.promo_server("--allow-origin", origin)
        strange = self.promo_server("--allow-origin", "http://127.0.0.1:1")
        shown = {}
        for host, wanted in ((allowed, "Gif下载完成"), (strange, "访问失败")):
            b.eval("window.beforeReload = true")
            b.goto(self.url + "&promo-host=" + host)
            b.wait_for("!window.beforeReload && (Module.frames || 0) >= 1", 60, "the page")
            b.wait_for(f"FS.readFile('{STORE.replace('prefs.sqlite', 'sylvark.log')}', {{encoding: 'utf8'}})"
                       f".indexOf('{wanted}') >= 0", 30, f"'{wanted}' in the game's log")
            shown[host] = self.game_log().count("Gif下载完成")
        if shown[strange]:
            raise AssertionError("animations came from a server that does not allow this page's origin")
        return f"{shown[allowed]} animations from {allowed}; {strange} refused"

    def sound_after_gesture(self):
        # A player's browser lets a page play sound only after a gesture: the game's audio
        # waits, suspended, and runs from the first click on.
        b = Browser(os.path.join(self.work, "profile-sound"), WIDTH, HEIGHT, autoplay=False).start()
        try:
            b.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=False)
            b.goto(self.url)
            before = b.wait_for("(Module.frames || 0) >= 30 && Module.SDL2 && Module.SDL2.audioContext && "
                                "Module.SDL2.audioContext.state", 60, "the game's audio")
            if before != "suspended":
                raise AssertionError(f"the audio was {before} before any gesture")
            b.click(40, 40)
            after = b.wait_for("Module.SDL2.audioContext.state == 'running' && 'running'", 10, "the audio to run")
            return f"{before} -> {after}"
        finally:
            b.close()

    def run(self):
        try:
            if self.check("page loads and draws its first frame", self.first_frame):
                self.check("looks like the native game of the same seed", self.looks_native)
                self.check("a resized page resizes the canvas and lays the screen out again", self.resize_follows)
                self.check("the full-screen button asks for full screen", self.fullscreen_requested)
                if self.check("PLAY starts the game", self.play) and self.check("walking into a tree with the joystick chops logs", self.chop):
                    self.check("a touch drag on the joystick walks the hero into a tree", self.touch_chops)
                    self.check("a reload keeps the progress", self.reload_keeps)
                    self.check("a copy the browser refuses is reported", self.refused_copy_reported)
                    # Last on this page: the game answers a pause with its pause panel.
                    self.check("a hidden page pauses and saves", self.hidden_pauses)
                    self.check("a SIGKILL of the browser keeps logs paid into a site", self.kill_keeps)
                self.check("a promotion server that allows the page's origin is shown", self.promotion_shown)
                self.check("sound starts at the first click", self.sound_after_gesture)
        finally:
            if self.browser:
                self.browser.close()
            self.server.kill()
            for p in self.promo_servers:
                p.kill()
                p.wait()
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
