#!/usr/bin/env python3
"""Keystrelle beside its peers: start-up, idle CPU, keystroke cost and latency, peak memory,
terminal output, headless throughput. Run through bench/run.sh, which builds and installs first.

Usage: bench.py BIN_DIR [RUNS] [IDLE_SECONDS]
"""
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import threading
import time

BIN = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
IDLE_S = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
KEYS = 999          # the longest drill there is
KEY_GAP_S = 0.012   # between typed keys: faster than anyone types, slower than a frame
BLINK_PHASE_S = 0.267

results = {}  # (row, subject) -> list of figures


def note(row, subject, value):
    if value is not None:
        results.setdefault((row, subject), []).append(value)


def cpu_s(pid):
    """CPU time of every thread of the process, in seconds, to the nanosecond."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def hwm_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return None


def idle_share(pid, seconds):
    c0, t0 = cpu_s(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_s(pid) - c0) / (time.monotonic() - t0) * 100.0


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# --- the X server ----------------------------------------------------------------------

def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[w], stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(r, 1)
        if not c:
            break
        number += c
    os.close(r)
    return xvfb, ":" + number.decode().strip()


def xdo(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True).stdout.split()


def wait_for_window(display, name, t0_ns, timeout=30):
    """Polls for a mapped window with that title; nanoseconds since t0_ns, and its id."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ids = xdo(display, "search", "--onlyvisible", "--name", name)
        if ids:
            return time.time_ns() - t0_ns, ids[0]
        time.sleep(0.002)
    return None, None


def keys(display, window, *names):
    xdo(display, "windowfocus", "--sync", window)
    xdo(display, "key", "--delay", "30", *names)


# --- a terminal on a pseudo-terminal -----------------------------------------------------

ESC = re.compile(rb"\x1b(\[[0-9;?>=]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[()][0-9A-Za-z]|.)")


class Pty:
    """A program on a pseudo-terminal of 80x25; every byte it writes is kept with its time."""

    def __init__(self, argv, env, rows=25, cols=80):
        self.chunks = []  # (monotonic time, bytes)
        self.t0_ns = time.time_ns()
        pid, fd = pty.fork()
        if pid == 0:
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.pid, self.fd = pid, fd
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.chunks.append((time.monotonic(), time.time_ns(), data))

    def bytes_between(self, t1, t2):
        with self.lock:
            return sum(len(d) for t, _, d in self.chunks if t1 <= t < t2)

    def first_text_ns(self, timeout=30):
        """Nanoseconds from the exec to the first output with words on it."""
        end = time.monotonic() + timeout
        seen = b""
        while time.monotonic() < end:
            with self.lock:
                for _, wall, d in self.chunks:
                    seen += d
                    if re.search(rb"[A-Za-z]{4}", ESC.sub(b"", seen)):
                        return wall - self.t0_ns
                seen = b""
            time.sleep(0.001)
        return None

    def send(self, data):
        os.write(self.fd, data)

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        for _ in range(100):
            if os.waitpid(self.pid, os.WNOHANG)[0]:
                break
            time.sleep(0.05)
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


# --- Keystrelle --------------------------------------------------------------------------

PACES = (1, 2, 3)   # the skill levels' prompting paces: Beginner, Intermediate, Advanced
MENU_BEFORE_S = 5.0  # the idle hint comes in the 8th second of a menu's wait
HINT_AT_S = 9.0


def data_dir(pace=1):
    d = tempfile.mkdtemp(prefix="ks-bench-")
    subprocess.run([os.path.join(BIN, "bench_settings"), d, str(KEYS)], check=True)
    # skill_level (offset 454) and pace_level (474) of the settings record go together.
    with open(os.path.join(d, "SETTINGS.SAV"), "r+b") as f:
        for offset in (454, 474):
            f.seek(offset)
            f.write(struct.pack("<h", pace))
    return d


def drill_row(pace):
    return f"idle CPU, drill screen, pace {pace}, %"


def keystrelle_window(display, pace=1):
    """The whole round at pace 1; at the other paces only the drill screen's idle."""
    d = data_dir(pace)
    log = os.path.join(d, "bench.log")
    env = dict(os.environ, DISPLAY=display, KSSPEC=d, KEYSTRELLE_DISPLAY="window",
               KEYSTRELLE_BENCH_LOG=log, SDL_AUDIODRIVER="dummy")
    t0 = time.time_ns()
    proc = subprocess.Popen([os.path.join(BIN, "keystrelle")], env=env, cwd=d,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def log_lines():
        try:
            with open(log) as f:
                return [line.split() for line in f]
        except FileNotFoundError:
            return []

    end = time.monotonic() + 30
    first = None
    while first is None and time.monotonic() < end:
        first = next((int(v) for k, v in log_lines() if k == "first"), None)
        time.sleep(0.001)
    note("start-up, ms", "Keystrelle window", first and (first - t0) / 1e6)
    _, window = wait_for_window(display, "Keystrelle", t0)
    # The title takes 1.5 s to reach its pause (keys before that are thrown away); a space
    # ends the pause, the next one the introduction.
    time.sleep(2.0)
    keys(display, window, "space")
    time.sleep(0.5)
    keys(display, window, "space")
    menu_t0 = time.monotonic()
    if pace == 1:
        time.sleep(1.0)
        note("idle CPU, menu before the hint, %", "Keystrelle window",
             idle_share(proc.pid, MENU_BEFORE_S))
        time.sleep(max(0.0, menu_t0 + HINT_AT_S - time.monotonic()))
        note("idle CPU, menu with the hint, %", "Keystrelle window", idle_share(proc.pid, IDLE_S))
    else:
        time.sleep(1.0)
    keys(display, window, "F10")
    time.sleep(1.5)
    note(drill_row(pace), "Keystrelle window", idle_share(proc.pid, IDLE_S))
    if pace != 1:
        stop(proc)
        shutil.rmtree(d, ignore_errors=True)
        return
    before = sum(1 for k, _ in log_lines() if k == "key")
    c0, t1 = cpu_s(proc.pid), time.monotonic()
    xdo(display, "windowfocus", "--sync", window)
    xdo(display, "type", "--delay", str(int(KEY_GAP_S * 1000)), "f" * KEYS)
    time.sleep(0.5)
    busy = cpu_s(proc.pid) - c0
    note("CPU per 100 keys, ms", "Keystrelle window", busy / KEYS * 100 * 1000)
    lat = sorted(int(v) / 1e6 for k, v in log_lines()[before:] if k == "key")
    if lat:
        note("key latency p50, ms", "Keystrelle window", lat[len(lat) // 2])
        note("key latency p99, ms", "Keystrelle window", lat[min(len(lat) - 1, len(lat) * 99 // 100)])
    note("peak RSS, MB", "Keystrelle window", hwm_mb(proc.pid))
    stop(proc)
    shutil.rmtree(d, ignore_errors=True)


def keystrelle_terminal(pace=1):
    """The whole round at pace 1; at the other paces only the drill screen's idle."""
    d = data_dir(pace)
    log = os.path.join(d, "bench.log")
    env = dict(os.environ, KSSPEC=d, KEYSTRELLE_DISPLAY="terminal", TERM="xterm-256color",
               KEYSTRELLE_BENCH_LOG=log)
    env.pop("DISPLAY", None)
    t = Pty([os.path.join(BIN, "keystrelle")], env)
    # The first screen (the title's backdrop), as the window counts it; the first words
    # come after the title's own pause of 0.2 s.
    words = t.first_text_ns()
    try:
        with open(log) as f:
            first = next((int(v) for k, v in (line.split() for line in f) if k == "first"), None)
    except FileNotFoundError:
        first = None
    note("start-up, ms", "Keystrelle terminal", first and (first - t.t0_ns) / 1e6)
    note("start-up to the first words, ms", "Keystrelle terminal", (words or 0) / 1e6 or None)
    time.sleep(2.0)  # as for the window: the title's pause, then the introduction
    t.send(b" ")
    time.sleep(0.5)
    t.send(b" ")
    menu_t0 = time.monotonic()
    time.sleep(1.0)
    if pace == 1:
        note("idle CPU, menu before the hint, %", "Keystrelle terminal",
             idle_share(t.pid, MENU_BEFORE_S))
        time.sleep(max(0.0, menu_t0 + HINT_AT_S - time.monotonic()))
        t1 = time.monotonic()
        note("idle CPU, menu with the hint, %", "Keystrelle terminal", idle_share(t.pid, IDLE_S))
        t2 = time.monotonic()
        note("terminal bytes per blink", "Keystrelle terminal menu",
             t.bytes_between(t1, t2) / ((t2 - t1) / BLINK_PHASE_S))
    t.send(b"\x1b[21~")  # F10
    time.sleep(1.5)
    t1 = time.monotonic()
    note(drill_row(pace), "Keystrelle terminal", idle_share(t.pid, IDLE_S))
    t2 = time.monotonic()
    note("terminal bytes per blink", f"Keystrelle terminal pace {pace}",
         t.bytes_between(t1, t2) / ((t2 - t1) / BLINK_PHASE_S))
    if pace != 1:
        t.stop()
        shutil.rmtree(d, ignore_errors=True)
        return
    c0, t1 = cpu_s(t.pid), time.monotonic()
    lat = []
    for _ in range(KEYS):
        with t.lock:
            n = len(t.chunks)
        sent = time.monotonic()
        t.send(b"f")
        while time.monotonic() - sent < KEY_GAP_S:
            time.sleep(0.0005)
        with t.lock:
            later = [c[0] for c in t.chunks[n:]]
        if later:
            lat.append((later[0] - sent) * 1000)
    t2 = time.monotonic()
    note("CPU per 100 keys, ms", "Keystrelle terminal", (cpu_s(t.pid) - c0) / KEYS * 100 * 1000)
    note("terminal bytes per key", "Keystrelle terminal", t.bytes_between(t1, t2) / KEYS)
    lat.sort()
    if lat:
        note("key latency p50, ms", "Keystrelle terminal", lat[len(lat) // 2])
        note("key latency p99, ms", "Keystrelle terminal", lat[min(len(lat) - 1, len(lat) * 99 // 100)])
    note("peak RSS, MB", "Keystrelle terminal", hwm_mb(t.pid))
    t.stop()
    shutil.rmtree(d, ignore_errors=True)


def keystrelle_headless():
    d = data_dir()
    script = os.path.join(d, "script")
    with open(script, "w") as f:
        f.write("key Space\nkey Space\nkey F10\npace 1\n")
        f.write("type " + "f" * KEYS + "\n")
        f.write("wait 3000\nkey Esc\nkey Esc\nkey y\nkey x\n")
    env = dict(os.environ, KSSPEC=d, KEYSTRELLE_DISPLAY="headless", KEYSTRELLE_SCRIPT=script,
               KEYSTRELLE_OUT=os.path.join(d, "out"), KEYSTRELLE_CLOCK="2026-03-05 14:00:00")
    t0 = time.monotonic()
    r = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "-o",
                        os.path.join(d, "perf"), "/usr/bin/time", "-f", "%M",
                        os.path.join(BIN, "keystrelle")],
                       env=env, cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    wall = (time.monotonic() - t0) * 1000
    if r.returncode == 0:
        note("headless 999-key drill, ms", "Keystrelle headless", wall)
        try:
            note("peak RSS, MB", "Keystrelle headless", int(r.stderr.split()[-1]) / 1024)
            with open(os.path.join(d, "perf")) as f:
                for line in f:
                    if "instructions" in line:
                        note("headless 999-key drill, M instr", "Keystrelle headless",
                             int(line.split(",")[0]) / 1e6)
        except (ValueError, IndexError):
            pass
    shutil.rmtree(d, ignore_errors=True)


# --- the peers --------------------------------------------------------------------------

def peer_window(display, name, argv, title):
    home = tempfile.mkdtemp(prefix="ks-bench-peer-")
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home + "/.config",
               XDG_DATA_HOME=home + "/.local/share", NO_AT_BRIDGE="1")
    t0 = time.time_ns()
    proc = subprocess.Popen(argv, env=env, cwd=home, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    ns, _ = wait_for_window(display, title, t0)
    note("start-up, ms", name, ns and ns / 1e6)
    if ns is not None:
        time.sleep(3)  # let it settle past its first drawing
        note("idle CPU, menu, %", name, idle_share(proc.pid, IDLE_S))
        note("peak RSS, MB", name, hwm_mb(proc.pid))
    stop(proc)
    shutil.rmtree(home, ignore_errors=True)


def peer_gtypist():
    home = tempfile.mkdtemp(prefix="ks-bench-peer-")
    env = dict(os.environ, HOME=home, TERM="xterm-256color")
    env.pop("DISPLAY", None)
    t = Pty(["gtypist"], env)
    words = (t.first_text_ns() or 0) / 1e6 or None
    note("start-up, ms", "gtypist", words)
    note("start-up to the first words, ms", "gtypist", words)
    time.sleep(2)
    t1 = time.monotonic()
    note("idle CPU, menu, %", "gtypist", idle_share(t.pid, IDLE_S))
    t2 = time.monotonic()
    note("terminal bytes per blink", "gtypist", t.bytes_between(t1, t2) / ((t2 - t1) / BLINK_PHASE_S))
    note("peak RSS, MB", "gtypist", hwm_mb(t.pid))
    t.stop()
    shutil.rmtree(home, ignore_errors=True)


# --- the table ----------------------------------------------------------------------------

GOALS = {
    "start-up, ms": "< 20",
    "idle CPU, menu before the hint, %": "<= 0.05",
    "idle CPU, drill screen, pace 1, %": "< 0.2",
    "idle CPU, drill screen, pace 2, %": "< 0.2",
    "idle CPU, drill screen, pace 3, %": "< 0.2",
    "CPU per 100 keys, ms": "< 20",
    "peak RSS, MB": "window < 10, terminal < 4",
    "terminal bytes per blink": "< 200",
}
ROWS = ["start-up, ms", "start-up to the first words, ms", "idle CPU, menu before the hint, %",
        "idle CPU, menu with the hint, %", "idle CPU, menu, %"] + [drill_row(p) for p in PACES] + [
        "key latency p50, ms",
        "key latency p99, ms", "CPU per 100 keys, ms", "peak RSS, MB", "terminal bytes per blink",
        "terminal bytes per key", "headless 999-key drill, ms", "headless 999-key drill, M instr"]


def fmt(values):
    if not values:
        return "-"
    m = statistics.median(values)
    digits = 2 if max(values) < 10 else 1 if max(values) < 1000 else 0
    return f"{m:.{digits}f} [{min(values):.{digits}f}–{max(values):.{digits}f}]"


def table(subjects, peers):
    print()
    print(f"{RUNS} runs each: median [min–max]; idle CPU over {IDLE_S:g} s; "
          f"ratio = Keystrelle ÷ peer (medians)")
    for row in ROWS:
        mine = [(s, results.get((row, s))) for s in subjects if results.get((row, s))]
        theirs = [(p, results.get((row, p))) for p in peers if results.get((row, p))]
        if not mine and not theirs:
            continue
        goal = GOALS.get(row, "")
        print(f"\n{row}" + (f"   (goal {goal})" if goal else ""))
        for s, v in mine:
            print(f"  {s:28} {fmt(v)}")
        for p, v in theirs:
            ratios = []
            for s, mv in mine:
                pm = statistics.median(v)
                ratios.append(f"{s.split()[-1]} {statistics.median(mv) / pm:.2f}" if pm else
                              f"{s.split()[-1]} -")
            print(f"  {p:28} {fmt(v):32} ratio: " + ", ".join(ratios))


def main():
    xvfb, display = start_xvfb()
    peers = []
    # KS_BENCH_PEERS=0 measures Keystrelle alone (a quick comparison between two builds).
    with_peers = os.environ.get("KS_BENCH_PEERS", "1") != "0"
    for name, argv, title in (("klavaro", ["klavaro"], "Klavaro"),
                              ("tipp10", ["tipp10"], "^(TIPP10|Introduction)$")):
        if not with_peers:
            continue
        if shutil.which(argv[0]):
            peers.append((name, argv, title))
        else:
            print(f"{name}: not installed, left out")
    have_gtypist = with_peers and shutil.which("gtypist") is not None
    if with_peers and not have_gtypist:
        print("gtypist: not installed, left out")
    try:
        for run in range(RUNS):
            print(f"run {run + 1} of {RUNS}", flush=True)
            keystrelle_headless()
            for pace in PACES:
                keystrelle_window(display, pace)
                keystrelle_terminal(pace)
            for name, argv, title in peers:
                peer_window(display, name, argv, title)
            if have_gtypist:
                peer_gtypist()
    finally:
        xvfb.terminate()
        xvfb.wait()
    table(["Keystrelle window", "Keystrelle terminal", "Keystrelle terminal menu"] +
          [f"Keystrelle terminal pace {p}" for p in PACES] + ["Keystrelle headless"],
          [p[0] for p in peers] + (["gtypist"] if have_gtypist else []))
    # What the drill screen's rhythm costs on this machine with no work at all: its wakes
    # and the messages that show its blink steps.
    floor = subprocess.run([os.path.join(BIN, "wake_cost"), "150"], capture_output=True, text=True)
    print("\nthe floor under the drill screen's idle CPU on this machine (wake_cost)")
    for line in floor.stdout.splitlines():
        print("  " + line)


if __name__ == "__main__":
    main()
