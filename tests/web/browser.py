"""Headless Chromium driven over the DevTools protocol (Debian's python3-websocket), for the web
build's tests: start it on a profile folder, open a page, wait for a condition, click, type,
take screenshots, kill it."""
import base64
import json
import os
import shutil
import signal
import subprocess
import time
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class Browser:
    def __init__(self, profile, width=1280, height=720, autoplay=True):
        """AUTOPLAY false: sound waits for a gesture, as in a player's browser."""
        self.profile = profile
        self.autoplay = autoplay
        self.width, self.height = width, height
        self.proc = None
        self.ws = None
        self.next_id = 0
        self.console = []

    def start(self):
        flags = [
            CHROMIUM, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--ignore-gpu-blocklist", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--no-first-run", "--no-default-browser-check", "--mute-audio",
            f"--user-data-dir={self.profile}", f"--window-size={self.width},{self.height}",
            "--remote-debugging-port=0", "about:blank",
        ]
        if self.autoplay:
            flags.insert(1, "--autoplay-policy=no-user-gesture-required")
        if os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)  # left by a browser that was killed
        self.proc = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for _ in range(300):
            if os.path.exists(port_file):
                lines = open(port_file).read().split()
                if len(lines) >= 1 and lines[0].isdigit():
                    break
            if self.proc.poll() is not None:
                raise RuntimeError("chromium exited: " + self.proc.stderr.read()[-2000:])
            time.sleep(0.1)
        else:
            raise RuntimeError("chromium did not open its DevTools port")
        port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.call("Runtime.enable")
        self.call("Page.enable")
        return self

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"]))
            if msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]; self.console.append("exception: " + str(d.get("exception", {}).get("description", d.get("text")))[:1500])
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def goto(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def wait_for(self, expression, timeout=120.0, what=None):
        """Polls EXPRESSION until it is truthy; its last value otherwise fails the test."""
        end = time.monotonic() + timeout
        value = None
        while time.monotonic() < end:
            try:
                value = self.eval(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"timed out waiting for {what or expression} (last value {value!r}); "
                             f"console: {self.console[-20:]}")

    def touch(self, kind, x=0, y=0):
        """One finger: KIND touchStart or touchMove at X, Y, or touchEnd."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def kill(self):
        """SIGKILL: no chance to save or flush anything."""
        if self.ws:
            try:
                self.ws.close()
            except Exception:
                pass
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()

    def close(self):
        if self.proc and self.proc.poll() is None:
            try:
                self.call("Browser.close")
                self.proc.wait(timeout=20)
            except Exception:
                self.kill()
