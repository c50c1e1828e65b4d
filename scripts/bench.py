#!/usr/bin/env python3
"""Runs the game's benchmarks and prints one line per figure: the median over
several runs, with the spread (lowest to highest) beside it.

    scripts/bench.sh [--build DIR] [--runs N] [--only PART ...]

Parts: engine (routines, store, physics, scene loads, start-up), levels (the
headless speed of every level), window (every level in the window; needs a
display: the script starts Xvfb itself and holds Mesa's rasteriser to two
cores). Standard library only.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

MODES = [("route", 6), ("day", 10), ("race", 10), ("parking", 10), ("classic", 9), ("offroad", 10)]
OUTCOME = re.compile(r"autoplay (\S+) (complete|failed|stuck) after ([0-9.]+) s of game time")


def spread(values, fmt="{:.1f}"):
    """'median (low–high)' of a list of numbers."""
    med = statistics.median(values)
    return (fmt + " ({}–{})").format(med, fmt.format(min(values)), fmt.format(max(values)))


def run_measured(argv, env=None, timeout=None):
    """Runs a program to its end (or stops it after `timeout` wall seconds): its output, exit code,
    wall seconds, CPU seconds and peak memory (MB)."""
    began = time.monotonic()
    with tempfile.TemporaryFile() as out:
        proc = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, env=env)
        # Reaped here, not by Popen.poll, so that the child's own resource use is read.
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        while pid == 0 and (timeout is None or time.monotonic() - began < timeout):
            time.sleep(0.05)
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid == 0:
            proc.terminate()
            _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - began
        out.seek(0)
        text = out.read().decode("utf-8", "replace")
    cpu = usage.ru_utime + usage.ru_stime
    return text, proc.returncode, wall, cpu, usage.ru_maxrss / 1024


def levels():
    for mode, count in MODES:
        for level in range(1, count + 1):
            yield "{}:{}".format(mode, level)


def headless_levels(build, runs, only_levels=None):
    """Game seconds per wall second, and per second of the game thread's processor time, of every
    level's autoplay (modes_bench: the session made, then the start-up scene to the level's end)."""
    path = os.path.join(build, "bench", "modes_bench")
    # Each level's run is named BM_AutoplayLevel/MODE:N/iterations:1.
    pattern = "|".join("/" + t + "/" for t in only_levels) if only_levels else "."
    argv = [path, "--benchmark_format=json", "--benchmark_repetitions={}".format(runs),
            "--benchmark_filter=" + pattern]
    proc = subprocess.run(argv, capture_output=True, text=True)
    report = json.loads(proc.stdout)
    rows = {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        target = b["run_name"].split("/")[1]
        row = rows.setdefault(target, {"outcome": "complete", "game": [], "wall": [], "cpu": []})
        if b.get("error_occurred"):
            row["outcome"] = "failed"
            continue
        row["game"].append(b["game_s"])
        row["wall"].append(b["game_s_per_wall_s"])
        row["cpu"].append(b["game_s_per_cpu_s"])
    for target, row in rows.items():
        if not row["game"]:
            print("level {:<11} failed".format(target), flush=True)
            continue
        print("level {:<11} {:<9} {:7.2f} s of game time   x{} real time   x{} per CPU second".format(
            target, row["outcome"], statistics.median(row["game"]), spread(row["wall"], "{:.0f}"),
            spread(row["cpu"], "{:.0f}")), flush=True)
    return rows


def google_benchmarks(build, runs):
    """Every figure of the engine's benchmarks: the median of `runs` repetitions, with the spread."""
    suites = [
        ("routines_bench", None),
        ("store_bench", None),
        ("physics_bench", None),
        ("scene_load_bench", None),
    ]
    for binary, pattern in suites:
        path = os.path.join(build, "bench", binary)
        if not os.path.exists(path):
            print("{:<44} not built (configure with -DCOACHLINE_BENCH=ON)".format(binary))
            continue
        argv = [path, "--benchmark_format=json", "--benchmark_repetitions={}".format(runs)]
        if pattern:
            argv.append("--benchmark_filter=" + pattern)
        with tempfile.TemporaryDirectory(prefix="coachline-bench-") as home:
            env = dict(os.environ, HOME=home)
            proc = subprocess.run(argv, capture_output=True, text=True, env=env)
        try:
            report = json.loads(proc.stdout)
        except json.JSONDecodeError:
            print("{:<44} did not run: {}".format(binary, proc.stderr.strip().splitlines()[-1:]))
            continue
        figures = {}
        for b in report["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            name = b["run_name"]
            entry = figures.setdefault(name, {"unit": b.get("time_unit", "ns"), "time": [], "counters": {}})
            entry["time"].append(b["real_time"])
            for key, value in b.items():
                if key.endswith("_per_frame") or key.endswith("_s") or key.startswith("frames"):
                    entry["counters"].setdefault(key, []).append(value)
            entry["label"] = b.get("label", "")
        for name, entry in figures.items():
            line = "{:<44} {} {}".format(name, spread(entry["time"], "{:.3g}"), entry["unit"])
            for key, values in sorted(entry["counters"].items()):
                line += "   {} {}".format(key, spread(values, "{:.3g}"))
            print(line, flush=True)


def start_up(game, runs):
    """Milliseconds from the start of the process to the first frame on the screen."""
    values = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="coachline-bench-") as data:
            text, _, _, _, _ = run_measured(
                [game, "--window", "--autoplay", "route:1", "--data-dir", data, "--frame-times", os.devnull],
                env=window_env(), timeout=8)
        m = re.search(r"first frame drawn (\d+) ms after start", text)
        if m:
            values.append(int(m.group(1)))
    if values:
        print("{:<44} {} ms".format("start-up to the first frame", spread(values, "{:.0f}")), flush=True)


def window_env():
    env = dict(os.environ, LP_NUM_THREADS="2", SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    return env


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def window_levels(game, runs, seconds, only_levels=None, frames_dir=None, cores="0,1"):
    """Every level played by the autoplay in a 1280x720 window on two cores: mean frames per
    second, the 99th-percentile and the worst frame time after the first, peak memory."""
    rows = []
    for target in only_levels or levels():
        fps, p99, worst, memory, cpu, outcome = [], [], [], [], [], ""
        for run in range(runs):
            with tempfile.TemporaryDirectory(prefix="coachline-bench-") as data:
                times_file = os.path.join(data, "frames.txt")
                argv = ["taskset", "-c", cores, game, "--window", "--autoplay", target, "--data-dir", data,
                        "--size", "1280x720", "--vsync", "off", "--frame-times", times_file]
                text, _, wall, _, peak = run_measured(argv, env=window_env(), timeout=seconds)
                with open(times_file) as f:
                    lines = [line for line in f if line.strip()]
                frames = [float(line.split()[0]) for line in lines]
                # The processor time of all the game's threads a frame: steadier than the frame
                # rate when others share the cores.
                frame_cpu = [float(line.split()[1]) for line in lines[1:] if len(line.split()) > 1]
            m = OUTCOME.search(text)
            # Stopped at the time limit, the run has no outcome of its own.
            outcome = m.group(2) if m and wall < seconds else "cut"
            after_first = frames[1:]
            if not after_first:
                continue
            if frames_dir and run == 0:
                with open(os.path.join(frames_dir, target.replace(":", "-") + ".txt"), "w") as f:
                    f.writelines(lines)
            fps.append(1000 * len(after_first) / sum(after_first))
            p99.append(percentile(after_first, 0.99))
            worst.append(max(after_first))
            memory.append(peak)
            if frame_cpu:
                cpu.append(statistics.median(frame_cpu))
        if not fps:
            print("window {:<10} no frames".format(target), flush=True)
            continue
        rows.append((target, fps, p99, worst, memory))
        print("window {:<10} {:<9} {} fps   p99 {} ms   worst {} ms   peak {} MB   CPU {} ms a frame".format(
            target, outcome, spread(fps, "{:.0f}"), spread(p99, "{:.1f}"), spread(worst, "{:.1f}"),
            spread(memory, "{:.0f}"), spread(cpu, "{:.1f}") if cpu else "-"), flush=True)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--game", help="the game's program (default BUILD/coachline)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", nargs="*", default=["engine", "levels", "window"])
    parser.add_argument("--levels", nargs="*", help="only these levels (MODE:N)")
    parser.add_argument("--window-seconds", type=float, default=60,
                        help="wall seconds of each level in the window (default 60; the autoplay may end first)")
    parser.add_argument("--cores", default="0,1", help="the two cores the window runs on (default 0,1)")
    parser.add_argument("--frames-dir", help="keep each level's frame times (first run) in this folder")
    args = parser.parse_args()
    game = args.game or os.path.join(args.build, "coachline")
    print("# {} on {}, {} runs each, load average {:.1f}".format(
        time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), os.uname().nodename, args.runs, os.getloadavg()[0]))
    if "engine" in args.only:
        google_benchmarks(args.build, args.runs)
        if os.environ.get("DISPLAY"):
            start_up(game, args.runs)
    if "levels" in args.only:
        headless_levels(args.build, args.runs, args.levels)
    if "window" in args.only:
        if not os.environ.get("DISPLAY"):
            print("window: no display (run under xvfb-run, as scripts/bench.sh does)")
        else:
            if args.frames_dir:
                os.makedirs(args.frames_dir, exist_ok=True)
            window_levels(game, args.runs, args.window_seconds, args.levels, args.frames_dir, args.cores)


if __name__ == "__main__":
    main()
