#!/usr/bin/env python3
"""Measures the page for the README: time to the first frame on loopback and over a throttled
link, frames per second at 1280x720, the heap, and the bot's unpaced frames per second.

    tests/web/figures.py PAGE_DIR"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web", "serve.py")


def session(url, throttle=None):
    b = Browser(tempfile.mkdtemp(prefix="sylvark-figures-")).start()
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


def main():
    server = subprocess.Popen([sys.executable, SERVE, sys.argv[1], "0"], stdout=subprocess.PIPE, text=True)
    base = server.stdout.readline().strip().split()[-1] + "?seed=7"
    try:
        b = session(base)
        b.wait_for("Module.frames >= 1", 60)
        print(f"first frame, loopback: {b.eval('Module.firstFrameAt'):.0f} ms")
        b.wait_for("Module.frames >= 60", 60)
        print(f"title screen at 1280x720: {rate(b):.1f} fps")
        print(f"heap: {b.eval('HEAP8.length') / 2**20:.0f} MiB")
        b.close()
        b = session(base, throttle=(10e6, 80))
        b.wait_for("Module.frames >= 1", 120)
        print(f"first frame, 10 Mbit/s and 80 ms: {b.eval('Module.firstFrameAt'):.0f} ms")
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
    finally:
        server.kill()


if __name__ == "__main__":
    main()
