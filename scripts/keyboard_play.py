#!/usr/bin/env python3
"""Plays one level in the game's window with real key events alone (xdotool),
as a player at the keyboard would: walks the driver to the bus, boards,
starts the engine, drives the road, stops at each stop and works the doors,
until the level is complete. What it sees of the game is what the screen
shows, read from the game's --telemetry file (the bus, the next road point,
the buttons on screen); every input is a key press or release sent to the
window. Not part of the test suite (it plays a whole level in real time);
scripts/keyboard-play.sh runs it under Xvfb.

    keyboard_play.py --bin build/coachline --level route:1 [--seconds 420] [--shots DIR]
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

KEY_OF = {  # a button on screen, and the key that presses it
    "skipbtn": "Tab", "skpbtn": "Tab",
    "drivebtn": "b",
    "pickdooropen": "f", "pickdoorclose": "f", "dooropen": "f",
    "rateuslaterbtn": "Escape", "rewardbtn": "Return",
}


def parse(line):
    out = {}
    for part in line.split():
        if "=" in part:
            k, v = part.split("=", 1)
            out[k] = v
    return out


def floats(text):
    return [float(x) for x in text.split(",")]


class Keys:
    """The keys held down, so that each is released as it was pressed."""

    def __init__(self, window):
        self.window = window
        self.held = set()

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], check=False)

    def hold(self, wanted):
        for k in sorted(self.held - wanted):
            self.xdo("keyup", "--window", self.window, k)
        for k in sorted(wanted - self.held):
            self.xdo("keydown", "--window", self.window, k)
        self.held = set(wanted)

    def tap(self, key):
        self.xdo("key", "--window", self.window, key)


def turn_keys(pose, target, dead_degrees):
    """Left or Right to face `target` from `pose` (x, z, forward x, forward z); none when facing it."""
    x, z, fx, fz = pose
    dx, dz = target[0] - x, target[1] - z
    if math.hypot(dx, dz) < 0.5:
        return set(), 0.0
    # Seen from above with north (+z) up: a target clockwise of the heading is to the right.
    angle = math.degrees(math.atan2(fx * dz - fz * dx, fx * dx + fz * dz))
    if angle < -dead_degrees:
        return {"Right"}, angle
    if angle > dead_degrees:
        return {"Left"}, angle
    return set(), angle


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--level", default="route:1")
    ap.add_argument("--seconds", type=float, default=420, help="wall-clock limit")
    ap.add_argument("--shots", help="folder for screenshots (F12) taken while driving")
    ap.add_argument("--speed", type=float, default=28, help="km/h on the straight")
    ap.add_argument("--leave-road", type=float, metavar="SECONDS",
                    help="once driving, turn off the road and drive flat out away from it for SECONDS, then "
                         "report how far the bus got (the play area's fence is to hold it)")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="coachline-keys-")
    telemetry = os.path.join(work, "telemetry.txt")
    log = open(os.path.join(work, "run.txt"), "w")
    settings = os.path.join(work, "settings.json")
    with open(settings, "w") as f:
        # No interstitial or app-open ad fills (a rewarded ad only plays when asked for).
        f.write('{"ads": {"mediation": {"appOpen": {"fills": false}, "interstitial": {"fills": false}}}}')
    game = subprocess.Popen(
        [args.bin, "--data-dir", os.path.join(work, "data"), "--settings", settings, "--size", "1280x720",
         "--vsync", "off", "--trace", "--seconds", str(args.seconds * 3), "--level", args.level,
         "--telemetry", telemetry],
        stdout=log, stderr=subprocess.STDOUT)
    result = 1
    try:
        window = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--name", "^Coachline$"],
                                capture_output=True, text=True).stdout.split()
        if not window:
            print("keyboard-play: the game's window did not appear")
            return 2
        window = window[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        keys = Keys(window)
        began = time.time()
        last_tap = {}
        shots_taken = 0
        last_shot = began
        stopped_for_doors = False
        off_road_since = None
        far = 0.0
        while time.time() - began < args.seconds:
            if game.poll() is not None:
                print("keyboard-play: the game ended before the level did (exit %d)" % game.returncode)
                return 3
            time.sleep(0.05)
            try:
                with open(telemetry) as f:
                    lines = f.read().splitlines()
            except FileNotFoundError:
                continue
            if not lines:
                continue
            s = parse(lines[-1])
            if s.get("outcome") == "complete":
                keys.hold(set())
                print("keyboard-play: %s complete after %.0f s at the keyboard" % (args.level, time.time() - began))
                result = 0
                break
            if s.get("outcome") == "failed":
                keys.hold(set())
                print("keyboard-play: %s failed: %s" % (args.level, lines[-1]))
                return 4
            shown = set(s.get("shown", "").split(",")) - {""}
            now = time.time()

            def tap_once(button):
                if now - last_tap.get(button, 0) > 0.8:
                    last_tap[button] = now
                    keys.tap(KEY_OF[button])

            doors = [b for b in ("pickdooropen", "pickdoorclose", "dooropen") if b in shown]
            kmh = float(s.get("kmh", "0"))
            if doors:
                # A stop: pull up, then work the doors.
                if abs(kmh) > 1.5:
                    keys.hold({"Down"})
                else:
                    keys.hold({"space"})
                    tap_once(doors[0])
                stopped_for_doors = True
                continue
            for b in ("skipbtn", "skpbtn", "drivebtn", "rateuslaterbtn", "rewardbtn"):
                if b in shown:
                    tap_once(b)
            if "walker" in s and "board" in s:
                turn, angle = turn_keys(floats(s["walker"]), floats(s["board"]), 12)
                keys.hold(turn | ({"Up"} if abs(angle) < 60 else set()))
                continue
            if "bus" not in s:
                keys.hold(set())
                continue
            if s.get("engine") == "0":
                keys.hold(set())
                if now - last_tap.get("engine", 0) > 1.5:
                    last_tap["engine"] = now
                    keys.tap("e")
                continue
            if "next" not in s:
                keys.hold({"space"})
                continue
            pose = floats(s["bus"])
            target = floats(s["next"])
            if args.leave_road is not None:
                if off_road_since is None:
                    off_road_since = now
                    start = pose
                    # Square to the road, to its right: away from where the level leads.
                    away = (start[0] + 1000 * start[3], start[1] - 1000 * start[2])
                far = max(far, math.hypot(pose[0] - start[0], pose[1] - start[1]))
                turn, _ = turn_keys(pose, away, 4)
                keys.hold(turn | {"Up"})
                if now - off_road_since > args.leave_road:
                    keys.hold(set())
                    print("keyboard-play: %s left the road for %.0f s: at most %.0f m from where it turned off, "
                          "last at %s" % (args.level, args.leave_road, far, s["bus"]))
                    result = 0
                    break
                continue
            turn, angle = turn_keys(pose, target, 4)
            wanted = args.speed if abs(angle) < 25 else args.speed * 0.55
            pedal = {"Up"} if kmh < wanted - 2 else ({"Down"} if kmh > wanted + 6 else set())
            if stopped_for_doors and kmh < 0:
                pedal = {"Up"}
            keys.hold(turn | pedal)
            if args.shots and shots_taken < 3 and kmh > 15 and now - last_shot > 20:
                keys.tap("F12")
                shots_taken += 1
                last_shot = now
        else:
            print("keyboard-play: %s not complete within %.0f s; last seen: %s" %
                  (args.level, args.seconds, lines[-1] if lines else "nothing"))
            return 5
    finally:
        game.terminate()
        try:
            game.wait(20)
        except subprocess.TimeoutExpired:
            game.kill()
        log.close()
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            shots = os.path.join(work, "data", "screenshots")
            if os.path.isdir(shots):
                for name in sorted(os.listdir(shots)):
                    shutil.copy(os.path.join(shots, name), args.shots)
        print("keyboard-play: transcript and telemetry in " + work)
    return result


if __name__ == "__main__":
    sys.exit(main())
