#!/usr/bin/env python3
"""Writes the day city mode's driving scene, Gameplay2.json.

The ten day city levels are described compactly below (LEVELS): a street as a
polyline with rounded corners and the places along it (by distance from its
start) where the bus starts, where the passengers wait (the "pick" zone), where
they get off (the "complete1" zone) and where the zones of the way lie. Turn
zones ("leftturn", "rightturn") are put before every corner by themselves.
The cut scenes (the police check post, the traffic jam, the accident and the
jump) each live on one level, with their cameras and props. Everything else
(streets, houses, the six buses, the interface) is built from that and from
the tables here; the small builders and the street geometry are the route
scene's.

    python3 tools/day_scene.py --out DIR  # writes the scene into DIR (the build does, into build/assets/scenes)
    python3 tools/day_scene.py --list     # names the file it writes
"""

import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_places import Places, expect_count  # noqa: E402
from route_scene import (with_photo_camera, rain_with_lightning, calls_to, result_buttons, fail_panel, pause_panel, loading_cover, pedals, DRIVING_CONTROLS, write_scenes, Road, obj, shape, trigger, solid, rect, button, label, panel, camera,  # noqa: E402
                         figure, buildings, trees, pose, waypoints, bus, BUS_COLOURS, PASSENGER_COLOURS,
                         ROAD_WIDTH)

SCENE = "Gameplay2.json"
# The mode's level count and the order of its sound list, as its code indexes them (tools/places/day.json).
PLACES = Places("day")
ROUTE_PLACES = Places("route")  # the buses are the route mode's (route_scene.bus)

LEVEL_SPACING = 700.0  # the levels lie side by side along x, each on its own ground tile
TURN_LEAD = 30.0       # a turn zone lies this far before its corner
PICK_SET_DOWN = 12.0   # the bus is set down this far past the stop zone

# Each level: its street (corner points, metres, from the level's origin) and
# places along it by distance from its start.
#   start, pick, finish: the bus's start, the stop zone, the destination zone
#   before: zones between the start and the stop; after: zones after the stop
#   checkpoints: distances of the checkpoint zones, shown once the passengers are aboard
#   event: the level's cut scene ("checkpost", "traffic", "accident+jump") and where it lies
LEVELS = [
    {   # level 1: morning in town, a right turn to the stop, a left turn to the market
        "road": [(0, 0), (0, 200), (200, 200), (200, 420)],
        "start": 12, "pick": 140, "finish": 560,
        "before": [("seatbelt", 40)], "after": [("window", 200)], "checkpoints": [300, 480],
    },
    {   # level 2: rain, the police check post after the stop
        "road": [(0, 0), (0, 260), (-220, 260)],
        "start": 12, "pick": 120, "finish": 440,
        "before": [("seatbelt", 40)], "after": [], "checkpoints": [330],
        "event": ("checkpost", 190),
    },
    {   # level 3: night, a traffic jam on the long avenue
        "road": [(0, 0), (0, 320), (200, 320)],
        "start": 12, "pick": 110, "finish": 460,
        "before": [("seatbelt", 40)], "after": [("window", 160)], "checkpoints": [390],
        "event": ("traffic", 220),
    },
    {   # level 4: day, a dog-leg through the old town
        "road": [(0, 0), (0, 160), (160, 160), (160, 360), (0, 360)],
        "start": 12, "pick": 100, "finish": 600,
        "before": [("seatbelt", 40)], "after": [("window", 180)], "checkpoints": [250, 450],
    },
    {   # level 5: rain, an accident on the way to the stop, then the jump over the broken bridge
        "road": [(0, 0), (0, 480)],
        "start": 12, "pick": 170, "finish": 440,
        "before": [("seatbelt", 30)], "after": [], "checkpoints": [220],
        "event": ("accident+jump", 70, 290),
    },
    {   # level 6: night, left and left again round the park
        "road": [(0, 0), (0, 220), (-200, 220), (-200, 420)],
        "start": 12, "pick": 130, "finish": 560,
        "before": [("seatbelt", 40)], "after": [("window", 190)], "checkpoints": [320, 470],
    },
    {   # level 7: day, along the river
        "road": [(0, 0), (0, 300), (220, 300)],
        "start": 12, "pick": 150, "finish": 470,
        "before": [("seatbelt", 40)], "after": [("window", 210)], "checkpoints": [360],
    },
    {   # level 8: rain, a zig-zag through the narrow streets
        "road": [(0, 0), (0, 150), (150, 150), (150, 300), (300, 300)],
        "start": 12, "pick": 90, "finish": 560,
        "before": [("seatbelt", 40)], "after": [("window", 160)], "checkpoints": [260, 420],
    },
    {   # level 9: night, out to the station
        "road": [(0, 0), (0, 240), (-240, 240), (-240, 400)],
        "start": 12, "pick": 120, "finish": 600,
        "before": [("seatbelt", 40)], "after": [("window", 200)], "checkpoints": [350, 500],
    },
    {   # level 10: the weather the player chose, the long ring road
        "road": [(0, 0), (0, 200), (220, 200), (220, 400), (0, 400)],
        "start": 12, "pick": 140, "finish": 700,
        "before": [("seatbelt", 40)], "after": [("window", 200)], "checkpoints": [300, 480, 620],
    },
]

# Intro cameras by level (positions in Level_cams); the event cameras share the list.
INTRO_CAMERA = [0, 1, 2, 3, 5, 7, 10, 11, 12, 13]
CHECK_POST_CAMERA, ACCIDENT_CAMERA, JUMP_CAMERA, TRAFFIC_CAMERA = 4, 5, 6, 8
CAMERA_COUNT = PLACES.count("kCameraCount")
# Route arrows (positions in directionarrows): the way to the stop, shown at the
# start, and the way on, shown when the passengers are aboard; the jump's own.
ARROWS_TO_STOP = {0: 3, 1: 5, 2: 7, 3: 9, 4: 0}
ARROWS_ON = {0: 4, 1: 6, 2: 8, 3: 10, 4: 1, 5: 12, 6: 13, 7: 14, 8: 15, 9: 16}
ARROWS_AFTER_JUMP = 11
ARROWS_SKIP_LEVEL1 = 2
ARROW_COUNT = PLACES.count("kArrowCount")

ZONE_COLOURS = {
    "pick": "#FFCC0060", "complete1": "#22CC5560", "checkpoint": "#33FF9950", "seatbelt": "#FFFFFF30",
    "window": "#FFFFFF30", "leftturn": "#FFFFFF30", "rightturn": "#FFFFFF30", "accident": "#E74C3C50",
    "pujmp": "#AF7AC550", "Trafic trigger": "#F39C1250", "checkpost": "#3498DB50",
}
CAR_COLOURS = ["#5D6D7E", "#A93226", "#1F618D", "#B7950B", "#117A65", "#6C3483"]

COMPLAINTS = [
    "Driver, please drive carefully!",
    "Ouch! Mind the bumps, driver!",
    "Are you trying to throw us out of our seats?",
    "Slow down, I want to reach home in one piece!",
    "Watch where you are going, please!",
]

# ---------------------------------------------------------------------------------------------
# Streets


def zone(name, tag, road, s, active=True, depth=4.0, width=ROAD_WIDTH + 2, height=4.0):
    (x, z), heading = road.at(s)
    return obj(name, tag=tag, active=active, pos=(x, height / 2, z), rot=(0, heading, 0),
               shape=shape("box", (width, height, depth), ZONE_COLOURS[tag]), components=[trigger()])


def corners(road):
    """(distance where the corner starts, 'left' or 'right') for each rounded corner."""
    out = []
    s = 0.0
    for piece, length in zip(road.pieces, road.lengths):
        if piece[0] == "arc":
            out.append((s, "right" if piece[4] < 0 else "left"))
        s += length
    return out


def arrows(name, road, s_from, s_to, active):
    out = []
    s = s_from
    while s < s_to:
        (ax, az), heading = road.at(s)
        out.append(obj(f"{name}_{len(out)}", pos=(ax, 0.05, az), rot=(0, heading, 0),
                       shape=shape("box", (1.6, 0.05, 4), "#F1C40F")))
        s += 40
    return obj(name, active=active, children=out)


def car(name, pos, heading, colour, components=None, tag="Car"):
    return obj(name, tag=tag, pos=pos, rot=(0, heading, 0), components=components, children=[
        obj(name + "body", pos=(0, 0.8, 0), shape=shape("box", (1.9, 1.2, 4.4), colour)),
        obj(name + "cabin", pos=(0, 1.65, -0.3), shape=shape("box", (1.7, 0.6, 2.4), "#1B2631")),
    ])


def traffic(L, road, s_from, s_to):
    """Cars on the other side of the street, driving towards the start (drawn only)."""
    cars = []
    for k in range(3):
        s0 = s_to - k * 60
        if s0 <= s_from + 20:
            break
        path = []
        s = s0
        while s > s_from:
            (x, z), _ = road.side(s, -ROAD_WIDTH / 4)
            path.append(obj(f"traffic{L}car{k}way{len(path)}", pos=(x, 0, z)))
            s -= 20
        (x, z), heading = road.side(s0, -ROAD_WIDTH / 4)
        cars.append(obj(f"traffic{L}car{k}way", children=[obj("path", children=path)]))
        cars.append(car(f"traffic{L}car{k}", (x, 0, z), heading + 180, CAR_COLOURS[(L + k) % len(CAR_COLOURS)],
                        components=[{"type": "WaypointFollower", "path": f"traffic{L}car{k}way/path", "speed": 8}]))
    return obj(f"traffic{L}", active=False, children=cars)


def level(index, plan, shared):
    """The level's root, and the objects of shared lists it lays out (by list and position)."""
    L = index
    origin = (L * LEVEL_SPACING, 0.0)
    road = Road(plan["road"], origin)
    start_s, pick_s, finish_s = plan["start"], plan["pick"], plan["finish"]
    set_down_s = pick_s + PICK_SET_DOWN
    event = plan.get("event")
    jump = event is not None and event[0] == "accident+jump"
    children = [
        obj(f"street{L}", children=road.strips(f"street{L}strip", "#3A3A3A")),
        obj(f"houses{L}", children=buildings(f"house{L}_", road, L, pick_s, finish_s)),
        # None in front of the intro shot (set below) from beside the road to the bus.
        obj(f"trees{L}", children=trees(f"tree{L}_", road, L,
                                        clear_of=[(road.side(start_s + 30, -14)[0], road.at(start_s)[0], 6)])),
    ]

    # The stop: shelter, waiting and walking passengers, the zone, the bus's pose there.
    (sx, sz), sheading = road.side(set_down_s, ROAD_WIDTH / 2 + 3.5)
    children.append(obj(f"shelter{L}", pos=(sx, 0, sz), rot=(0, sheading, 0), children=[
        obj(f"shelter{L}roof", pos=(0, 2.8, 0), shape=shape("box", (2.4, 0.2, 6), "#2E4053")),
        obj(f"shelter{L}back", pos=(1.1, 1.4, 0), shape=shape("box", (0.15, 2.8, 6), "#5D6D7E")),
        obj(f"shelter{L}sign", pos=(-0.6, 1.6, 3.4), shape=shape("cylinder", (0.15, 3.2, 0.15), "#C0392B")),
    ]))
    children.append(obj(f"idlepeople{L}", pos=(sx, 0, sz), rot=(0, sheading, 0), children=[
        figure(f"idle{L}_{k}", (-0.4 + (k % 2) * 0.9, 0, -2.2 + k * 1.1), PASSENGER_COLOURS[(k + L) % 7], rot=-90)
        for k in range(5)]))
    walk = []
    for k in range(2):
        (wx, wz), wheading = road.side(set_down_s - 20 + k * 12, ROAD_WIDTH / 2 + 2)
        (ex, ez), _ = road.side(set_down_s + 25 + k * 12, ROAD_WIDTH / 2 + 2)
        walk.append(obj(f"walk{L}_{k}way", children=[obj("path", children=[obj(f"walk{L}_{k}end",
                                                                                pos=(ex, 0, ez))])]))
        person = figure(f"walk{L}_{k}", (wx, 0, wz), PASSENGER_COLOURS[(k + L + 3) % 7], rot=wheading)
        person["components"] = [{"type": "WaypointFollower", "path": f"walk{L}_{k}way/path", "speed": 1.2}]
        walk.append(person)
    children.append(obj(f"walkpeople{L}", children=walk))
    children.append(zone(f"pickzone{L}", "pick", road, pick_s))
    shared["pickpos"][L] = pose(f"pickpos{L}", road, set_down_s)
    shared["startpos"][L] = pose(f"startpos{L}", road, start_s)

    # The zones on the way; turn zones before each corner.
    zones = list(plan["before"]) + list(plan["after"])
    for s, turn in corners(road):
        if s - TURN_LEAD > start_s + 10:
            zones.append((turn + "turn", s - TURN_LEAD))
    for k, (tag, s) in enumerate(sorted(zones, key=lambda z: z[1])):
        children.append(zone(f"zone{L}_{k}_{tag}", tag, road, s))
    shared["checkpoints"][L] = obj(f"checkpoints{L}", active=False, children=[
        obj(f"checkpoint{L}_{k}", children=[
            zone(f"checkpoint{L}_{k}zone", "checkpoint", road, s),
            obj(f"checkpoint{L}_{k}gate", pos=(road.at(s)[0][0], 0, road.at(s)[0][1]), rot=(0, road.at(s)[1], 0),
                children=[
                    obj(f"checkpoint{L}_{k}postl", pos=(-ROAD_WIDTH / 2 - 1, 2.5, 0),
                        shape=shape("box", (0.4, 5, 0.4), "#2ECC71")),
                    obj(f"checkpoint{L}_{k}postr", pos=(ROAD_WIDTH / 2 + 1, 2.5, 0),
                        shape=shape("box", (0.4, 5, 0.4), "#2ECC71")),
                    obj(f"checkpoint{L}_{k}top", pos=(0, 5, 0), shape=shape("box", (ROAD_WIDTH + 2.4, 0.5, 0.4),
                                                                            "#2ECC71")),
                ]),
        ]) for k, s in enumerate(plan["checkpoints"])])
    children.append(shared["checkpoints"][L])

    # The destination: a square with a hall; on the jump level it waits beyond the bridge.
    (fx, fz), fheading = road.at(finish_s + 14)
    terminal = [
        obj(f"terminal{L}", pos=(fx, 0, fz), rot=(0, fheading, 0), children=[
            obj(f"terminal{L}floor", pos=(0, 0.02, 0), shape=shape("box", (24, 0.04, 24), "#8C8C8C")),
            obj(f"terminal{L}hall", pos=(16, 4, 0), shape=shape("box", (8, 8, 20), "#D5C4A1"),
                components=[solid()]),
            obj(f"terminal{L}sign", pos=(9, 6, -8), shape=shape("box", (0.3, 2, 6), "#1F618D")),
        ]),
        zone(f"destination{L}", "complete1", road, finish_s),
    ]
    if jump:
        shared["destinationpoint"][0] = obj("destinationpoint0", active=False, children=terminal)
        children.append(shared["destinationpoint"][0])
    else:
        children += terminal

    # The intro shot looks along the street at the bus.
    (bx, bz), _ = road.at(start_s)
    (cx, cz), _ = road.side(start_s + 30, -14)
    intro = INTRO_CAMERA[L]
    if not (jump and intro == ACCIDENT_CAMERA):
        shared["Level_cams"][intro] = camera(f"Level_cams{intro}", (cx, 9, cz), (bx, 1.5, bz), depth=1)

    # Route arrows.
    if L in ARROWS_TO_STOP:
        k = ARROWS_TO_STOP[L]
        shared["directionarrows"][k] = arrows(f"directionarrows{k}", road, start_s + 25, pick_s - 5, True)
    if L == 1:
        k = ARROWS_SKIP_LEVEL1
        shared["directionarrows"][k] = arrows(f"directionarrows{k}", road, start_s + 45, pick_s - 15, False)
    k = ARROWS_ON[L]
    arrows_end = event[2] - 5 if jump else finish_s - 10
    shared["directionarrows"][k] = arrows(f"directionarrows{k}", road, set_down_s + 25, arrows_end, False)

    # The autoplay's legs: to the stop, from the stop on, and on the jump level from the landing.
    legs = [obj(f"routes{L}tostop", children=waypoints(f"routes{L}a", road, start_s + 8, pick_s + 10))]
    if jump:
        jump_s = event[2]
        legs.append(obj(f"routes{L}tojump", children=waypoints(f"routes{L}b", road, set_down_s + 8, jump_s + 8)))
        legs.append(obj(f"routes{L}tofinish",
                        children=waypoints(f"routes{L}c", road, jump_s + 58, finish_s + 10)))
    else:
        legs.append(obj(f"routes{L}tofinish", children=waypoints(f"routes{L}b", road, set_down_s + 8,
                                                                 finish_s + 10)))
    shared["routes"][L] = obj(f"routes{L}", children=legs)

    shared["traffic"][L] = traffic(L, road, set_down_s + 20, finish_s - 20)
    children.append(shared["traffic"][L])
    if event is not None:
        children += cut_scenes(L, road, event, shared)
    # Crossings by the junctions and just ahead of the stopped bus's nose.
    children.append(obj(f"zebras{L}", children=road.crossings(f"zebra{L}_", stops=[set_down_s + 10])))
    return obj(f"levels{L}", active=False, children=children)


def cut_scenes(L, road, event, shared):
    """The level's cut scene: its zone, its cameras and its props."""
    out = []
    kind = event[0]
    if kind == "checkpost":
        s = event[1]
        out.append(zone(f"checkpostzone{L}", "checkpost", road, s))
        (px, pz), heading = road.side(s + 8, ROAD_WIDTH / 2 + 4)
        out.append(obj(f"checkpostbooth{L}", pos=(px, 0, pz), rot=(0, heading, 0), children=[
            obj(f"checkpostbooth{L}hut", pos=(1.5, 1.5, 0), shape=shape("box", (2.5, 3, 2.5), "#F4F6F7"),
                components=[solid()]),
            obj(f"checkpostbooth{L}roof", pos=(1.5, 3.2, 0), shape=shape("box", (3, 0.3, 3), "#1F3A93")),
            figure(f"checkpostofficer{L}", (-0.8, 0, 0), "#1F3A93", rot=-90),
        ]))
        (gx, gz), _ = road.side(s + 14, ROAD_WIDTH / 2 + 0.5)
        # The barrier arm, lifted by its animator; drawn over the street, never in the bus's way.
        shared["extraob"][6] = obj("extraob6", pos=(gx, 0, gz), rot=(0, heading, 0),
                                   components=[{"type": "Animator", "enabled": False}], children=[
                                       obj("barrierpost", pos=(0, 0.7, 0),
                                           shape=shape("box", (0.4, 1.4, 0.4), "#C0392B")),
                                       obj("barrierarm", pos=(-ROAD_WIDTH / 2, 4.2, 0),
                                           shape=shape("box", (ROAD_WIDTH, 0.2, 0.2), "#F5F5F5")),
                                   ])
        out.append(shared["extraob"][6])
        (cx, cz), _ = road.side(s + 20, -6)
        (bx, bz), _ = road.at(s + 4)
        shared["Level_cams"][CHECK_POST_CAMERA] = camera(f"Level_cams{CHECK_POST_CAMERA}", (cx, 3.5, cz),
                                                         (bx, 1.8, bz), depth=1)
        out.append(shared["Level_cams"][CHECK_POST_CAMERA])
    elif kind == "traffic":
        s = event[1]
        out.append(zone(f"trafficzone{L}", "Trafic trigger", road, s))
        jam = []
        for k in range(6):
            (x, z), heading = road.side(s + 30 + k * 7, ROAD_WIDTH / 4 * (1 if k % 2 == 0 else -1))
            jam.append(car(f"jam{L}car{k}", (x, 0, z), heading, CAR_COLOURS[k % len(CAR_COLOURS)]))
        shared["extraob"][8] = obj("extraob8", active=False, children=jam)
        out.append(shared["extraob"][8])
        (cx, cz), _ = road.side(s + 20, -10)
        (jx, jz), _ = road.at(s + 45)
        shared["Level_cams"][TRAFFIC_CAMERA] = camera(f"Level_cams{TRAFFIC_CAMERA}", (cx, 8, cz), (jx, 1, jz),
                                                      depth=1)
        out.append(shared["Level_cams"][TRAFFIC_CAMERA])
    elif kind == "accident+jump":
        crash_s, jump_s = event[1], event[2]
        out.append(zone(f"accidentzone{L}", "accident", road, crash_s))
        (wx, wz), heading = road.side(crash_s + 25, ROAD_WIDTH / 2 + 3)
        out.append(obj(f"crashsite{L}", pos=(wx, 0, wz), rot=(0, heading, 0), children=[
            car(f"crash{L}car0", (0, 0, 0), 35, "#A93226", tag="Untagged"),
            car(f"crash{L}car1", (1.5, 0, 3.5), -20, "#1F618D", tag="Untagged"),
            obj(f"crash{L}cone", pos=(-2.5, 0.4, -3), shape=shape("cylinder", (0.5, 0.8, 0.5), "#E67E22")),
        ]))
        # The accident's camera is also this level's opening shot: it looks down the street to the crash.
        (cx, cz), _ = road.side(crash_s - 10, -12)
        shared["Level_cams"][ACCIDENT_CAMERA] = camera(f"Level_cams{ACCIDENT_CAMERA}", (cx, 7, cz),
                                                       (wx, 1, wz), depth=1)
        out.append(shared["Level_cams"][ACCIDENT_CAMERA])

        out.append(zone(f"jumpzone{L}", "pujmp", road, jump_s))
        gap_from, gap_to = jump_s + 12, jump_s + 44
        (rx, rz), rheading = road.at((gap_from + gap_to) / 2)
        out.append(obj(f"river{L}", pos=(rx, 0, rz), rot=(0, rheading, 0), children=[
            obj(f"river{L}water", pos=(0, 0.03, 0), shape=shape("box", (240, 0.02, gap_to - gap_from - 4),
                                                                "#2E6FB0")),
            obj(f"river{L}brokenl", pos=(0, 0.3, -(gap_to - gap_from) / 2 + 1),
                shape=shape("box", (ROAD_WIDTH + 1, 0.6, 3), "#7F7F7F")),
            obj(f"river{L}brokenr", pos=(0, 0.3, (gap_to - gap_from) / 2 - 1),
                shape=shape("box", (ROAD_WIDTH + 1, 0.6, 3), "#7F7F7F")),
        ]))
        (qx, qz), qheading = road.at(jump_s + 6)
        shared["extraob"][7] = obj("extraob7", active=False, pos=(qx, 0, qz), rot=(0, qheading, 0), children=[
            obj("jumpramp", pos=(0, 0.8, 0), rot=(-12, 0, 0), shape=shape("box", (ROAD_WIDTH - 1, 0.3, 8),
                                                                         "#AF601A")),
            obj("jumpflagl", pos=(-ROAD_WIDTH / 2, 2, 0), shape=shape("box", (0.2, 4, 0.2), "#F1C40F")),
            obj("jumpflagr", pos=(ROAD_WIDTH / 2, 2, 0), shape=shape("box", (0.2, 4, 0.2), "#F1C40F")),
        ])
        out.append(shared["extraob"][7])
        (cx, cz), _ = road.side(gap_from, 30)
        (mx, mz), _ = road.at((gap_from + gap_to) / 2)
        shared["Level_cams"][JUMP_CAMERA] = camera(f"Level_cams{JUMP_CAMERA}", (cx, 10, cz), (mx, 2, mz), depth=1)
        out.append(shared["Level_cams"][JUMP_CAMERA])
        shared["positions"][0] = pose("positions0", road, jump_s + 52)
        out.append(shared["positions"][0])
        k = ARROWS_AFTER_JUMP
        shared["directionarrows"][k] = arrows(f"directionarrows{k}", road, jump_s + 70, event_finish(L) - 10,
                                              False)
        out.append(shared["directionarrows"][k])
    return out


def event_finish(L):
    return LEVELS[L]["finish"]


# ---------------------------------------------------------------------------------------------
# The buses


def day_bus(index):
    b = bus(index)
    B = index
    b["components"] = [c for c in b["components"] if c["type"] != "Playeroffroadnew"] + [
        {"type": "Player2", "manager": "manager"}]
    kids = b["children"]
    # The drop-off view wins over the stop view, which stays shown behind it.
    kids[ROUTE_PLACES.place("bus", "kDropOffView")]["components"][0]["depth"] = 1.5
    kids[ROUTE_PLACES.place("bus", "kStopView")]["components"][0]["depth"] = 1.2
    # Children 12 to 14: the destination board, mirrors and the roof sign.
    kids += [
        obj(f"bus{B}board", pos=(0, 2.9, 5.52), shape=shape("box", (2.0, 0.4, 0.05), "#F39C12")),
        obj(f"bus{B}mirrors", pos=(0, 2.4, 5.6), shape=shape("box", (3.2, 0.3, 0.1), "#17202A")),
        obj(f"bus{B}roofsign", pos=(0, 3.4, 0), shape=shape("box", (1.2, 0.4, 3), "#ECF0F1")),
    ]
    return b


# ---------------------------------------------------------------------------------------------
# The interface


call = calls_to("GameManager2")


INSTRUCTIONS = [
    "Drive to the bus stop and pick up the passengers.",
    "Follow the arrows and mind the traffic on the old town's streets.",
    "The streets are wet: brake early and keep your passengers comfortable.",
]


def interface():
    controls = obj("rcccanvas", rect=rect((0.5, 0.5), (1920, 1080)), components=[
        DRIVING_CONTROLS], children=[
        pedals(cruise_holder=True),
    ])
    elans = []
    for k in range(PLACES.count("kAnnouncementCount")):
        # Child 0 is the chosen announcement's highlight.
        elans.append(button(f"elanbuttons{k}", f"ANN {k + 1}", (0.5 + k * 0.07, 0.93), (120, 60), [call(f"elan{k + 1}")],
                            lead=[panel(f"elanchosen{k}", "#F1C40F80", size=(120, 8), offset=(0, -34))]))
    ui = obj("ui", active=False, rect=rect((0.5, 0.5), (1920, 1080)), children=[
        controls,
        button("enginebtn", "ENGINE", (0.5, 0.12), (240, 100), [call("enginebtnfun")], colour="#B03A2E",
               # The hint is child 0: the tap hides it and leaves the button's label.
               lead=[label("enginehint", "Tap ENGINE to set off", (0.5, 1.5), (420, 50), font=26)]),
        button("pausebtn", "II", (0.04, 0.93), (80, 80), [call("Pause")]),
        button("hornbtn", "HORN", (0.9, 0.55), (130, 70), [call("horn")]),
        button("horn2btn", "HORN 2", (0.9, 0.47), (130, 70), [call("horn2")]),
        button("horn3btn", "HORN 3", (0.9, 0.39), (130, 70), [call("horn3")]),
        button("horn4btn", "HORN 4", (0.9, 0.31), (130, 70), [call("horn4")]),
        button("speed1xbtn", "70", (0.05, 0.75), (100, 60), [call("speed1x")]),
        button("speed2xbtn", "90", (0.11, 0.75), (100, 60), [call("speed2x")]),
        button("speed3xbtn", "110", (0.17, 0.75), (100, 60), [call("speed3x")]),
        button("cruizebtn", "CRUISE", (0.05, 0.66), (120, 60), [call("Cruze")]),
        button("cruiseoffbtn", "CRUISE OFF", (0.13, 0.66), (170, 60), [call("Cruzeoff")]),
        button("dragonbtn", "LOOK", (0.05, 0.57), (100, 60), [call("dragon")]),
        button("dragoffbtn", "BACK", (0.11, 0.57), (100, 60), [call("dragoff")]),
        button("fogonbtn", "FOG", (0.05, 0.48), (100, 60), [call("fogon")]),
        button("fogoffbtn", "NO FOG", (0.11, 0.48), (100, 60), [call("fogoff")]),
        button("daybtn", "DAY", (0.15, 0.93), (140, 60), [call("daysky")]),
        button("eveningbtn", "EVENING", (0.23, 0.93), (140, 60), [call("Eveningsky")]),
        button("rainbtn", "RAIN", (0.31, 0.93), (140, 60), [call("badalsky")]),
        button("resetbtn", "RESET", (0.05, 0.39), (120, 60), [call("Gamerestart")]),
    ] + elans)

    result_button = result_buttons(call)

    instructions = []
    for k, text in enumerate(INSTRUCTIONS):
        p = panel(f"instructionpanel{k}", "#17202AE0", (0.5, 0.5), (1000, 360), children=[
            label(f"instruction{k}text", text, (0.5, 0.65), (950, 140), font=40),
            button(f"instruction{k}close", "DRIVE", (0.5, 0.2), (240, 90),
                   [{"call": "InstructionPanel.close", "target": f"instructionpanel{k}"}]),
        ])
        p["components"].append({"type": "InstructionPanel", "ui": "ui"})
        instructions.append(p)

    rate = panel("ratepanel", "#1B2631F0", (0.5, 0.5), (900, 420), active=True, children=[
        label("ratetitle", "Enjoying the ride? Rate us!", (0.5, 0.75), (850, 80), font=44),
        result_button("rateusbtn", "RATE", (0.3, 0.3), "rateus"),
        result_button("rateuslaterbtn", "LATER", (0.7, 0.3), "rateuslater"),
    ])
    reward = panel("rewardpanel", "#7D6608E0", (0.5, 0.5), (900, 480), children=[
        label("rewardtitle", "REWARD", (0.5, 0.8), (850, 80), font=56),
        label("rewardlevelcoins", "500", (0.5, 0.6), (400, 70), font=48),
        label("rewardtotalcoins", "0", (0.5, 0.45), (400, 60), font=36),
        result_button("rewardbtn", "COLLECT", (0.5, 0.2), "rewardfun"),
        rate,  # over the reward until the player answers it
    ])
    complaint = obj("passengertext", active=False, rect=rect((0.5, 0.72), (1100, 150)),
                    components=[{"type": "Image", "color": "#00000090"},
                                {"type": "Text", "text": "Passenger:", "fontSize": 30}])
    return obj("Canvas", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        ui,
        # The skip is offered with the intro's letterbox and goes with it.
        obj("panelanim", active=False, rect=rect((0.5, 0.5), (1920, 1080)), children=[
            panel("movietop", "#000000", (0.5, 1), (1920, 110), active=True),
            panel("moviebottom", "#000000", (0.5, 0), (1920, 110), active=True),
            button("skpbtn", "SKIP", (0.92, 0.08), (180, 80), [call("skipfun")]),
        ]),
    ] + instructions + [
        button("btn2x", "2X", (0.08, 0.08), (140, 80), [call("Animation2XSpeed", 2.0)], active=False),
        button("pickdooropen", "OPEN DOORS", (0.5, 0.12), (300, 100), [call("pickdooropenfun")], active=False,
               colour="#1E8449"),
        button("pickdoorclose", "CLOSE DOORS", (0.5, 0.12), (300, 100), [call("pickdoorclosefun")],
               active=False, colour="#B03A2E"),
        button("dooropen", "OPEN DOORS", (0.5, 0.12), (300, 100), [call("dooropenfun")], active=False,
               colour="#1E8449"),
        label("addcount", "Ad in 3 s", (0.5, 0.85), (500, 80), font=48, active=False),
        complaint,
    ] + [label(f"alltextspassengers{k}", text, (0.5, 0.68), (1050, 70), font=40, active=False)
         for k, text in enumerate(COMPLAINTS)] + [
        panel("extraob5", "#00000090", (0.5, 0.2), (1500, 170), children=[
            label("policetext", "", (0.5, 0.5), (1450, 150), font=36)]),
        panel("extraob4", "#F5F5DC", (0.8, 0.55), (360, 220), children=[
            label("licencetext", "DRIVING LICENCE\nBUS PAPERS", (0.5, 0.5), (340, 200), font=30,
                  colour="#17202A")]),
        label("extraob10", "WELCOME TO YOUR DESTINATION", (0.5, 0.8), (1200, 100), font=60, active=False,
              colour="#F7DC6F"),
        label("extraob11", "<  TURN LEFT", (0.5, 0.7), (600, 90), font=56, active=False, colour="#F1C40F"),
        label("extraob12", "TURN RIGHT  >", (0.5, 0.7), (600, 90), font=56, active=False, colour="#F1C40F"),
        panel("v_panel", "#00000080", children=[label("victorytext", "WELL DRIVEN!", (0.5, 0.6), (900, 140),
                                                      font=96, colour="#F1C40F")]),
        reward,
        panel("completepanel", "#0B3D2ECC", children=[
            label("completetitle", "LEVEL COMPLETE", (0.5, 0.8), (900, 100), font=72),
            label("levelcoinscaption", "Coins earned", (0.4, 0.64), (400, 60)),
            label("levelcoins", "0", (0.6, 0.64), (300, 60), font=48),
            label("totalcoinscaption", "Total coins", (0.4, 0.55), (400, 60)),
            label("totalcoins", "0", (0.6, 0.55), (300, 60), font=48),
            label("timecaption", "Time", (0.4, 0.46), (400, 60)),
            label("timeTaken", "00:00", (0.6, 0.46), (300, 60), font=48),
            result_button("nextbtn", "NEXT", (0.65, 0.3), "next"),
            result_button("completerestartbtn", "RESTART", (0.5, 0.3), "restart"),
            result_button("completehomebtn", "HOME", (0.35, 0.3), "home"),
        ]),
        fail_panel(result_button),
        pause_panel(result_button, extra=[result_button("giveupbtn", "GIVE UP", (0.5, 0.2), "fail")]),
        loading_cover("adloadingtext"),
        panel("black_p", "#000000"),
    ])


# ---------------------------------------------------------------------------------------------
# Sounds: allsounds by position, as the controller and the vehicle's triggers use them


# The sound list's order is declared in tools/places/day.json (by clip name); each clip's length and
# whether it loops are here.
SOUNDS = {
    "day/intro_theme": (14, False), "day/street_ambience": (30, True), "day/door": (1.6, False),
    "day/horn": (1.2, False), "day/door_chime": (1.5, False), "day/intro_voice": (6, False),
    "day/zone_chime": (1.2, False), "day/rain": (60, True), "day/seatbelt_prompt": (2.5, False),
    "day/announcement_1": (3.5, False), "day/announcement_2": (4, False), "day/announcement_3": (3.5, False),
    "day/announcement_4": (4.5, False), "day/announcement_5": (4, False), "day/unused": (1, False),
    "day/intro_rain": (10, False), "day/intro_night": (11, False), "day/accident": (4, False),
    "voice checkpost1": (4.2, False), "voice checkpost2": (3.8, False), "voice checkpost3": (2.2, False),
    "voice checkpost4": (2.6, False), "voice checkpost5": (3.0, False), "day/jump": (6, False),
    "day/traffic_jam": (8, False), "day/left_turn_prompt": (1.6, False), "day/right_turn_prompt": (1.6, False),
    "day/horn_2": (1.0, False), "day/car_crash": (1.4, False), "day/horn_3": (1.1, False),
    "day/horn_4": (1.3, False),
}
SOUND_COUNT = PLACES.count("kSoundCount")


def source(name, length, loop=False):
    src = {"type": "AudioSource", "clip": {"name": name, "length": length}}
    if loop:
        src["loop"] = True
    return src


def sounds():
    out = []
    for k, name in enumerate(PLACES.list_names("sounds")):
        length, loop = SOUNDS[name]
        out.append(obj(f"allsounds{k}", components=[source(name, length, loop)]))
    out.append(obj("gamemusic0", components=[source("day/driving_music", 120, True)]))
    for k in range(len(COMPLAINTS)):
        out.append(obj(f"alltextsounds{k}", components=[source(f"voice complaint{k + 1}", 2.5)]))
    return obj("sounds", children=out)


# ---------------------------------------------------------------------------------------------
# The scene


def names(prefix, count):
    return [f"{prefix}{i}" for i in range(count)]


def controller_component():
    n = len(LEVELS)
    return {
        "type": "GameManager2",
        "levels": names("levels", n), "startpos": names("startpos", n), "pickpos": names("pickpos", n),
        "Players": names("Players", len(BUS_COLOURS)), "Level_cams": names("Level_cams", CAMERA_COUNT),
        "extraob": names("extraob", PLACES.count("kExtraCount")), "instructionpanel": names("instructionpanel", 3),
        "cutscenes": names("cutscenes", 2), "traffic": names("traffic", n), "checkpoints": names("checkpoints", n),
        "destinationpoint": ["destinationpoint0"], "walkpeople": names("walkpeople", n),
        "idlepeople": names("idlepeople", n), "directionarrows": names("directionarrows", ARROW_COUNT),
        "skyboxobjects": ["skyboxobjects0"], "mainfloorcity": ["mainfloorcity0", "mainfloorcity1"],
        "positions": ["positions0"], "elanbuttons": names("elanbuttons", PLACES.count("kAnnouncementCount")), "routes": names("routes", n),
        **{f: f for f in ["ui", "rcc_cam", "mainrcc_cam", "completepanel", "pause_p", "fail_p", "v_panel",
                          "ratepanel", "rewardpanel", "black_p", "addloadingpannel", "addcount", "panelanim",
                          "skpbtn", "cruizebtn", "racebtn", "enginebtn", "btn2x", "dooropen", "pickdooropen",
                          "pickdoorclose", "mobiledrag", "directionlight", "levelcoins", "totalcoins",
                          "rewardlevelcoins", "rewardtotalcoins", "timeTaken", "passengertext", "policetext"]},
        "alltextspassengers": names("alltextspassengers", len(COMPLAINTS)),
        "allsounds": names("allsounds", SOUND_COUNT), "gamemusic": ["gamemusic0"],
        "alltextsounds": names("alltextsounds", len(COMPLAINTS)),
        "skyboxesmat": ["Skybox/Day", "Skybox/Evening", "Skybox/Cloudy"],
    }


def weather():
    return obj("Weather", components=[{
        "type": "Skyboxe_BlenderController", "skyboxBlender": "skyboxBlender",
        "headLights": [f"headLights{i}" for i in range(2 * len(BUS_COLOURS))],
        "headlightOnButton": "headlightOnButton", "headlightOffButton": "headlightOffButton",
        "weatherButtons": ["weatherButtons0", "weatherButtons1", "weatherButtons2"],
        "rainParticleSystem": ["rainParticleSystem0"], "jugnuParticleSystem": ["jugnuParticleSystem0"],
        "FogParticleSystem": ["FogParticleSystem0"], "directionalLigth": "directionalLigth",
        "sunSource": "sunSource", "dayColor": "#FFF4E5", "dayLightIntensity": 1.1, "dayExposure": 1.1,
        "rainColor": "#9AA3AD", "rainLightIntensity": 0.6, "rainExposure": 0.7, "nightColor": "#3B4A7A",
        "nightLightIntensity": 0.25, "nightExposure": 0.35, "roadMaterial": "Route/Road",
        "Mountain_material": "Route/Mountains", "Mountain_day_color": "#7D8F6A", "Mountain_Night_color": "#2E3440",
    }], children=[
        # The weather controller's own buttons; this scene's weather buttons are the controller's.
        obj("weatherButtons0", active=False, components=[{"type": "Button"}], children=[obj("daychosen"), obj("daylocked")]),
        obj("weatherButtons1", active=False, components=[{"type": "Button"}], children=[obj("rainchosen"), obj("rainlocked")]),
        obj("weatherButtons2", active=False, components=[{"type": "Button"}], children=[obj("nightchosen"), obj("nightlocked")]),
        obj("headlightOnButton", active=False),
        obj("headlightOffButton", active=False),
    ])


def scene():
    n = len(LEVELS)
    expect_count(PLACES, "kLevelCount", n)
    shared = {key: {} for key in ["startpos", "pickpos", "checkpoints", "destinationpoint", "Level_cams",
                                  "directionarrows", "routes", "traffic", "extraob", "positions"]}
    roots = [level(i, plan, shared) for i, plan in enumerate(LEVELS)]
    # The intro cameras ride with their level; every other camera of the list waits in one place.
    for L, root in enumerate(roots):
        c = INTRO_CAMERA[L]
        if c in shared["Level_cams"] and not any(ch is shared["Level_cams"][c] for ch in root["children"]):
            root["children"].append(shared["Level_cams"][c])
    for L, root in enumerate(roots):
        for k in set([ARROWS_ON[L], ARROWS_TO_STOP.get(L, -1), ARROWS_SKIP_LEVEL1 if L == 1 else -1]):
            if k >= 0 and not any(ch is shared["directionarrows"][k] for ch in root["children"]):
                root["children"].append(shared["directionarrows"][k])
    # Shown by the skip on the first two levels: a welcome banner over the street.
    for k in range(2):
        (x, z), heading = Road(LEVELS[k]["road"], (k * LEVEL_SPACING, 0)).at(60)
        roots[k]["children"].append(obj(f"cutscenes{k}", active=False, pos=(x, 0, z), rot=(0, heading, 0),
                                        children=[
                                            obj(f"banner{k}postl", pos=(-6, 3.5, 0),
                                                shape=shape("box", (0.5, 7, 0.5), "#AF601A")),
                                            obj(f"banner{k}postr", pos=(6, 3.5, 0),
                                                shape=shape("box", (0.5, 7, 0.5), "#AF601A")),
                                            obj(f"banner{k}cloth", pos=(0, 6.5, 0),
                                                shape=shape("box", (12, 1.4, 0.2), "#F7DC6F")),
                                        ]))
    spare_cameras = [camera(f"Level_cams{c}", (0, 30, -40), (0, 0, 0), depth=1) for c in range(CAMERA_COUNT)
                     if c not in shared["Level_cams"]]
    spare_props = [obj(f"extraob{k}", active=False) for k in range(13)
                   if k not in shared["extraob"] and k not in (4, 5, 10, 11, 12)]
    spare_arrows = [obj(f"directionarrows{k}", active=False) for k in range(ARROW_COUNT)
                    if k not in shared["directionarrows"]]

    def floor(name, colour, active):
        tiles = [obj(f"{name}tile{L}", pos=(L * LEVEL_SPACING, -0.5, 300),
                     shape=shape("box", (LEVEL_SPACING - 20, 1, 760), colour), components=[solid()])
                 for L in range(n)]
        return obj(name, active=active, children=tiles)

    rig = obj("mainrcc_cam", pos=(0, 4, -14), components=[{"type": "ChaseCamera", "distance": 15, "height": 3.5}],
              children=[
                  obj("rcc_cam", components=[{"type": "Camera", "depth": 2, "farClipPlane": 1000}]),
                  obj("target", pos=(0, -2.5, 15)),
                  obj("skyboxobjects0", active=False, pos=(0, 18, 10),
                      components=[{"type": "ParticleSystem", "emissionRate": 800}]),
                  rain_with_lightning((0, 18, 10)),
                  obj("FogParticleSystem0", active=False, pos=(0, 2, 20),
                      components=[{"type": "ParticleSystem", "emissionRate": 30}]),
                  obj("jugnuParticleSystem0", active=False, pos=(0, 1, 15),
                      components=[{"type": "ParticleSystem", "emissionRate": 12}]),
              ])
    # The sky and weather objects start before the controller, which sets the level's weather at its start.
    objects = [
        obj("directionlight", rot=(50, -30, 0), children=[
            obj("directionalLigth", components=[{"type": "Light", "color": "#FFF4E5", "intensity": 1.1}])]),
        obj("sunSource", active=False, pos=(300, 400, 900), shape=shape("sphere", (40, 40, 40), "#FFF2B0")),
        obj("skyboxBlender", components=[{"type": "SkyboxBlender",
                                          "skyboxMaterials": ["Skybox/Day", "Skybox/Rain", "Skybox/Night"],
                                          "makeFirstMaterialSkybox": True, "rotationSpeed": 4,
                                          "updateLighting": True}]),
        weather(),
        obj("manager", components=[controller_component()]),
        floor("mainfloorcity0", "#6E7B6A", True), floor("mainfloorcity1", "#4D5656", False),
    ] + roots + [
        obj("startpositions", children=[shared["startpos"][L] for L in range(n)]),
        obj("stoppositions", children=[shared["pickpos"][L] for L in range(n)]),
        obj("dayroutes", children=[shared["routes"][L] for L in range(n)]),
        obj("sparecameras", children=spare_cameras),
        obj("spareprops", children=spare_props + spare_arrows),
    ] + [day_bus(b) for b in range(len(BUS_COLOURS))] + [
        rig,
        obj("mobiledrag", active=False, components=[
            {"type": "MobileDragCamera", "target": "target", "distance": 16, "verticalOffset": 3},
            {"type": "Camera", "depth": 3}]),
        sounds(),
        *with_photo_camera(interface()),
    ]
    return {"name": "Gameplay2", "objects": objects}


def main():
    return write_scenes({SCENE: scene})


if __name__ == "__main__":
    sys.exit(main())
