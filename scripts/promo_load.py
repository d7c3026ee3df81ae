#!/usr/bin/env python3
"""Loopback load test of the promotion server: a huge request body, concurrent downloads of a
big file, and slow clients holding connections while normal requests come in. Starts the
server on a scratch folder, prints the server's memory (peak and held, from /proc) and how the
normal requests fared, and stops the server; everything is bounded and ends by itself.
    scripts/promo_load.py [--server build/dev/tools/promo-server/sylvark-promo-server]
                          [--body-mb 1024] [--file-mb 200] [--downloads 12] [--slow 100]
                          [--slow-seconds 20]
"""
import argparse
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request


def memory(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                fields[key] = int(value.split()[0]) // 1024
    return fields


def post_body(port, megabytes):
    s = socket.create_connection(("127.0.0.1", port), timeout=30)
    total = megabytes * 1024 * 1024
    s.sendall(f"POST /googleAd/IronGame/big.gif HTTP/1.1\r\nHost: x\r\nContent-Length: {total}\r\n"
              "Connection: close\r\n\r\n".encode())
    chunk = b"a" * (1 << 20)
    sent = 0
    try:
        while sent < total:
            s.sendall(chunk)
            sent += len(chunk)
    except OSError:
        pass  # refused before the end: what a limit does
    try:
        reply = s.recv(64).split(b"\r\n")[0].decode(errors="replace")
    except OSError:
        reply = "(closed)"
    s.close()
    return sent // (1 << 20), reply


def download(url, out):
    try:
        with urllib.request.urlopen(url, timeout=120) as r:
            n = 0
            while True:
                b = r.read(1 << 20)
                if not b:
                    break
                n += len(b)
        out.append(n)
    except OSError as e:
        out.append(str(e))


def slow_client(port, stop, every):
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        s.sendall(b"GET /googleAd/IronGame/IronGame.php?gamename=tovi HTTP/1.1\r\nHost: x\r\n")
        while not stop.wait(every):
            s.sendall(b"X")
    except OSError:
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "dev",
                                                     "tools", "promo-server", "sylvark-promo-server"))
    ap.add_argument("--body-mb", type=int, default=1024)
    ap.add_argument("--file-mb", type=int, default=200)
    ap.add_argument("--downloads", type=int, default=12)
    ap.add_argument("--slow", type=int, default=100)
    ap.add_argument("--slow-seconds", type=float, default=20.0)
    args = ap.parse_args()

    root = tempfile.mkdtemp(prefix="sylvark-promo-load-")
    os.makedirs(os.path.join(root, "records"))
    os.makedirs(os.path.join(root, "gifs"))
    with open(os.path.join(root, "records", "tovi.json"), "w") as f:
        f.write('{"Moreurl":""}')
    with open(os.path.join(root, "gifs", "big.gif"), "wb") as f:
        f.truncate(args.file_mb * 1024 * 1024)
    server = subprocess.Popen([args.server, "--root", root, "--port", "0"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(server.stdout.readline().rsplit(":", 1)[1])
        base = f"http://127.0.0.1:{port}/googleAd/IronGame/"
        print(f"server idle: {memory(server.pid)} MB")

        sent, reply = post_body(port, args.body_mb)
        time.sleep(0.5)
        print(f"after a {args.body_mb} MB request body ({sent} MB sent, reply '{reply}'): {memory(server.pid)} MB")

        results = []
        threads = [threading.Thread(target=download, args=(base + "big.gif", results)) for _ in range(args.downloads)]
        peak = 0
        for t in threads:
            t.start()
        while any(t.is_alive() for t in threads):
            peak = max(peak, memory(server.pid).get("VmRSS", 0))
            time.sleep(0.05)
        ok = sum(1 for r in results if r == args.file_mb * 1024 * 1024)
        print(f"{args.downloads} concurrent downloads of {args.file_mb} MB: {ok} complete, "
              f"largest resident size seen {peak} MB, {memory(server.pid)} MB")

        stop = threading.Event()
        slow = [threading.Thread(target=slow_client, args=(port, stop, 2.0)) for _ in range(args.slow)]
        for t in slow:
            t.start()
        time.sleep(1.0)
        served, waits = 0, []
        end = time.time() + args.slow_seconds
        while time.time() < end:
            t0 = time.time()
            try:
                with urllib.request.urlopen(base + "IronGame.php?gamename=tovi", timeout=5) as r:
                    r.read()
                served += 1
                waits.append(time.time() - t0)
            except OSError:
                waits.append(float("inf"))
            time.sleep(0.5)
        stop.set()
        for t in slow:
            t.join()
        finite = sorted(w for w in waits if w != float("inf"))
        median = f"{finite[len(finite) // 2] * 1000:.0f} ms" if finite else "-"
        print(f"{args.slow} slow clients (a byte every 2 s): {served}/{len(waits)} normal requests served "
              f"within 5 s, median {median}")
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
