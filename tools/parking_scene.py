#!/usr/bin/env python3
"""Writes the parking mode's driving scene, Gameplayparking.json.

The ten parking levels are described compactly below (LEVELS): the lane the
vehicle drives as a polyline with rounded corners, ending in the parking bay,
and how many cone pairs line it. Everything else (the lot, the bays, the six
vehicles, the interface) is built from that and from the tables here. The
small builders and the lane geometry are the route scene's.

    python3 tools/parking_scene.py --out DIR  # writes the scene into DIR (the build does, into build/assets/scenes)
    python3 tools/parking_scene.py --list     # names the file it writes
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_places import Places, expect_count  # noqa: E402
from route_scene import (with_photo_camera, bus_wheels, calls_to, result_buttons, complete_panel, fail_panel, pause_panel, rate_panel, reward_panel, loading_cover, pedals, DRIVING_CONTROLS, write_scenes, Road, obj, shape, trigger, solid, rect, button, label, panel, camera,  # noqa: E402
                         BUS_COLOURS)

SCENE = "Gameplayparking.json"
# The mode's counts and the order of its sound list, as its code indexes them (tools/places/parking.json).
PLACES = Places("parking")

LANE_WIDTH = 9.0
BAY_WIDTH = 5.0
BAY_LENGTH = 14.0
LEVEL_SPACING = 260.0  # the levels lie side by side along x on the shared floor

# Each level: its lane (corner points, metres, from the level's origin); the
# bay lies at the lane's end, facing along it. `cones`: pairs of cones along
# the lane, `parked`: cars parked in the neighbouring bays.
LEVELS = [
    {"lane": [(0, 0), (0, 70)], "cones": 3, "parked": 1},                      # straight in, by day
    {"lane": [(0, 0), (0, 60), (40, 60)], "cones": 4, "parked": 2},            # a right turn, in the rain
    {"lane": [(0, 0), (0, 60), (-40, 60)], "cones": 4, "parked": 2},           # a left turn, at dusk
    {"lane": [(0, 0), (0, 50), (40, 50), (40, 110)], "cones": 5, "parked": 2},  # a dog-leg
    {"lane": [(0, 0), (0, 90)], "cones": 7, "parked": 2},                      # a long cone alley
    {"lane": [(0, 0), (0, 50), (-40, 50), (-40, 100)], "cones": 5, "parked": 2},
    {"lane": [(0, 0), (0, 45), (45, 45), (45, 95), (90, 95)], "cones": 6, "parked": 2},
    {"lane": [(0, 0), (0, 70), (-45, 70)], "cones": 6, "parked": 2},
    {"lane": [(0, 0), (0, 45), (-45, 45), (-45, 95), (-90, 95)], "cones": 7, "parked": 2},
    {"lane": [(0, 0), (0, 50), (45, 50), (45, 100), (0, 100)], "cones": 8, "parked": 2},  # a U into the bay
]

CAR_COLOURS = ["#5D6D7E", "#A93226", "#1F618D", "#B7950B", "#117A65"]
START_AT = 6.0  # metres along the lane where the vehicle starts


def level(index, layout):
    L = index
    origin = (L * LEVEL_SPACING, 0.0)
    lane = Road(layout["lane"], origin)
    children = [obj(f"lane{L}", children=lane.strips(f"lane{L}strip", "#4A4A4A"))]

    # Cones in pairs along the lane, short of the bay.
    cones = []
    pairs = layout["cones"]
    for k in range(pairs):
        s = START_AT + 14 + (lane.length - START_AT - 14 - BAY_LENGTH) * k / max(1, pairs - 1)
        for side, offset in (("l", -LANE_WIDTH / 2 - 0.4), ("r", LANE_WIDTH / 2 + 0.4)):
            (x, z), heading = lane.side(s, offset)
            cones.append(obj(f"cone{L}_{k}{side}", pos=(x, 0.4, z), shape=shape("cylinder", (0.5, 0.8, 0.5), "#E67E22"),
                             components=[solid()]))
    children.append(obj(f"cones{L}", children=cones))

    # The bay at the lane's end: lines, a kerb behind it, the zone inside it,
    # and cars in the bays either side.
    (bx, bz), heading = lane.at(lane.length - BAY_LENGTH / 2)
    bay = [
        obj(f"bay{L}linel", pos=(-BAY_WIDTH / 2, 0.03, 0), shape=shape("box", (0.2, 0.02, BAY_LENGTH), "#F4F6F7")),
        obj(f"bay{L}liner", pos=(BAY_WIDTH / 2, 0.03, 0), shape=shape("box", (0.2, 0.02, BAY_LENGTH), "#F4F6F7")),
        obj(f"bay{L}mark", pos=(0, 0.03, 0), shape=shape("box", (BAY_WIDTH - 0.6, 0.02, BAY_LENGTH - 0.6),
                                                          "#F1C40F30")),
        obj(f"bay{L}kerb", pos=(0, 0.15, BAY_LENGTH / 2 + 1.0), shape=shape("box", (BAY_WIDTH + 1, 0.3, 0.4),
                                                                             "#95A5A6"), components=[solid()]),
        # Small enough that only a vehicle well inside the lines reaches it.
        obj(f"bay{L}zone", tag="complete", pos=(0, 1.5, 1.5), shape=shape("box", (BAY_WIDTH - 1.6, 3, 6),
                                                                          "#2ECC7150"), components=[trigger()]),
    ]
    for k in range(layout["parked"]):
        side = -1 if k % 2 == 0 else 1
        x = side * (BAY_WIDTH + 0.5)
        bay.append(obj(f"bay{L}car{k}", pos=(x, 0.8, 1), shape=shape("box", (2.0, 1.6, 4.6),
                                                                      CAR_COLOURS[(L + k) % len(CAR_COLOURS)]),
                       components=[solid()]))
        bay.append(obj(f"bay{L}line{k}", pos=(x + side * BAY_WIDTH / 2, 0.03, 0),
                       shape=shape("box", (0.2, 0.02, BAY_LENGTH), "#F4F6F7")))
    children.append(obj(f"bay{L}", pos=(bx, 0, bz), rot=(0, heading, 0), children=bay))

    # Lamp posts along the lane.
    lamps = []
    s = 10.0
    while s < lane.length - BAY_LENGTH:
        (x, z), h = lane.side(s, LANE_WIDTH / 2 + 3)
        lamps.append(obj(f"lamp{L}_{len(lamps)}", pos=(x, 3, z), shape=shape("cylinder", (0.25, 6, 0.25), "#566573"),
                         components=[solid()]))
        s += 25.0
    children.append(obj(f"lamps{L}", children=lamps))

    (sx, sz), sheading = lane.at(START_AT)
    start = obj(f"startpos{L}", pos=(sx, 0, sz), rot=(0, sheading, 0))
    points = []
    s = START_AT + 8
    end = lane.length - BAY_LENGTH / 2 + 1.5
    while s < end:
        (x, z), _ = lane.at(s)
        points.append(obj(f"routes{L}point{len(points)}", pos=(x, 0, z)))
        s += 6.0
    (x, z), _ = lane.at(end)
    points.append(obj(f"routes{L}point{len(points)}", pos=(x, 0, z)))
    route = obj(f"routes{L}", children=points)
    return obj(f"levels{L}", active=False, children=children), start, route


def vehicle(index):
    B = index
    length = 11.0
    wheels = bus_wheels(f"car{B}")
    parked_view = camera(f"car{B}parkedview", (8, 9, -10), (0, 1, 2), depth=1, children=[
        obj(f"car{B}parkedlabel"),
        obj(f"car{B}parkedeffect", active=False, pos=(0, 0, 0), children=[
            obj(f"car{B}confetti{k}", pos=(-4 + k * 2, 4 + (k % 2), 8), shape=shape("box", (0.4, 0.4, 0.4),
                                                                                    ["#F1C40F", "#E74C3C",
                                                                                     "#3498DB"][k % 3]))
            for k in range(5)]),
    ])
    made = [
        parked_view,  # its child 1: the effect
        obj(f"car{B}body", pos=(0, 1.9, 0), shape=shape("box", (2.5, 2.6, length), BUS_COLOURS[B]),
            components=[solid()], children=[
                obj(f"car{B}windows", pos=(0, 0.5, 0), shape=shape("box", (2.55, 0.9, length - 1.5), "#1B2631")),
                obj(f"car{B}stripe", pos=(0, -0.6, 0), shape=shape("box", (2.56, 0.2, length), "#FFFFFF")),
            ]),
    ]
    # The code reaches the parked view by position (tools/places/parking.json).
    children = PLACES.ordered_children("vehicle", B, {child["name"]: child for child in made}) + wheels
    return obj(f"Players{B}", tag="Player", active=False, components=[
        {"type": "Rigidbody", "mass": 10000, "drag": 0.01, "angularDrag": 0.5, "centerOfMass": [0, 1.2, 0]},
        {"type": "VehicleController", "maxSpeed": 70, "engineTorque": 9000, "brakeTorque": 12000},
        {"type": "Playerparking", "manager": "manager"},
    ], children=children)


call = calls_to("GameManagerParking")


def interface():
    controls = pedals(cruise_holder=True)
    # Under the small map the window draws top right, above the accelerator.
    elans = [button(f"elanbuttons{k}", f"ANNOUNCE {k + 1}", (0.95, 0.55 - k * 0.055), (150, 54),
                    [call(f"elan{k + 1}")],
                    # The highlight is child 0 of each announcement button.
                    lead=[panel(f"elanchosen{k}", "#F1C40F80", size=(150, 8), offset=(0, -31))])
             for k in range(PLACES.count("kAnnouncementCount"))]
    ui = obj("ui", rect=rect((0.5, 0.5), (1920, 1080)), components=[
        DRIVING_CONTROLS], children=[
        controls,
        button("pausebtn", "II", (0.04, 0.93), (80, 80), [call("Pause")]),
        button("hornbtn", "HORN", (0.84, 0.47), (130, 70), [call("horn")]),
        button("horn2btn", "HORN 2", (0.84, 0.40), (130, 70), [call("horn2")]),
        button("speed1xbtn", "70", (0.05, 0.75), (100, 60), [call("speed1x")]),
        button("speed2xbtn", "80", (0.11, 0.75), (100, 60), [call("speed2x")]),
        button("speed3xbtn", "90", (0.17, 0.75), (100, 60), [call("speed3x")]),
        button("cruizebtn", "CRUISE", (0.05, 0.66), (120, 60), [call("Cruze")]),
        button("cruiseoffbtn", "CRUISE OFF", (0.13, 0.66), (170, 60), [call("Cruzeoff")]),
        button("soundonbtn", "SOUND ON", (0.92, 0.92), (170, 60), [call("soundon")]),
        button("soundoffbtn", "SOUND OFF", (0.92, 0.84), (170, 60), [call("soundoff")]),
        button("daybtn", "DAY", (0.22, 0.93), (150, 60), [call("daysky")]),
        button("eveningbtn", "EVENING", (0.30, 0.93), (150, 60), [call("Eveningsky")]),
        button("rainbtn", "RAIN", (0.38, 0.93), (150, 60), [call("badalsky")]),
        button("resetbtn", "RESET", (0.05, 0.57), (120, 60), [call("Gamerestart")]),
    ] + elans)

    result_button = result_buttons(call)

    return obj("Canvas", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        ui,
        panel("v_panel", "#00000080", children=[label("victorytext", "PARKED!", (0.5, 0.6), (900, 140), font=96,
                                                      colour="#F1C40F")]),
        rate_panel(result_button),
        reward_panel([result_button("rewardbtn", "COLLECT", (0.5, 0.2), "rewardfun")]),
        complete_panel(result_button),
        fail_panel(result_button),
        pause_panel(result_button),
        loading_cover(),
    ])


def sounds():
    # The sound list's order is declared in tools/places/parking.json; the clips' lengths are here.
    lengths = {"rain": 60, "unused": 1, "announcement 1": 4, "announcement 2": 4.5, "announcement 3": 3.5,
               "announcement 4": 5, "announcement 5": 4, "horn": 1.2, "horn 2": 1.0, "parked chime": 2.0}
    out = []
    for k, n in enumerate(PLACES.list_names("sounds")):
        src = {"type": "AudioSource", "clip": {"name": "parking/" + n.replace(" ", "_"), "length": lengths[n]}}
        if n == "rain":
            src["loop"] = True
        out.append(obj(f"allsounds{k}", components=[src]))
    return obj("sounds", children=out)


def controller_component():
    def names(prefix, count):
        return [f"{prefix}{i}" for i in range(count)]

    n = len(LEVELS)
    expect_count(PLACES, "kLevelCount", n)
    return {
        "type": "GameManagerParking",
        "levels": names("levels", n),
        "startpos": names("startpos", n),
        "Players": names("Players", len(BUS_COLOURS)),
        "routes": names("routes", n),
        "skyboxobjects": ["skyboxobjects0"],
        "mainfloorcity": ["mainfloorcity0", "mainfloorcity1"],
        "elanbuttons": names("elanbuttons", PLACES.count("kAnnouncementCount")),
        **{f: f for f in ["ui", "rcc_cam", "completepanel", "pause_p", "fail_p", "v_panel", "ratepanel",
                          "rewardpanel", "addloadingpannel", "directionlight", "cruizebtn", "racebtn",
                          "levelcoins", "totalcoins", "rewardlevelcoins", "rewardtotalcoins"]},
        "allsounds": names("allsounds", PLACES.count("kSoundCount")),
        "skyboxesmat": ["Skybox/Day", "Skybox/Evening", "Skybox/Cloudy"],
    }


def scene():
    roots, starts, routes = [], [], []
    for i, layout in enumerate(LEVELS):
        root, start, route = level(i, layout)
        roots.append(root)
        starts.append(start)
        routes.append(route)
    # One ground tile per level under each floor: the lot is flat, and tiles of
    # a level's size keep the wheels' contacts as precise as the route's grounds.
    def floor(name, colour, active):
        tiles = [obj(f"{name}tile{L}", pos=(L * LEVEL_SPACING, -0.5, 50),
                     shape=shape("box", (LEVEL_SPACING, 1, 260), colour), components=[solid()])
                 for L in range(len(LEVELS))]
        return obj(name, active=active, children=tiles)

    floors = [floor("mainfloorcity0", "#7F8C8D", True), floor("mainfloorcity1", "#4D5656", False)]
    rig = obj("drivingrig", pos=(0, 4, -14), components=[{"type": "ChaseCamera", "distance": 14, "height": 5}],
              children=[
                  obj("rcc_cam", components=[{"type": "Camera", "depth": 2, "farClipPlane": 300}]),
                  obj("skyboxobjects0", active=False, pos=(0, 18, 10),
                      components=[{"type": "ParticleSystem", "emissionRate": 800}]),
              ])
    objects = [
        obj("manager", components=[controller_component()]),
        obj("directionlight", rot=(50, -30, 0), components=[{"type": "Light", "color": "#FFF4E5",
                                                              "intensity": 1.1}]),
    ] + floors + roots + [obj("startpositions", children=starts), obj("parkingroutes", children=routes)] + [
        vehicle(b) for b in range(len(BUS_COLOURS))] + [rig, sounds(), *with_photo_camera(interface())]
    return {"name": "Gameplayparking", "objects": objects}


def main():
    return write_scenes({SCENE: scene})


if __name__ == "__main__":
    sys.exit(main())
