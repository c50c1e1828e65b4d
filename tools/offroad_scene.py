#!/usr/bin/env python3
"""Writes the offroad mode's driving scene, GameplayOffroad.json.

The ten offroad levels are described compactly below (LEVELS): a dirt track
as a polyline with rounded corners, and the places along it (by distance
from its start) where the vehicle starts, stops for more passengers, passes
its checkpoints and zones, and arrives. Everything else (grounds, trees,
traffic, the six vehicles, the interface) is built from that and from the
tables here. The small builders and the track geometry are the route scene's.

    python3 tools/offroad_scene.py --out DIR  # writes the scene into DIR (the build does, into build/assets/scenes)
    python3 tools/offroad_scene.py --list     # names the file it writes
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_places import Places, expect_count  # noqa: E402
from route_scene import (with_photo_camera, bus_wheels, calls_to, result_buttons, complete_panel, fail_panel, pause_panel, rate_panel, reward_panel, loading_cover, pedals, DRIVING_CONTROLS, write_scenes, Road, obj, shape, trigger, solid, rect, button, label, panel, camera, figure,  # noqa: E402
                         trees, BUS_COLOURS, PASSENGER_COLOURS, ROAD_WIDTH)

SCENE = "GameplayOffroad.json"
# The mode's level count and the order of its sound list, as its code indexes them (tools/places/offroad.json).
PLACES = Places("offroad")

TOP_SPEED = 70  # km/h, the garage shows it
LEVEL_SPACING = 700.0  # the levels lie side by side along x, each on its own ground
START_AT = 12.0        # metres along the track where the vehicle starts

# Each level: its track (corner points, metres, from the level's origin), the
# arrival (`finish`, distance; `arrival`: the zone's tag), the zones along the
# track (tag, distance), the checkpoints (distances), and for two levels a
# second passenger stop (`stop`: distance of its zone). `people`: the
# passengers who board during the intro, by their index in the lists.
LEVELS = [
    {"track": [(0, 0), (0, 250), (200, 250)], "finish": 400, "arrival": "complete1", "people": 0,
     "zones": [("seatbelt", 40)], "checkpoints": [150, 300], "ground": "#6B8E4E"},
    {"track": [(0, 0), (0, 200), (-180, 200), (-180, 380)], "finish": 520, "arrival": "complete1", "people": 1,
     "zones": [("window", 40), ("snowoff", 250), ("snowon", 330)], "checkpoints": [160, 420],
     "ground": "#E8EEF2", "snow": True},
    {"track": [(0, 0), (0, 220), (200, 220)], "finish": 380, "arrival": "complete2", "stop": 150,
     "zones": [], "checkpoints": [260, 330], "ground": "#7D6B4F"},
    {"track": [(0, 0), (0, 300)], "finish": 260, "arrival": "complete4",
     "zones": [], "checkpoints": [90, 180], "ground": "#8A7550"},
    {"track": [(0, 0), (0, 200), (200, 200)], "finish": 360, "arrival": "complete1", "people": 3,
     "zones": [("seatbelt", 40)], "checkpoints": [140, 280], "ground": "#6E8B3D"},
    {"track": [(0, 0), (0, 260), (-200, 260)], "finish": 420, "arrival": "complete1", "people": 4,
     "zones": [("pulltrigger", 200)], "checkpoints": [120, 330], "ground": "#E3E9EE", "snow": True},
    {"track": [(0, 0), (0, 180), (180, 180), (180, 360)], "finish": 500, "arrival": "complete1", "people": 5,
     "zones": [("window", 40)], "checkpoints": [150, 400], "ground": "#5E7A45"},
    {"track": [(0, 0), (0, 240), (-200, 240)], "finish": 400, "arrival": "complete1", "stop": 120,
     "zones": [], "checkpoints": [230, 330], "ground": "#7A6A48"},
    {"track": [(0, 0), (0, 300), (200, 300)], "finish": 450, "arrival": "complete1",
     "zones": [("seatbelt", 40)], "checkpoints": [120, 250, 380], "ground": "#66804A"},
    {"track": [(0, 0), (0, 200), (-150, 200), (-150, 400)], "finish": 520, "arrival": "complete1",
     "zones": [("window", 40)], "checkpoints": [150, 300, 450], "ground": "#5A6E42"},
]

# Where the intro and event cameras sit: Level_cams index -> (level, what it looks at).
INTRO_CAMERAS = {0: 0, 1: 0, 2: 0, 3: 1, 4: 2, 6: 3, 7: 4, 8: 5, 10: 6}
STOP_CAMERAS = {2: 5, 7: 11}      # level -> camera of its second stop
STOPS = {2: (0, 2), 7: (1, 6)}    # level -> (busposition index, passengers index)
LONG_STOP_CAMERA = 9              # level 5's "pulltrigger"
# The destination markers of the levels that arrive at one, with their camera.
DESTINATIONS = {2: (0, 0), 3: (1, 1), 7: (2, None)}  # level -> (destinationpoint, destinationcam)

ZONE_COLOURS = {
    "complete1": "#22CC5560", "complete2": "#22CC5560", "complete4": "#22CC5560", "stoppointL3": "#FFCC0060",
    "stoppointL8": "#FFCC0060", "pulltrigger": "#CC55FF50", "seatbelt": "#FFFFFF30", "window": "#FFFFFF30",
    "snowoff": "#AADDFF30", "snowon": "#AADDFF30", "checkpoint2": "#33FF9950", "addcheckpoint": "#33FF9950",
}
CAR_COLOURS = ["#5D6D7E", "#A93226", "#1F618D", "#B7950B", "#117A65"]


def zone(name, tag, road, s, active=True):
    (x, z), heading = road.at(s)
    return obj(name, tag=tag, active=active, pos=(x, 2, z), rot=(0, heading, 0),
               shape=shape("box", (ROAD_WIDTH + 2, 4, 4), ZONE_COLOURS[tag]), components=[trigger()])


def pose(name, road, s, offset=0.0, active=True, children=None):
    (x, z), heading = road.side(s, offset)
    return obj(name, active=active, pos=(x, 0, z), rot=(0, heading, 0), children=children)


def waypoints(prefix, road, s_from, s_to, step=8.0):
    points = []
    s = s_from
    while s < s_to:
        (x, z), _ = road.at(s)
        points.append(obj(f"{prefix}{len(points)}", pos=(x, 0, z)))
        s += step
    (x, z), _ = road.at(s_to)
    points.append(obj(f"{prefix}{len(points)}", pos=(x, 0, z)))
    return points


def people_at(name, road, s, walking, colour_shift):
    """Passengers beside the track on the door side: waiting, or walking to the door."""
    if walking:
        spots = [(ROAD_WIDTH / 2 - 0.5 + k * 0.9, 1.5 - k * 1.0) for k in range(4)]
    else:
        spots = [(ROAD_WIDTH / 2 + 2.5 + (k % 2) * 0.9, -2 + k * 1.2) for k in range(4)]
    (x, z), heading = road.at(s)
    people = [figure(f"{name}_{k}", (ox, 0, oz), PASSENGER_COLOURS[(k + colour_shift) % 7], rot=-90)
              for k, (ox, oz) in enumerate(spots)]
    return obj(name, active=not walking, pos=(x, 0, z), rot=(0, heading, 0), children=people)


def traffic(L, road, finish):
    """Cars parked off the track: a knock on one is a crash, not a complaint."""
    cars = []
    s = 60.0
    while s < finish - 20:
        side = 1 if len(cars) % 2 == 0 else -1
        (x, z), heading = road.side(s, side * (ROAD_WIDTH / 2 + 6))
        cars.append(obj(f"Traffic{L}car{len(cars)}", tag="Car", pos=(x, 0.8, z), rot=(0, heading, 0),
                        shape=shape("box", (2.0, 1.6, 4.6), CAR_COLOURS[(L + len(cars)) % len(CAR_COLOURS)]),
                        components=[solid()]))
        s += 70.0
    return obj(f"Traffic{L}", children=cars)


def balloons(L, road, finish):
    out = []
    s = 30.0
    while s < finish:
        for side in (-1, 1):
            (x, z), _ = road.side(s, side * (ROAD_WIDTH / 2 + 1.5))
            out.append(obj(f"ballons{L}_{len(out)}", pos=(x, 0, z), children=[
                obj(f"ballons{L}_{len(out)}string", pos=(0, 2, 0), shape=shape("cylinder", (0.05, 4, 0.05), "#DDDDDD")),
                obj(f"ballons{L}_{len(out)}ball", pos=(0, 4.4, 0),
                    shape=shape("sphere", (0.9, 1.1, 0.9), ["#E74C3C", "#F1C40F", "#3498DB"][len(out) % 3])),
            ]))
        s += 45.0
    return obj(f"ballons{L}", active=False, children=out)


def level(index, desc):
    L = index
    origin = (L * LEVEL_SPACING, 0.0)
    road = Road(desc["track"], origin)
    finish = desc["finish"]
    children = [
        obj(f"ground{L}", pos=(origin[0], -0.5, origin[1] + 250), shape=shape("box", (650, 1, 700), desc["ground"]),
            components=[solid()]),
        obj(f"track{L}", children=road.strips(f"track{L}strip", "#7A5C3A")),
        obj(f"trees{L}", children=trees(f"tree{L}_", road, L)),
        traffic(L, road, finish),
        balloons(L, road, finish),
    ]
    # The level's start and the waiting passengers by the door.
    children.append(pose(f"startpos{L}", road, START_AT))
    (bx, bz), _ = road.at(START_AT)
    if "people" in desc:
        p = desc["people"]
        children.append(people_at(f"idlepeople{p}", road, START_AT + 3, False, p))
        children.append(people_at(f"walkpeople{p}", road, START_AT + 3, True, p))

    # Intro cameras around the start.
    for c, owner in INTRO_CAMERAS.items():
        if owner != L:
            continue
        k = [i for i, o in INTRO_CAMERAS.items() if o == L].index(c)
        (cx, cz), _ = road.side(START_AT + 24 - k * 14, (-14, 16, 10)[k % 3])
        children.append(camera(f"Level_cams{c}", (cx, 7 + k * 2, cz), (bx, 1.5, bz), depth=1))

    # The second passenger stop: its zone, the pose the vehicle is set down
    # at, its passengers and camera; before it the first arrows, after it the next.
    stop_s = desc.get("stop")
    if stop_s is not None:
        pose_index, p = STOPS[L]
        tag = "stoppointL3" if L == 2 else "stoppointL8"
        set_down = stop_s + 10
        children.append(zone(f"stoppoint{L}", tag, road, stop_s))
        children.append(pose(f"busposition{pose_index}", road, set_down))
        children.append(people_at(f"idlepeople{p}", road, set_down + 3, False, p))
        children.append(people_at(f"walkpeople{p}", road, set_down + 3, True, p))
        (sx, sz), _ = road.at(set_down)
        (cx, cz), _ = road.side(set_down + 18, 14)
        children.append(camera(f"Level_cams{STOP_CAMERAS[L]}", (cx, 6, cz), (sx, 1.5, sz), depth=1))
    if L == 2:
        children.append(arrows("directionarrows1", road, START_AT + 20, stop_s - 5, active=True))
        children.append(arrows("directionarrows2", road, stop_s + 30, finish - 10))
    if L == 7:
        children.append(arrows("directionarrows3", road, stop_s + 30, finish - 10))

    # The checkpoints, shown once the drive starts (after the stop where there is one).
    tags = ["checkpoint2", "addcheckpoint"]
    chain = [zone(f"checkpoints{L}_{k}", tags[k % 2], road, s) for k, s in enumerate(desc["checkpoints"])]
    children.append(obj(f"checkpoints{L}", active=False, children=chain))
    for k, (tag, s) in enumerate(desc["zones"]):
        children.append(zone(f"zone{L}_{k}_{tag}", tag, road, s))

    # The arrival: in the open, or at a destination marker shown later.
    (fx, fz), fheading = road.at(finish + 12)
    children.append(obj(f"depot{L}", pos=(fx, 0, fz), rot=(0, fheading, 0), children=[
        obj(f"depot{L}floor", pos=(0, 0.02, 0), shape=shape("box", (24, 0.04, 24), "#8C8C8C")),
        obj(f"depot{L}hut", pos=(15, 3, 0), shape=shape("box", (6, 6, 14), "#A0522D"), components=[solid()]),
    ]))
    arrival = zone(f"arrival{L}", desc["arrival"], road, finish)
    if L in DESTINATIONS:
        point, cam = DESTINATIONS[L]
        (mx, mz), _ = road.side(finish, 0)
        marker = obj(f"destinationpoint{point}", active=False, children=[
            obj(f"destinationpoint{point}pole", pos=(mx + ROAD_WIDTH / 2 + 1, 3, mz),
                shape=shape("cylinder", (0.3, 6, 0.3), "#F1C40F")),
            obj(f"destinationpoint{point}flag", pos=(mx + ROAD_WIDTH / 2 + 1.8, 5.4, mz),
                shape=shape("box", (1.6, 1.0, 0.1), "#E74C3C")),
            arrival,
        ])
        children.append(marker)
        if cam is not None:
            (cx, cz), _ = road.side(finish + 25, -16)
            children.append(camera(f"destinationcam{cam}", (cx, 8, cz), (mx, 1.5, mz), depth=1))
    else:
        children.append(arrival)

    # The level's props.
    if L == 2:
        (px, pz), ph = road.at(START_AT + 30)
        children.append(obj("extraob1", active=False, pos=(px, 0, pz), rot=(0, ph, 0), children=[
            obj("fallentree", pos=(6, 0.6, 0), rot=(0, 80, 0), shape=shape("cylinder", (1.2, 9, 1.2), "#6B4A2B"))]))
        (px, pz), ph = road.at(finish + 6)
        children.append(obj("extraob3", active=False, pos=(px, 0, pz), rot=(0, ph, 0), children=[
            obj("welcomesign", pos=(-7, 3, 0), shape=shape("box", (0.3, 2.5, 5), "#1F618D"))]))
    if L == 3:
        (px, pz), ph = road.at(60)
        children.append(obj("extraob2", active=False, pos=(px, 0, pz), rot=(0, ph, 0), children=[
            obj("archleft", pos=(-6, 3.5, 0), shape=shape("box", (0.8, 7, 0.8), "#AF601A")),
            obj("archright", pos=(6, 3.5, 0), shape=shape("box", (0.8, 7, 0.8), "#AF601A")),
            obj("archtop", pos=(0, 7.2, 0), shape=shape("box", (13, 1.2, 0.8), "#AF601A")),
        ]))
    if L == 5:
        s = next(s for tag, s in desc["zones"] if tag == "pulltrigger")
        (kx, kz), _ = road.at(s + 25)
        (cx, cz), _ = road.side(s + 5, 14)
        children.append(camera(f"Level_cams{LONG_STOP_CAMERA}", (cx, 9, cz), (kx, 1, kz), depth=1))

    # The autoplay's legs: to the stop, then on; or straight to the arrival.
    legs = []
    if stop_s is not None:
        legs.append(obj(f"routes{L}leg0", children=waypoints(f"routes{L}a", road, START_AT + 8, stop_s + 8)))
        legs.append(obj(f"routes{L}leg1", children=waypoints(f"routes{L}b", road, stop_s + 18, finish + 8)))
    else:
        legs.append(obj(f"routes{L}leg0", children=waypoints(f"routes{L}a", road, START_AT + 8, finish + 8)))
    route = obj(f"routes{L}", children=legs)
    return obj(f"levels{L}", active=False, children=children), route


def arrows(name, road, s_from, s_to, active=False):
    out = []
    s = s_from
    while s < s_to:
        (ax, az), heading = road.at(s)
        out.append(obj(f"{name}_{len(out)}", pos=(ax, 0.05, az), rot=(0, heading, 0),
                       shape=shape("box", (1.6, 0.05, 4), "#F1C40F")))
        s += 40
    return obj(name, active=active, children=out)


def first_arrows():
    """The arrows the first two levels show once their passengers are aboard."""
    out = []
    for L in (0, 1):
        desc = LEVELS[L]
        road = Road(desc["track"], (L * LEVEL_SPACING, 0.0))
        group = arrows(f"directionarrows0level{L}", road, START_AT + 30, desc["finish"] - 10, active=True)
        out.append(group)
    return obj("directionarrows0", active=False, children=out)


# ---------------------------------------------------------------------------------------------
# The vehicles


def vehicle(index):
    B = index
    length = 11.0
    wheels = bus_wheels(f"bus{B}")
    off = [figure(f"bus{B}off{k}", (4.5 + (k % 2), 0, 2.5 - k * 1.2), PASSENGER_COLOURS[(k + B) % 7], rot=90)
           for k in range(4)]
    seated = [figure(f"bus{B}seated{k}", (-0.5 + (k % 2) * 1.0, 1.2, 3.5 - k * 1.4), PASSENGER_COLOURS[k % 7])
              for k in range(6)]
    leaving = [figure(f"bus{B}leaving{k}", (2.0 + k * 0.7, 0, 3.0 - k * 0.4), PASSENGER_COLOURS[(k + 3) % 7])
               for k in range(3)]
    made = [
        camera(f"bus{B}dropoffview", (8, 4, 8), (1.2, 1.5, 2.5), depth=1, children=[
            obj(f"bus{B}dropoffmark"),
            obj(f"bus{B}passengersoff", active=False, children=off),                           # its child 1
        ]),
        obj(f"bus{B}seated", active=False, children=seated),
        obj(f"bus{B}leaving", active=False, children=leaving),
        obj("Wheel Colliders", children=wheels),                                               # found by name
        obj(f"bus{B}body", pos=(0, 1.9, 0), shape=shape("box", (2.5, 2.6, length), BUS_COLOURS[B]),
            components=[solid()], children=[
                obj(f"bus{B}windows", pos=(0, 0.5, 0), shape=shape("box", (2.55, 0.9, length - 1.5), "#1B2631")),
                obj(f"bus{B}door", pos=(1.26, -0.2, 3.0), shape=shape("box", (0.05, 2.0, 1.2), "#85929E")),
                obj(f"bus{B}stripe", pos=(0, -0.6, 0), shape=shape("box", (2.56, 0.2, length), "#FFFFFF")),
            ]),
    ]
    # The code reaches the first three by position (tools/places/offroad.json).
    children = PLACES.ordered_children("vehicle", B, {child["name"]: child for child in made})
    return obj(f"Players{B}", tag="Player", active=False, components=[
        {"type": "Rigidbody", "mass": 10000, "drag": 0.01, "angularDrag": 0.5, "centerOfMass": [0, 1.2, 0]},
        {"type": "VehicleController", "maxSpeed": TOP_SPEED, "engineTorque": 9000, "brakeTorque": 12000},
        {"type": "Animator", "enabled": False},
        {"type": "Playeroffroad", "manager": "manager"},
    ], children=children)


# ---------------------------------------------------------------------------------------------
# The interface


call = calls_to("Gamemanageroffroad")


COMPLAINTS = ["Please drive carefully!", "Ouch! Mind the bumps!", "Are you trying to hurt us?",
              "Slow down, driver!", "My bags fell over!"]


def interface():
    controls = pedals(cruise_holder=True)
    # Under the small map the window draws top right, above the accelerator.
    elans = [button(f"elanbuttons{k}", f"ANNOUNCE {k + 1}", (0.95, 0.55 - k * 0.055), (150, 54),
                    [call(f"elan{k + 1}")],
                    # The highlight is child 0 of each announcement button.
                    lead=[panel(f"elanchosen{k}", "#F1C40F80", size=(150, 8), offset=(0, -31))])
             for k in range(PLACES.count("kAnnouncementCount"))]
    fog = obj("fogbtn", active=False, rect=rect((0.5, 0.93), (240, 60)), children=[
        button("fogonbtn", "FOG ON", (0.25, 0.5), (110, 60), [call("fogon")]),
        button("fogoffbtn", "FOG OFF", (0.75, 0.5), (110, 60), [call("fogoff")]),
    ])
    ui = obj("ui", active=False, rect=rect((0.5, 0.5), (1920, 1080)), components=[
        DRIVING_CONTROLS], children=[
        controls,
        button("pausebtn", "II", (0.04, 0.93), (80, 80), [call("Pause")]),
        button("hornbtn", "HORN", (0.83, 0.55), (130, 70), [call("horn")]),
        button("horn2btn", "HORN 2", (0.83, 0.47), (130, 70), [call("horn2")]),
        button("speed1xbtn", "70", (0.05, 0.75), (100, 60), [call("speed1x")]),
        button("speed2xbtn", "80", (0.11, 0.75), (100, 60), [call("speed2x")]),
        button("speed3xbtn", "90", (0.17, 0.75), (100, 60), [call("speed3x")]),
        button("cruizebtn", "CRUISE", (0.05, 0.66), (120, 60), [call("Cruze")]),
        button("cruiseoffbtn", "CRUISE OFF", (0.13, 0.66), (170, 60), [call("Cruzeoff")]),
        button("soundonbtn", "SOUND ON", (0.92, 0.92), (170, 60), [call("soundon")]),
        button("soundoffbtn", "SOUND OFF", (0.92, 0.84), (170, 60), [call("soundoff")]),
        button("daybtn", "DAY", (0.16, 0.93), (120, 60), [call("daysky")]),
        button("eveningbtn", "EVENING", (0.23, 0.93), (130, 60), [call("Eveningsky")]),
        button("rainbtn", "RAIN", (0.30, 0.93), (120, 60), [call("badalsky")]),
        button("snowbtn", "SNOW", (0.37, 0.93), (120, 60), [call("snowsky")]),
        fog,
        button("resetbtn", "RESET", (0.05, 0.57), (120, 60), [call("Gamerestart")]),
    ] + elans)

    result_button = result_buttons(call)

    instructions = ["Follow the track and pass every checkpoint", "Drive to the flag at the end of the track",
                    "Pick up the passengers at the stop"]
    return obj("Canvas", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        ui,
        button("skipbtn", "SKIP", (0.92, 0.08), (180, 80), [call("skipbtnfun")], active=False),
        label("extraob0", "CHECKPOINT!", (0.5, 0.78), (700, 110), font=72, active=False, colour="#2ECC71"),
        label("passengertext", "Passenger:", (0.5, 0.68), (600, 60), font=36, active=False, colour="#F5B041"),
    ] + [label(f"alltextspassengers{k}", text, (0.5, 0.62), (1100, 70), font=44, active=False)
         for k, text in enumerate(COMPLAINTS)] + [
        # Under the top row of controls, clear of the speed buttons on the left.
        label(f"instructionpanel{k}", text, (0.5, 0.8), (1000, 70), font=40, active=False, colour="#F7DC6F")
        for k, text in enumerate(instructions)] + [
        panel("v_panel", "#00000080", children=[
            label("victorytext", "ARRIVED!", (0.5, 0.6), (900, 140), font=96, colour="#F1C40F"),
            label("timeTaken", "00:00", (0.5, 0.45), (400, 80), font=56)]),
        rate_panel(result_button),
        reward_panel([result_button("rewardbtn", "COLLECT", (0.3, 0.2), "rewardfun"),
                      result_button("doublebtn", "DOUBLE", (0.7, 0.2), "coinsdouble")]),
        complete_panel(result_button, coins="500"),
        fail_panel(result_button),
        pause_panel(result_button, extra=[result_button("pausefailbtn", "GIVE UP", (0.5, 0.2), "fail")]),
        loading_cover(),
    ])


# ---------------------------------------------------------------------------------------------
# The scene

# The sound list's order is declared in tools/places/offroad.json; each clip's length is here.
SOUND_LENGTHS = {
    "level 2 intro": 23, "boarding chatter": 10, "door": 1.6, "horn": 1.2, "level 3 intro end": 5, "unused": 1,
    "rain": 60, "seatbelt prompt": 2.5, "announcement 1": 4, "announcement 2": 4.5, "announcement 3": 3.5,
    "announcement 4": 5, "announcement 5": 4, "level 4 intro end": 2, "checkpoint chime": 1.2, "level 3 intro": 6.5,
    "level 1 second shot": 12, "long shot": 21, "level 4 intro a": 8, "level 4 intro b": 8, "car crash": 1.5,
    "horn 2": 1.0, "arrival chime": 2.2, "level 1 ambience": 45,
}
LOOPED_SOUNDS = {"rain", "level 1 ambience"}


def sounds():
    out = []
    for k, name in enumerate(PLACES.list_names("sounds")):
        src = {"type": "AudioSource",
               "clip": {"name": "offroad/" + name.replace(" ", "_"), "length": SOUND_LENGTHS[name]}}
        if name in LOOPED_SOUNDS:
            src["loop"] = True
        out.append(obj(f"allsounds{k}", components=[src]))
    out.append(obj("gamemusic0", components=[{"type": "AudioSource", "loop": True,
                                              "clip": {"name": "offroad/driving_music", "length": 120}}]))
    for k, length in enumerate([2.0, 1.8, 2.4, 1.6, 2.2]):
        out.append(obj(f"alltextsounds{k}", components=[
            {"type": "AudioSource", "clip": {"name": f"offroad/complaint_{k}", "length": length}}]))
    return obj("sounds", children=out)


def controller_component():
    def names(prefix, count):
        return [f"{prefix}{i}" for i in range(count)]

    n = len(LEVELS)
    expect_count(PLACES, "kLevelCount", n)
    return {
        "type": "Gamemanageroffroad",
        "levels": names("levels", n),
        "startpos": names("startpos", n),
        "Players": names("Players", len(BUS_COLOURS)),
        "Level_cams": names("Level_cams", PLACES.count("kCameraCount")),
        "destinationcam": names("destinationcam", 2),
        "busposition": names("busposition", 2),
        "extraob": names("extraob", PLACES.count("kExtraCount")),
        "instructionpanel": names("instructionpanel", 3),
        "checkpoints": names("checkpoints", n),
        "ballons": names("ballons", n),
        "Traffic": names("Traffic", n),
        "idlepeople": names("idlepeople", PLACES.count("kPeopleCount")),
        "walkpeople": names("walkpeople", PLACES.count("kPeopleCount")),
        "directionarrows": names("directionarrows", 4),
        "destinationpoint": names("destinationpoint", 3),
        "skyboxobjects": names("skyboxobjects", 2),
        "elanbuttons": names("elanbuttons", PLACES.count("kAnnouncementCount")),
        "routes": names("routes", n),
        **{f: f for f in ["ui", "rcc_cam", "skipbtn", "fogbtn", "directionlight", "completepanel", "pause_p",
                          "fail_p", "v_panel", "ratepanel", "rewardpanel", "addloadingpannel", "cruizebtn",
                          "racebtn", "levelcoins", "totalcoins", "rewardlevelcoins", "rewardtotalcoins",
                          "timeTaken", "passengertext"]},
        "alltextspassengers": names("alltextspassengers", 5),
        "allsounds": names("allsounds", PLACES.count("kSoundCount")),
        "gamemusic": ["gamemusic0"],
        "alltextsounds": names("alltextsounds", 5),
        "skyboxesmat": ["Skybox/Day", "Skybox/Evening", "Skybox/Cloudy"],
    }


def scene():
    roots, routes = [], []
    for i, desc in enumerate(LEVELS):
        root, route = level(i, desc)
        roots.append(root)
        routes.append(route)
    flash = obj("checkpointflash", active=False, pos=(0, 0, 3), shape=shape("box", (3, 2, 0.05), "#33FF9940"))
    rig = obj("drivingrig", pos=(0, 4, -14), components=[{"type": "ChaseCamera", "distance": 15, "height": 4}],
              children=[
                  # The driving camera's child 4 is the checkpoint flash.
                  obj("rcc_cam", components=[{"type": "Camera", "depth": 2, "farClipPlane": 280}],
                      children=[obj(f"rcc_camslot{k}") for k in range(4)] + [flash]),
                  obj("skyboxobjects0", active=False, pos=(0, 18, 10),
                      components=[{"type": "ParticleSystem", "emissionRate": 800}]),
                  obj("skyboxobjects1", active=False, pos=(0, 18, 10),
                      components=[{"type": "ParticleSystem", "emissionRate": 300}]),
              ])
    objects = [
        obj("manager", components=[controller_component()]),
        obj("directionlight", rot=(50, -30, 0), components=[{"type": "Light", "color": "#FFF4E5",
                                                              "intensity": 1.1}]),
    ] + roots + [first_arrows(), obj("offroadroutes", children=routes)] + [
        vehicle(b) for b in range(len(BUS_COLOURS))] + [rig, sounds(), *with_photo_camera(interface())]
    return {"name": "GameplayOffroad", "objects": objects}


def main():
    return write_scenes({SCENE: scene})


if __name__ == "__main__":
    sys.exit(main())
