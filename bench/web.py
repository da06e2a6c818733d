"""velmor-web under load: pupils log in over loopback, each reaches a
running exercise and types at a steady pace; the echo time is the time
from a key sent on the WebSocket to the first screen update that comes
back. Also the CPU time and the resident memory of the server and of the
trainers, per session. Writes a Markdown report."""

import argparse
import os
import statistics
import sys
import threading
import time

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from web import Client, WebClass  # noqa: E402

LINE = "Jörg übt mit Öl und Käse große Sprünge, Zoë wägt fünf Äpfel ab.\r\n"
F5 = "\x1b[15~"


def until(ws, text, timeout=20.0):
    """Reads screen updates until text has come."""
    seen = ""
    deadline = time.monotonic() + timeout
    while text not in seen:
        ws.settimeout(max(0.1, deadline - time.monotonic()))
        seen += ws.recv().decode("utf-8", "replace")
        if time.monotonic() > deadline:
            raise TimeoutError(text)


def drain(ws, quiet):
    """Reads until nothing has come for quiet seconds."""
    ws.settimeout(quiet)
    try:
        while True:
            ws.recv()
    except websocket.WebSocketTimeoutException:
        pass


def pupil(url, login, rate, seconds, echoes, errors):
    try:
        client = Client(url)
        client.login(login, "Passwort-" + login)
        ws = websocket.create_connection(url.replace("http", "ws") + "/ws", origin=url,
                                         cookie="velmor_sitzung=" + client.cookies["velmor_sitzung"])
        until(ws, "Bitte geben Sie")
        ws.send("Pupil " + login + "\r")
        until(ws, "Datei!")
        ws.send("a\r")
        until(ws, "ESC)")
        ws.send(F5)
        until(ws, "Anschl")
        drain(ws, 0.3)
        interval = 60.0 / rate
        text = LINE.replace("\r\n", "\r") * 100
        start = time.monotonic()
        for n, ch in enumerate(text):
            due = start + n * interval
            if due > start + seconds:
                break
            time.sleep(max(0.0, due - time.monotonic()))
            sent = time.perf_counter()
            ws.send(ch)
            ws.settimeout(2.0)
            ws.recv()
            echoes.append(time.perf_counter() - sent)
            drain(ws, min(0.02, interval / 4))
        ws.close()
    except Exception as e:  # reported with the results, the run goes on
        errors.append(f"{login}: {e!r}")


def cpu_and_memory(pid):
    """CPU seconds and resident kB of the process and its children alive now."""
    tick = os.sysconf("SC_CLK_TCK")
    procs = [pid] + [int(p) for p in os.listdir("/proc") if p.isdigit() and parent(int(p)) == pid]
    cpu = {}
    rss = {}
    for p in procs:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            cpu[p] = (int(fields[11]) + int(fields[12])) / tick
            with open(f"/proc/{p}/status") as f:
                rss[p] = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            continue
    return cpu, rss


def parent(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except OSError:
        return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--sessions", type=int, default=40)
    ap.add_argument("--rate", type=float, default=300.0, help="keys per minute and pupil")
    ap.add_argument("--seconds", type=float, default=30.0)
    args = ap.parse_args()
    accounts = {f"p{n:02d}": ("schueler", f"Passwort-p{n:02d}", "") for n in range(args.sessions)}
    with WebClass(os.path.abspath(args.build), accounts, {"ALPHA.VMT": LINE * 20}) as c:
        echoes, errors, threads = [], [], []
        for login in accounts:
            t = threading.Thread(target=pupil, args=(c.url, login, args.rate, args.seconds, echoes, errors))
            t.start()
            threads.append(t)
        # The load is measured once every pupil types.
        time.sleep(8)
        cpu0, _ = cpu_and_memory(c.process.pid)
        t0 = time.monotonic()
        time.sleep(args.seconds / 2)
        cpu1, rss = cpu_and_memory(c.process.pid)
        wall = time.monotonic() - t0
        for t in threads:
            t.join()
    server = c.process.pid
    trainers = [p for p in cpu1 if p != server]
    server_cpu = (cpu1.get(server, 0) - cpu0.get(server, 0)) / wall
    trainer_cpu = sum(cpu1[p] - cpu0.get(p, cpu1[p]) for p in trainers) / wall
    ms = sorted(e * 1000 for e in echoes)
    q = statistics.quantiles(ms, n=100) if len(ms) > 1 else [0] * 99
    per = max(1, len(trainers))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("# velmor-web under load\n\n")
        f.write(f"Made by `bench/web.sh`: {args.sessions} pupils log in over loopback, each starts an "
                f"exercise and types at {args.rate:.0f} A/min for {args.seconds:.0f} s. The echo time runs "
                "from a key sent on the WebSocket to the first screen update that comes back (the server, "
                "the pseudo-terminal and the trainer; the browser's drawing is not in it). "
                f"Machine: {os.cpu_count()} cores.\n\n")
        f.write("| echo | ms |\n| --- | --- |\n")
        for name, value in (("keys measured", len(ms)), ("median", q[49]), ("p95", q[94]), ("p99", q[98]),
                            ("max", ms[-1] if ms else 0)):
            f.write(f"| {name} | {value:.1f} |\n" if isinstance(value, float) else f"| {name} | {value} |\n")
        f.write("\n| per session | server | trainer |\n| --- | --- | --- |\n")
        f.write(f"| CPU (% of one core) | {100 * server_cpu / per:.2f} | {100 * trainer_cpu / per:.2f} |\n")
        f.write(f"| resident memory (kB) | {rss.get(server, 0) / per:.0f} | "
                f"{sum(rss[p] for p in trainers) / per:.0f} |\n")
        f.write(f"\nSessions with a running trainer while measured: {len(trainers)}; failures: {len(errors)}.\n")
        for e in errors:
            f.write(f"- {e}\n")
    print(open(args.out, encoding="utf-8").read())
    return 1 if errors or len(trainers) != args.sessions else 0


if __name__ == "__main__":
    sys.exit(main())
