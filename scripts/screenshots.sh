#!/usr/bin/env bash
# Takes the README's screenshots of the game again, into docs/screenshots: the garage, route level 1 in
# day, rain and night, its first stop with passengers walking to the door, and level 1 of the other modes.
# Runs the window under Xvfb on the software renderer; a few minutes.
#
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build}/coachline"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1

run() {  # NAME ARGS...: one run of the game in a 1280 x 720 window, with its own saves
    local name="$1"
    shift
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window --data-dir "$work/data-$name" "$@" \
        >"$work/$name.log" 2>&1 || { echo "screenshots: $name failed (log: $work/$name.log)" >&2; cat "$work/$name.log" >&2; exit 1; }
}

cat >"$work/garage.script" <<SCRIPT
network on
load Startup
wait 0.1
load Garage
wait 4
tap Rightbtn
wait 4
screenshot $out/garage.png
SCRIPT

# Route level 1 from behind the bus, its engine running and its lights on: day, rain (9) and night (8).
route_script() {  # FILE WEATHER_BUTTON SHOT
    {
        echo "network on"
        echo "load Startup"
        echo "load Level"
        echo "wait 0.1"
        echo "tap Level1"
        echo "wait 4.2"
        echo "tap DayButton"
        echo "wait 24"
        echo "enter drive"
        echo "tap drivebtn"
        echo "wait 1"
        echo "tap enginebtn"
        [ -n "$2" ] && echo "tap $2"
        echo "wait 1"
        echo "tap headlightOnButton"
        echo "wait 3"
        echo "screenshot $3"
    } >"$1"
}
route_script "$work/day.script" "" "$out/route-level-day.png"
route_script "$work/rain.script" weatherButtons1 "$out/route-level-rain.png"
route_script "$work/night.script" weatherButtons2 "$out/route-level-night.png"

cat >"$work/boarding.script" <<SCRIPT
network on
load Startup
load Gameplay offroad New
wait 23.5
enter drive
tap drivebtn
wait 1
tap enginebtn
enter stoppoint
wait 5
tap pickdooropen
wait 7
screenshot $out/boarding-stop.png
SCRIPT

run garage --script "$work/garage.script"
for w in day rain night; do run "$w" --script "$work/$w.script"; done
run boarding --script "$work/boarding.script"
# The other modes' level 1 as the autoplay drives it, 20 s in; the run stops a second later, cut short
# of the level's end (which a cut run reports), so only the picture is checked.
for mode in day:day-city race:race parking:parking classic:classic-city offroad:offroad; do
    shot="$out/${mode##*:}.png"
    rm -f "$shot"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window --data-dir "$work/data-${mode%%:*}" \
        --autoplay "${mode%%:*}:1" --seconds 21 --screenshot "$shot" --at 20 >"$work/${mode%%:*}.log" 2>&1 || true
    [ -s "$shot" ] || { echo "screenshots: no picture of ${mode%%:*}" >&2; cat "$work/${mode%%:*}.log" >&2; exit 1; }
done
echo "screenshots: written to $out"
