#!/usr/bin/env python3
"""Writes the race mode's driving scene, GameplayRace.json.

The ten race levels are described compactly below (LEVELS): each level's
road as a polyline with rounded corners, and either the opponents lined up
beside the player (a race to the finish line) or the checkpoints of a time
trial, by their tag. Where the checkpoints, the finish line and the brake
zone lie follows from the road and from the time each checkpoint gives.
Everything else (grounds, stands, the six player buses, the fourteen
opponents, the cameras, the interface) is built from that and from the tables
here. The small builders and the road geometry are the route scene's.

    python3 tools/race_scene.py --out DIR  # writes the scene into DIR (the build does, into build/assets/scenes)
    python3 tools/race_scene.py --list     # names the file it writes
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import route_scene  # noqa: E402

# A race road is wide enough for five buses abreast, and its bends wider than
# a city street's so that the outer lanes keep their pace.
route_scene.ROAD_WIDTH = 24.0
route_scene.CORNER_RADIUS = 45.0
from layout_places import Places, expect_count  # noqa: E402
from route_scene import (with_photo_camera, bus_wheels, calls_to, result_buttons, complete_panel, fail_panel, pause_panel, loading_cover, pedals, DRIVING_CONTROLS, day_sky, Road, obj, shape, trigger, solid, rect, button, label, panel, camera, figure,  # noqa: E402
                         trees, write_scenes, BUS_COLOURS)

SCENE = "GameplayRace.json"
# The mode's counts and the order of its sound list, as its code indexes them (tools/places/race.json).
PLACES = Places("race")

ROAD_WIDTH = route_scene.ROAD_WIDTH
LANE = 4.5               # metres between the lanes of the grid
LEVEL_SPACING = 900.0    # the levels lie side by side along x, each on its own ground
START_AT = 10.0          # metres along the road where the grid stands
FIRST_CHECKPOINT = 150.0  # metres from the start: well inside the opening 20 s
METRES_PER_SECOND = 9.0  # a checkpoint's time buys this much road to the next gate
FINISH_TO_BRAKE = 14.0   # the "complete" zone past the line brakes the player
RUN_OUT = 35.0           # road past the brake zone

CHECKPOINT_SECONDS = {"checkpoint": 15, "checkpoint2": 12, "checkpoint3": 18, "checkpoint4": 15,
                      "checkpoint5": 24, "checkpoint6": 20}
OPPONENT_LANES = {1: [1], 2: [-1, 1], 4: [-2, -1, 1, 2]}  # lane offsets beside the player (lane 0)

# Each level: its road (corner points, metres, from the level's origin) and
# either `opponents` (their cruising speeds, km/h; the player's bus is
# quicker when driven well) or `checkpoints` (tags, in driving order).
LEVELS = [
    {"road": [(0, 0), (0, 260), (140, 400), (140, 480)], "opponents": [52]},
    {"road": [(0, 0), (0, 200), (-120, 320), (-120, 520)], "opponents": [54]},
    {"road": [(0, 0), (0, 260), (160, 420), (160, 620)], "checkpoints": ["checkpoint", "checkpoint2"]},
    {"road": [(0, 0), (0, 220), (130, 330), (130, 560)], "opponents": [53, 51]},
    {"road": [(0, 0), (0, 300), (-160, 460), (-160, 700)], "checkpoints": ["checkpoint3", "checkpoint4"]},
    {"road": [(0, 0), (0, 300), (110, 410), (110, 620)], "opponents": [54, 52, 50, 48]},
    {"road": [(0, 0), (0, 280), (170, 450), (170, 700), (40, 830), (40, 980)],
     "checkpoints": ["checkpoint5", "checkpoint6", "checkpoint"]},
    {"road": [(0, 0), (0, 240), (-140, 380), (-140, 560)], "opponents": [55, 53]},
    {"road": [(0, 0), (0, 260), (150, 410), (150, 520), (30, 640), (30, 760)], "opponents": [55, 53, 51, 49]},
    {"road": [(0, 0), (0, 250), (150, 400), (150, 600), (0, 750), (0, 950)],
     "checkpoints": ["checkpoint2", "checkpoint4", "checkpoint6", "checkpoint3"]},
]

ZONE_COLOURS = {"checkpoint": "#33FF9950", "finalcheckpoint": "#3399FF50", "final": "#22CC5560",
                "complete": "#E74C3C18", "clap": "#F1C40F18", "finish": "#FFFFFF50"}
OPPONENT_COLOURS = ["#7B241C", "#1A5276", "#7D3C98", "#B9770E", "#0E6655", "#515A5A", "#943126"]


def zone(name, tag, road, s, depth=4.0, colour=None, components=None):
    (x, z), heading = road.at(s)
    return obj(name, tag=tag, pos=(x, 2, z), rot=(0, heading, 0),
               shape=shape("box", (ROAD_WIDTH + 2, 4, depth), colour or ZONE_COLOURS["checkpoint"]),
               components=[trigger()] + (components or []))


def gate(name, road, s, colour):
    """Two posts and a banner across the road."""
    (x, z), heading = road.at(s)
    half = ROAD_WIDTH / 2 + 1
    return obj(name, pos=(x, 0, z), rot=(0, heading, 0), children=[
        obj(f"{name}postl", pos=(-half, 3, 0), shape=shape("box", (0.6, 6, 0.6), "#D5D8DC"), components=[solid()]),
        obj(f"{name}postr", pos=(half, 3, 0), shape=shape("box", (0.6, 6, 0.6), "#D5D8DC"), components=[solid()]),
        obj(f"{name}banner", pos=(0, 6.3, 0), shape=shape("box", (2 * half + 0.6, 1.2, 0.3), colour)),
    ])


def points(prefix, road, s_from, s_to, offset=0.0, step=8.0):
    out = []
    s = s_from
    while s < s_to:
        (x, z), _ = road.side(s, offset)
        out.append(obj(f"{prefix}{len(out)}", pos=(x, 0, z)))
        s += step
    (x, z), _ = road.side(s_to, offset)
    out.append(obj(f"{prefix}{len(out)}", pos=(x, 0, z)))
    return out


def opponent_bus(index, road, lane, speed, level_slot, route_end):
    """An opponent on the grid, its AI driver off until the race starts.
    Its body shell is named for its place in the finish zone's list."""
    E = index
    offset = lane * LANE
    (x, z), heading = road.side(START_AT, offset)
    length = 11.0
    wheels = bus_wheels(f"enemybus{E}")
    colour = OPPONENT_COLOURS[E % len(OPPONENT_COLOURS)]
    body = obj(f"enemy{level_slot}", pos=(0, 1.9, 0), shape=shape("box", (2.5, 2.6, length), colour),
               components=[solid()], children=[
                   obj(f"enemybus{E}windows", pos=(0, 0.5, 0), shape=shape("box", (2.55, 0.9, length - 1.5),
                                                                           "#1B2631")),
                   obj(f"enemybus{E}number", pos=(0, 1.31, 0), shape=shape("box", (1.6, 0.02, 1.6), "#FDFEFE")),
               ])
    route = obj(f"enemyroute{E}", children=[
        obj("route", children=points(f"enemyroute{E}p", road, START_AT + 8, route_end, offset))])
    bus = obj(f"enemybus{E}", tag="enemy", pos=(x, 0, z), rot=(0, heading, 0), components=[
        {"type": "Rigidbody", "mass": 10000, "drag": 0.01, "angularDrag": 0.5, "centerOfMass": [0, 1.2, 0]},
        {"type": "VehicleController", "maxSpeed": 80, "engineTorque": 9000, "brakeTorque": 12000},
        {"type": "AIDriver", "enabled": False, "route": f"enemyroute{E}/route", "targetSpeed": speed,
         "cornerSpeed": 40},
    ], children=[body] + wheels)
    return bus, route


def stand(name, road, s, side):
    """A grandstand beside the road with a crowd in it."""
    (x, z), heading = road.side(s, side * (ROAD_WIDTH / 2 + 9))
    crowd = [figure(f"{name}fan{k}", (-9 + k * 2.0, 1.6 + (k % 3) * 0.9, (k % 3) * 1.6 - 1.6),
                    ["#C0392B", "#2980B9", "#F39C12", "#16A085", "#8E44AD"][k % 5], rot=-90 * side)
             for k in range(10)]
    return obj(name, pos=(x, 0, z), rot=(0, heading, 0), children=[
        obj(f"{name}base", pos=(0, 0.75, 0), shape=shape("box", (22, 1.5, 7), "#AAB7B8"), components=[solid()]),
        obj(f"{name}step", pos=(0, 1.6, side * 1.6), shape=shape("box", (22, 0.2, 3), "#839192")),
        obj(f"{name}roof", pos=(0, 6, 0), shape=shape("box", (23, 0.3, 8), "#1F618D")),
    ] + crowd)


def level(index, layout, first_opponent):
    """A level root and what lies outside it; its opponents are numbered from `first_opponent`."""
    L = index
    origin = (L * LEVEL_SPACING, 0.0)
    road = Road(layout["road"], origin)
    children = [obj(f"road{L}", children=road.strips(f"road{L}strip", "#3B3B3B"))]

    # The ground under this level only: tiles of a level's size keep the
    # wheels' contacts as precise as the route's grounds.
    xs = [origin[0] + x for x, _ in layout["road"]]
    zs = [z for _, z in layout["road"]]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    children.append(obj(f"ground{L}", pos=(cx, -0.5, cz), shape=shape("box", (max(xs) - min(xs) + 160, 1,
                                                                               max(zs) - min(zs) + 160), "#5B7F45"),
                        components=[solid()]))

    # The grid: a line across the road and the player's start pose on it.
    (gx, gz), gheading = road.at(START_AT + 6)
    children.append(obj(f"grid{L}", pos=(gx, 0.03, gz), rot=(0, gheading, 0),
                        shape=shape("box", (ROAD_WIDTH, 0.02, 0.6), "#FDFEFE")))
    (sx, sz), sheading = road.at(START_AT)
    start = obj(f"startpos{L}", pos=(sx, 0, sz), rot=(0, sheading, 0))

    opponents, routes_out = [], []
    if "opponents" in layout:
        finish_s = road.length - RUN_OUT - FINISH_TO_BRAKE
        lanes = OPPONENT_LANES[len(layout["opponents"])]
        first = first_opponent
        for k, (lane, speed) in enumerate(zip(lanes, layout["opponents"])):
            bus, route = opponent_bus(first + k, road, lane, speed, k, finish_s + 30)
            opponents.append(bus)
            routes_out.append(route)
        finish = zone(f"finish{L}", "finish", road, finish_s, depth=3, colour=ZONE_COLOURS["finish"], components=[
            {"type": "RaceFinish", "manager": "manager",
             "enemy": [f"enemybus{first + k}/enemy{k}" for k in range(len(lanes))]}])
        children += [finish, gate(f"finishgate{L}", road, finish_s, "#17202A"),
                     zone(f"clap{L}", "clap", road, finish_s - 60, colour=ZONE_COLOURS["clap"]),
                     stand(f"stand{L}l", road, finish_s - 40, -1), stand(f"stand{L}r", road, finish_s - 40, 1)]
        end_s = finish_s
    else:
        # Each gate is reachable in the time the one before gave.
        s = START_AT + FIRST_CHECKPOINT
        seconds = 20
        for k, tag in enumerate(layout["checkpoints"]):
            if k > 0:
                s += METRES_PER_SECOND * seconds
            children += [zone(f"checkpoint{L}_{k}", tag, road, s), gate(f"checkpointgate{L}_{k}", road, s, "#1E8449")]
            seconds = CHECKPOINT_SECONDS[tag]
        s += METRES_PER_SECOND * seconds * 0.9
        children += [zone(f"finalcheckpoint{L}", "finalcheckpoint", road, s, colour=ZONE_COLOURS["finalcheckpoint"]),
                     gate(f"finalcheckpointgate{L}", road, s, "#2874A6")]
        end_s = s + 15
        children += [zone(f"final{L}", "final", road, end_s, colour=ZONE_COLOURS["final"]),
                     gate(f"finalgate{L}", road, end_s, "#17202A"),
                     stand(f"stand{L}l", road, end_s - 30, -1)]
        if end_s + FINISH_TO_BRAKE + RUN_OUT > road.length + 1e-6:
            raise SystemExit(f"level {L}: the road ({road.length:.0f} m) is too short for its checkpoints "
                             f"(the finish is at {end_s:.0f} m)")
    children.append(zone(f"complete{L}", "complete", road, end_s + FINISH_TO_BRAKE, colour=ZONE_COLOURS["complete"]))
    children += opponents + [obj(f"opponentroutes{L}", children=routes_out)]
    # No tree stands in the intro shot's line of sight (the camera is placed below).
    sight = (road.side(START_AT + 24, 10)[0], (sx, sz), 6)
    children.append(obj(f"trees{L}", children=trees(f"tree{L}_", road, L, clear_of=[sight])))

    route = obj(f"routes{L}", children=points(f"routes{L}point", road, START_AT + 8, end_s + FINISH_TO_BRAKE + 12))

    # The intro shot looks back at the grid from ahead of it; the finish
    # camera looks across the line.
    (ix, iz), _ = road.side(START_AT + 24, 10)
    intro = camera(f"Level_cams{L}", (ix, 5, iz), (sx, 1.5, sz), depth=3)
    (fx, fz), _ = road.side(end_s + 8, ROAD_WIDTH / 2 + 10)
    (lx, lz), _ = road.at(end_s)
    finish_cam = camera(f"destinationcam{L}", (fx, 5, fz), (lx, 1.5, lz), depth=3)
    return obj(f"levels{L}", active=False, children=children), start, route, intro, finish_cam



def vehicle(index):
    B = index
    length = 11.0
    wheels = bus_wheels(f"car{B}")
    made = [
        obj(f"car{B}finisheffect", active=False, children=[
            obj(f"car{B}confetti{k}", pos=(-4 + k * 2, 5 + (k % 2), 0), shape=shape(
                "box", (0.4, 0.4, 0.4), ["#F1C40F", "#E74C3C", "#3498DB"][k % 3])) for k in range(5)]),
        obj(f"car{B}checkpointfx", active=False, pos=(0, 1.5, 0), shape=shape("sphere", (6, 6, 13), "#33FF9940")),
        obj(f"car{B}body", pos=(0, 1.9, 0), shape=shape("box", (2.5, 2.6, length), BUS_COLOURS[B]),
            components=[solid()], children=[
                obj(f"car{B}windows", pos=(0, 0.5, 0), shape=shape("box", (2.55, 0.9, length - 1.5), "#1B2631")),
                obj(f"car{B}stripe", pos=(0, -0.6, 0), shape=shape("box", (2.56, 0.2, length), "#FFFFFF")),
            ]),
    ]
    # The code reaches the effects by position (tools/places/race.json); the body and wheels come after.
    children = PLACES.ordered_children("vehicle", B, {child["name"]: child for child in made}) + wheels
    return obj(f"Players{B}", tag="Player", active=False, components=[
        {"type": "Rigidbody", "mass": 10000, "drag": 0.01, "angularDrag": 0.5, "centerOfMass": [0, 1.2, 0]},
        {"type": "VehicleController", "maxSpeed": 100, "engineTorque": 9000, "brakeTorque": 12000},
        {"type": "PlayerRace", "manager": "manager"},
    ], children=children)


call = calls_to("GameManagerRace")


def interface():
    controls = pedals(cruise_holder=True)
    ui = obj("ui", rect=rect((0.5, 0.5), (1920, 1080)), components=[
        DRIVING_CONTROLS], children=[
        controls,
        button("pausebtn", "II", (0.04, 0.93), (80, 80), [call("Pause")]),
        button("hornbtn", "HORN", (0.9, 0.55), (130, 70), [call("horn")]),
        button("speed1xbtn", "140", (0.05, 0.75), (100, 60), [call("speed1x")]),
        button("speed2xbtn", "150", (0.11, 0.75), (100, 60), [call("speed2x")]),
        button("speed3xbtn", "160", (0.17, 0.75), (100, 60), [call("speed3x")]),
        button("cruizebtn", "CRUISE", (0.05, 0.66), (120, 60), [call("Cruze")]),
        button("cruiseoffbtn", "CRUISE OFF", (0.13, 0.66), (170, 60), [call("Cruzeoff")]),
        button("soundonbtn", "SOUND ON", (0.92, 0.92), (170, 60), [call("soundon")]),
        button("soundoffbtn", "SOUND OFF", (0.92, 0.84), (170, 60), [call("soundoff")]),
        button("daybtn", "DAY", (0.22, 0.93), (150, 60), [call("daysky")]),
        button("eveningbtn", "EVENING", (0.30, 0.93), (150, 60), [call("Eveningsky")]),
        button("rainbtn", "RAIN", (0.38, 0.93), (150, 60), [call("badalsky")]),
    ])

    result_button = result_buttons(call)

    return obj("Canvas", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        ui,
        panel("Timerimage", "#17202AC0", (0.6, 0.9), (560, 140), children=[
            label("countdownText", "Time: 20s", (0.5, 0.5), (540, 130), font=84, colour="#F4D03F")]),
        button("skipbtn", "SKIP", (0.92, 0.08), (160, 70), [call("SkipIntro")], active=False),
        panel("counting", "#00000060", children=[
            label("countingtext", "3  2  1  GO!", (0.5, 0.55), (1200, 200), font=140, colour="#F4D03F")]),
        panel("loseimg", "#00000070", children=[
            label("losetext", "YOU LOST", (0.5, 0.6), (900, 160), font=110, colour="#E74C3C")]),
        panel("v_panel", "#00000080", children=[
            label("victorytext", "YOU WIN!", (0.5, 0.6), (900, 140), font=96, colour="#F1C40F")]),
        complete_panel(result_button, "RACE COMPLETE"),
        fail_panel(result_button, "RACE LOST", restart="Gamerestart"),
        pause_panel(result_button),
        loading_cover(),
    ])


def sounds():
    # The sound list's order is declared in tools/places/race.json; the clips' lengths are here.
    lengths = {"horn": 1.2, "finish": 3.0, "applause": 6.0, "unused": 1.0, "race intro": 27.0, "rain": 60.0,
               "checkpoint chime": 1.0, "trial intro": 18.0}
    out = []
    for k, n in enumerate(PLACES.list_names("sounds")):
        src = {"type": "AudioSource", "clip": {"name": "race/" + n.replace(" ", "_"), "length": lengths[n]}}
        if n == "rain":
            src["loop"] = True
        out.append(obj(f"allsounds{k}", components=[src]))
    return obj("sounds", children=out)


def ceremony():
    """The winner's podium, away from every level, with its own camera."""
    steps = [(0, 3.0, "#F1C40F"), (-4, 2.0, "#BDC3C7"), (4, 1.2, "#CA6F1E")]
    return obj("cermony", active=False, pos=(-600, 0, 0), children=[
        obj("cermonyfloor", pos=(0, -0.5, 0), shape=shape("box", (60, 1, 60), "#1B2631")),
        camera("cermonycam", (0, 6, -16), (0, 3, 0), depth=4, active=True),
    ] + [obj(f"cermonystep{k}", pos=(x, h / 2, 0), shape=shape("box", (3.6, h, 3.6), c))
         for k, (x, h, c) in enumerate(steps)] + [
        obj("cermonytrophy", pos=(0, 4.0, 0), shape=shape("cylinder", (0.8, 1.6, 0.8), "#F4D03F")),
    ] + [obj(f"cermonyconfetti{k}", pos=(-8 + k * 1.6, 7 + (k % 3), (k % 4) - 2),
             shape=shape("box", (0.4, 0.4, 0.4), ["#F1C40F", "#E74C3C", "#3498DB", "#2ECC71"][k % 4]))
         for k in range(11)])


def controller_component():
    def names(prefix, count):
        return [f"{prefix}{i}" for i in range(count)]

    n = len(LEVELS)
    expect_count(PLACES, "kLevelCount", n)
    return {
        "type": "GameManagerRace",
        "levels": names("levels", n),
        "startpos": names("startpos", n),
        "Players": names("Players", len(BUS_COLOURS)),
        "Level_cams": names("Level_cams", n),
        "destinationcam": names("destinationcam", n),
        "enemybus": names("enemybus", opponent_count()),
        "routes": names("routes", n),
        "skyboxobjects": ["skyboxobjects0"],
        **{f: f for f in ["ui", "rcc_cam", "completepanel", "pause_p", "fail_p", "v_panel", "addloadingpannel",
                          "loseimg", "counting", "skipbtn", "Timerimage", "cermony", "cruizebtn", "racebtn", "levelcoins",
                          "totalcoins", "countdownText"]},
        "allsounds": names("allsounds", PLACES.count("kSoundCount")),
        "skyboxesmat": ["Skybox/Day", "Skybox/Evening", "Skybox/Cloudy"],
        "countdownTime": 20,
    }


def opponent_count():
    return sum(len(layout.get("opponents", [])) for layout in LEVELS)


def scene():
    roots, starts, routes, intros, finishes = [], [], [], [], []
    first_opponent = 0
    for i, layout in enumerate(LEVELS):
        root, start, route, intro, finish_cam = level(i, layout, first_opponent)
        first_opponent += len(layout.get("opponents", []))
        roots.append(root)
        starts.append(start)
        routes.append(route)
        intros.append(intro)
        finishes.append(finish_cam)
    expect_count(PLACES, "kOpponentCount", opponent_count())  # the opponents the levels line up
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
        day_sky(),  # until a weather button picks another
    ] + roots + [
        obj("startpositions", children=starts), obj("raceroutes", children=routes),
        obj("introcams", children=intros), obj("finishcams", children=finishes), ceremony(),
    ] + [vehicle(b) for b in range(len(BUS_COLOURS))] + [rig, sounds(), *with_photo_camera(interface())]
    return {"name": "GameplayRace", "objects": objects}


def main():
    return write_scenes({SCENE: scene})


if __name__ == "__main__":
    sys.exit(main())
