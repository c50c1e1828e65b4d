#!/usr/bin/env python3
"""Writes the classic city mode's driving scene, GameplayClassic.json.

The nine city levels are described compactly below (LEVELS): each level's
road as a polyline with rounded corners and, by distance along it, the zones
the bus meets and the stop where the level ends. Everything else (the stops
and their passengers, the intro cameras, the cut scenes, the two cities, the
six buses, the interface) is built from that and from the tables here. The
small builders and the road geometry are the route scene's.

    python3 tools/classic_scene.py --out DIR  # writes the scene into DIR (the build does, into build/assets/scenes)
    python3 tools/classic_scene.py --list     # names the file it writes
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_places import Places, expect_count  # noqa: E402
from route_scene import (with_photo_camera, bus_wheels, calls_to, result_buttons, complete_panel, fail_panel, pause_panel, loading_cover, pedals, DRIVING_CONTROLS, write_scenes, day_sky, Road, ROAD_WIDTH, obj, shape, trigger, solid, rect, button, label, panel,  # noqa: E402
                         camera, figure, buildings, trees, waypoints, pose, BUS_COLOURS, PASSENGER_COLOURS)

SCENE = "GameplayClassic.json"
# The mode's counts and the order of its sound list, as its code indexes them (tools/places/classic.json).
PLACES = Places("classic")

LEVEL_SPACING = 600.0  # the levels lie side by side along x, each on its own ground
START = 12.0           # metres along the road where the bus starts

# Each level: its road (corner points, metres, from the level's origin), the
# destination zone at `end` (a "complete" stop or the "final" zone), the zones
# on the way (tag, distance) and fail zones beside the road (distance, side
# offset, length, width). `theme` is the ground's colour.
LEVELS = [
    {"road": [(0, 0), (0, 280)], "end": ("complete1", 250), "theme": "#7E8C6A"},
    {"road": [(0, 0), (0, 200), (220, 200)], "end": ("complete2", 360), "zones": [("celebration", 120)],
     "theme": "#86916F"},
    {"road": [(0, 0), (0, 160), (-180, 160), (-180, 320)], "end": ("complete3", 440),
     "fails": [(90, 22, 40, 16), (300, -22, 40, 16)], "theme": "#7A8A68"},
    {"road": [(0, 0), (0, 240), (160, 240)], "end": ("complete4", 360), "theme": "#8A9371"},
    {"road": [(0, 0), (0, 300), (-160, 300)], "end": ("complete5", 420), "zones": [("Trafic trigger", 140)],
     "theme": "#7F8D6B"},
    {"road": [(0, 0), (0, 220), (200, 220), (200, 380)], "end": ("complete6", 520),
     "zones": [("stoppoint6", 130)], "theme": "#84906D"},
    {"road": [(0, 0), (0, 180), (180, 180)], "end": ("final", 320), "fails": [(120, -24, 50, 18)],
     "theme": "#7B8B69"},
    {"road": [(0, 0), (0, 200), (-200, 200), (-200, 330)], "end": ("complete4", 480), "theme": "#889270"},
    {"road": [(0, 0), (0, 260), (220, 260)], "end": ("final", 420), "theme": "#808E6C"},
]

# The opening shot of each level, as its controller's intro table has it:
# intro camera, waiting passengers and walkers.
INTRO = [(0, 0, 0), (1, 1, 1), (2, 2, 2), (3, 3, 3), (4, 5, 5), (5, 6, 6), (7, 7, 8), (8, 8, 9), (9, 9, 10)]
CELEBRATION_LEVEL = 1
TRAFFIC_LEVEL = 4      # idlepeople4, walkpeople4, animationpositions0, cutscenes1
PICK_UP_LEVEL = 5      # Level_cams6, walkpeople7, animationpositions1, directionarrows, destinationpoint0
SET_DOWN_AHEAD = 10.0  # the bus is set down this far past a cut-scene or pick-up zone

ZONE_COLOURS = {"final": "#22CC5560", "fail": "#C0392BA0", "stoppoint6": "#FFCC0060", "celebration": "#CC55FF50",
                "Trafic trigger": "#FF884450"}
ROAD_COLOUR = "#3A3A3A"
DOOR_SIDE = ROAD_WIDTH / 2 + 3.5  # the shelters stand this far right of the road's middle


def zone(name, tag, road, s, depth=4.0, width=ROAD_WIDTH + 2, height=4.0):
    (x, z), heading = road.at(s)
    colour = ZONE_COLOURS.get(tag, "#22CC5560")
    return obj(name, tag=tag, pos=(x, height / 2, z), rot=(0, heading, 0),
               shape=shape("box", (width, height, depth), colour), components=[trigger()])


def people(name, road, s, offset, count, shift, active=True, components=None):
    """A group of passengers standing beside the road, facing it."""
    (x, z), heading = road.side(s, offset)
    crowd = [figure(f"{name}_{k}", (-0.3 + (k % 2) * 0.8, 0, -1.6 + k * 0.9), PASSENGER_COLOURS[(k + shift) % 7],
                    rot=-90) for k in range(count)]
    return obj(name, active=active, pos=(x, 0, z), rot=(0, heading, 0), components=components, children=crowd)


def walk_path(name, road, s_from, offset_from, s_to, offset_to, steps=3):
    """Waypoints in the world from a stop to the bus's door: the follower's
    `path` under a holder of its own, bound as "holder/path"."""
    points = []
    for k in range(steps + 1):
        f = k / steps
        (x, z), _ = road.side(s_from + (s_to - s_from) * f, offset_from + (offset_to - offset_from) * f)
        points.append(obj(f"{name}{k}", pos=(x, 0, z)))
    return obj(name, children=[obj("path", children=points)])


def path_of(holder):
    return holder["name"] + "/path"


def shelter(name, road, s):
    (x, z), heading = road.side(s, DOOR_SIDE + 1.2)
    return obj(name, pos=(x, 0, z), rot=(0, heading, 0), children=[
        obj(f"{name}roof", pos=(0, 2.8, 0), shape=shape("box", (2.4, 0.2, 6), "#2E4053")),
        obj(f"{name}back", pos=(1.1, 1.4, 0), shape=shape("box", (0.15, 2.8, 6), "#5D6D7E")),
        obj(f"{name}sign", pos=(-0.6, 1.6, 3.4), shape=shape("cylinder", (0.15, 3.2, 0.15), "#C0392B")),
    ])


def level(index, layout):
    L = index
    origin = (L * LEVEL_SPACING, 0.0)
    road = Road(layout["road"], origin)
    end_tag, end_s = layout["end"]
    cam, idle, walk = INTRO[L]
    children = [
        obj(f"ground{L}", pos=(origin[0], -0.5, origin[1] + 220), shape=shape("box", (560, 1, 620), layout["theme"]),
            components=[solid()]),
        obj(f"road{L}", children=road.strips(f"road{L}strip", ROAD_COLOUR)),
    ]

    # The first stop beside the start: its shelter, the waiting passengers and
    # the walkers who set off for the door when the intro reaches them.
    children.append(shelter(f"firststop{L}", road, START + 4))
    children.append(people(f"idlepeople{idle}", road, START + 4, DOOR_SIDE + 0.5, 4, L))
    path = walk_path(f"walkpath{L}_", road, START + 4, DOOR_SIDE, START + 3, 0.4)  # in through the door
    children.append(path)
    children.append(people(f"walkpeople{walk}", road, START + 4, DOOR_SIDE, 3, L + 2, active=False, components=[
        {"type": "WaypointFollower", "path": path_of(path), "speed": 1.2}]))
    (bx, bz), _ = road.at(START)
    (cx, cz), _ = road.side(START + 26, DOOR_SIDE + 10)
    children.append(camera(f"Level_cams{cam}", (cx, 6, cz), (bx + 0.0, 1.5, bz), depth=1))
    children.append(pose(f"startpos{L}", road, START))

    # The destination: a shelter past the zone (a "final" zone ends at the depot).
    (fx, fz), fheading = road.side(end_s + 8, DOOR_SIDE + 1.2)
    if end_tag == "final":
        children.append(obj(f"depot{L}", pos=(fx + 0.0, 0, fz), rot=(0, fheading, 0), children=[
            obj(f"depot{L}hall", pos=(10, 4, 0), shape=shape("box", (8, 8, 20), "#D5C4A1"), components=[solid()]),
            obj(f"depot{L}sign", pos=(3, 6, -8), shape=shape("box", (0.3, 2, 6), "#1F618D")),
        ]))
    else:
        children.append(shelter(f"laststop{L}", road, end_s + 8))
    children.append(zone(f"destination{L}", end_tag, road, end_s))

    for k, (tag, s) in enumerate(layout.get("zones", [])):
        children.append(zone(f"zone{L}_{k}", tag, road, s))
    for k, (s, offset, length, width) in enumerate(layout.get("fails", [])):
        (wx, wz), wheading = road.side(s, offset)
        children.append(obj(f"failzone{L}_{k}", tag="fail", pos=(wx, 0.5, wz), rot=(0, wheading, 0),
                            shape=shape("box", (width, 1, length), ZONE_COLOURS["fail"]), components=[trigger()]))

    if L == CELEBRATION_LEVEL:
        children.append(celebration(road, dict(layout["zones"])["celebration"]))
    if L == TRAFFIC_LEVEL:
        children += traffic(road, dict(layout["zones"])["Trafic trigger"])
    if L == PICK_UP_LEVEL:
        children += second_pick_up(road, dict(layout["zones"])["stoppoint6"], end_s)

    # Crossings by the junctions and by the stops: past the first shelter, before the last.
    stops = [START + 16, end_s + 16] + ([dict(layout["zones"])["stoppoint6"] + SET_DOWN_AHEAD + 12]
                                       if L == PICK_UP_LEVEL else [])
    children.append(obj(f"zebras{L}", children=road.crossings(f"zebra{L}_", stops=stops)))
    route = obj(f"routes{L}", children=waypoints(f"route{L}_", road, START + 8, end_s + 10))
    return obj(f"levels{L}", active=False, children=children), route, road


def celebration(road, s):
    """Fireworks over the road ahead, watched from the roadside."""
    (kx, kz), _ = road.at(s + 40)
    (px, pz), _ = road.side(s + 5, -14)
    colours = ["#F1C40F", "#E74C3C", "#3498DB", "#2ECC71", "#9B59B6"]
    sparks = [obj(f"firework{k}", pos=(kx - 8 + k * 4, 14 + (k % 2) * 4, kz), shape=shape("sphere", (2, 2, 2),
                                                                                      colours[k % 5]))
              for k in range(5)]
    banner = obj("celebrationbanner", pos=(kx, 6, kz), shape=shape("box", (14, 2, 0.3), "#C0392B"))
    return obj("cutscenes0", active=False, children=[
        camera("cameras0", (px, 5, pz), (kx, 8, kz), depth=1, active=True),
        banner,
    ] + sparks)


def traffic(road, s):
    """A busy crossing: cars pass in front of the bus while passengers cross to it."""
    stop_s = s + SET_DOWN_AHEAD
    cross_s = stop_s + 18
    (kx, kz), heading = road.at(cross_s)
    (px, pz), _ = road.side(stop_s - 6, DOOR_SIDE + 8)
    cars = []
    for k in range(3):
        # Each car runs to and fro across the road, beyond the bus's nose.
        ends = [road.side(cross_s + k * 3, off)[0] for off in (-40, 40)]
        lane = obj(f"trafficlane{k}", children=[obj("path", children=[
            obj(f"trafficlane{k}_{n}", pos=(p[0], 0, p[1])) for n, p in enumerate(ends)])])
        (sx, sz), _ = road.side(cross_s + k * 3, -40 + k * 20)
        cars.append(lane)
        cars.append(obj(f"trafficcar{k}", pos=(sx, 0.8, sz), rot=(0, heading + 90, 0),
                        shape=shape("box", (1.9, 1.5, 4.4), ["#5D6D7E", "#A93226", "#1F618D"][k]),
                        components=[{"type": "WaypointFollower", "path": f"trafficlane{k}/path", "speed": 8 + k,
                                     "loop": True}]))
    far = DOOR_SIDE + 12
    path = walk_path("crossingpath", road, cross_s - 4, -far + 2, stop_s + 3, 2.6)
    return [
        obj("cutscenes1", active=False, children=[
            camera("trafficview", (px, 7, pz), (kx, 1, kz), depth=1, active=True)] + cars),
        people("idlepeople4", road, cross_s - 4, -far, 3, 4),
        path,
        people("walkpeople4", road, cross_s - 4, -far + 2, 3, 5, active=False, components=[
            {"type": "WaypointFollower", "path": path_of(path), "speed": 1.4}]),
        pose("animationpositions0", road, stop_s),
    ]


def second_pick_up(road, s, end_s):
    """A stop on the way where two more passengers board."""
    stop_s = s + SET_DOWN_AHEAD
    out = [shelter("secondstop", road, stop_s + 3), pose("animationpositions1", road, stop_s)]
    (bx, bz), _ = road.at(stop_s)
    (cx, cz), _ = road.side(stop_s + 20, DOOR_SIDE + 9)
    out.append(camera("Level_cams6", (cx, 5, cz), (bx, 1.5, bz), depth=1))
    walkers = []
    for k in range(2):
        path = walk_path(f"pickuppath{k}_", road, stop_s + 2 + k, DOOR_SIDE + 0.5, stop_s + 3, 0.3)
        out.append(path)
        (wx, wz), wheading = road.side(stop_s + 2 + k, DOOR_SIDE + 0.5)
        walkers.append(obj(f"pickupwalker{k}", pos=(wx, 0, wz), rot=(0, wheading - 90, 0), components=[
            {"type": "WaypointFollower", "path": path_of(path), "speed": 1.0, "enabled": False},
            {"type": "Animator"},
        ], children=[
            obj(f"pickupwalker{k}body", pos=(0, 0.85, 0), shape=shape("capsule", (0.55, 1.7, 0.55),
                                                                     PASSENGER_COLOURS[k + 3])),
            obj(f"pickupwalker{k}head", pos=(0, 1.85, 0), shape=shape("sphere", (0.35, 0.35, 0.35), "#E0B48C")),
        ]))
    out.append(obj("walkpeople7", children=walkers))

    def arrows(name, s_from, s_to, active):
        marks = []
        a = s_from
        while a < s_to:
            (ax, az), aheading = road.at(a)
            marks.append(obj(f"{name}_{len(marks)}", pos=(ax, 0.05, az), rot=(0, aheading, 0),
                             shape=shape("box", (1.6, 0.05, 4), "#F1C40F")))
            a += 35
        return obj(name, active=active, children=marks)

    out.append(arrows("directionarrows0", START + 30, s - 10, True))
    out.append(arrows("directionarrows1", stop_s + 25, end_s - 10, False))
    (dx, dz), _ = road.at(end_s)
    # A gate the bus drives through, standing on the road: a band across it, a post on each side, a bar
    # overhead higher than the bus.
    (_, _), dheading = road.at(end_s)
    green, posts = "#2ECC71", ROAD_WIDTH / 2 + 0.6
    out.append(obj("destinationpoint0", active=False, pos=(dx, 0, dz), rot=(0, dheading, 0), children=[
        obj("destinationpoint0marker", pos=(0, 0.04, 0), shape=shape("box", (ROAD_WIDTH, 0.04, 1.2), green)),
        obj("destinationpoint0postleft", pos=(-posts, 2.5, 0), shape=shape("cylinder", (0.3, 5, 0.3), green)),
        obj("destinationpoint0postright", pos=(posts, 2.5, 0), shape=shape("cylinder", (0.3, 5, 0.3), green)),
        obj("destinationpoint0bar", pos=(0, 4.9, 0), shape=shape("box", (2 * posts + 0.3, 0.5, 0.3), green)),
    ]))
    return out


def cities(roads):
    """The full city (every house and tree along the roads) and the lighter one (houses only, fewer)."""
    full, light = [], []
    for L, (layout, road) in enumerate(zip(LEVELS, roads)):
        houses = buildings(f"house{L}_", road, L, START + 4, layout["end"][1])
        full.append(obj(f"city{L}", children=houses + [obj(f"trees{L}", children=trees(f"tree{L}_", road, L))]))
        light.append(obj(f"lightcity{L}", children=[
            obj(f"light{h['name']}", pos=tuple(h["position"]), rot=tuple(h.get("rotation", (0, 0, 0))),
                shape=h["shape"], components=[solid()]) for h in houses[::2]]))
    return [obj("Enov", active=False, children=full), obj("Enov2gb", active=False, children=light)]


# ---------------------------------------------------------------------------------------------
# The buses


def group(name, seated, shift):
    """Three passengers: in their seats, or stepping down beside the door."""
    if seated:
        spots = [(-0.5 + (k % 2) * 1.0, 1.2, 2.5 - k * 1.6) for k in range(3)]
    else:
        spots = [(2.2 + k * 0.7, 0, 3.0 - k * 0.9) for k in range(3)]
    return obj(name, active=False, children=[figure(f"{name}_{k}", p, PASSENGER_COLOURS[(k + shift) % 7])
                                             for k, p in enumerate(spots)])


def bus(index):
    B = index
    length = 11.0
    wheels = bus_wheels(f"coach{B}")
    # The door view, then a seated and an alighting group for each destination, in the order that
    # tools/places/classic.json declares; the body and the wheels come after.
    made = [camera(f"coach{B}doorview", (7, 3, 7), (1.2, 1.5, 2.5), depth=1)]
    for k in range(1, PLACES.count("kDestinationCount") + 1):
        made.append(group(f"coach{B}seated{k}", True, B + k))
        made.append(group(f"coach{B}alighting{k}", False, B + k))
    children = PLACES.ordered_children("bus", B, {child["name"]: child for child in made})
    children.append(obj(f"coach{B}body", pos=(0, 1.9, 0), shape=shape("box", (2.5, 2.6, length), BUS_COLOURS[B]),
                        components=[solid()], children=[
                            obj(f"coach{B}windows", pos=(0, 0.5, 0),
                                shape=shape("box", (2.55, 0.9, length - 1.5), "#1B2631")),
                            obj(f"coach{B}door", pos=(1.26, -0.2, 3.0), shape=shape("box", (0.05, 2.0, 1.2),
                                                                                   "#85929E")),
                            obj(f"coach{B}stripe", pos=(0, -0.6, 0), shape=shape("box", (2.56, 0.2, length),
                                                                                "#FFFFFF")),
                        ]))
    return obj(f"Players{B}", tag="Player", active=False, components=[
        {"type": "Rigidbody", "mass": 10000, "drag": 0.01, "angularDrag": 0.5, "centerOfMass": [0, 1.2, 0]},
        {"type": "VehicleController", "maxSpeed": 70, "engineTorque": 9000, "brakeTorque": 12000},
        {"type": "Animator", "enabled": False},
        {"type": "Player", "manager": "manager"},
    ], children=children + wheels)


# ---------------------------------------------------------------------------------------------
# The interface


call = calls_to("GameManager")


def interface():
    controls = pedals()
    ui = obj("ui", active=False, rect=rect((0.5, 0.5), (1920, 1080)), components=[
        DRIVING_CONTROLS], children=[
        controls,
        button("pausebtn", "II", (0.04, 0.93), (80, 80), [call("Pause")]),
        button("hornbtn", "HORN", (0.9, 0.55), (130, 70), [call("horn")]),
        button("soundonbtn", "SOUND ON", (0.92, 0.92), (170, 60), [call("soundon")]),
        button("soundoffbtn", "SOUND OFF", (0.92, 0.84), (170, 60), [call("soundoff")]),
    ])

    result_button = result_buttons(call)

    return obj("Canvas", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        ui,
        panel("instructionpanel", "#00000090", (0.5, 0.2), (1200, 140), children=[
            label("instructiontext", "Drive your passengers to their stop.", (0.5, 0.5), (1150, 60))]),
        panel("v_panel", "#00000080", children=[label("victorytext", "WELL DONE!", (0.5, 0.6), (900, 140), font=96,
                                                      colour="#F1C40F")]),
        complete_panel(result_button),
        fail_panel(result_button, extra=[label("failtotalcoins", "", (0.5, 0.55), (300, 60), font=48)]),
        pause_panel(result_button),
        loading_cover(),
        panel("black_p", "#000000"),
    ])


def sounds():
    # The sound list's order is declared in tools/places/classic.json; the clips' lengths are here.
    lengths = {"welcome aboard": 6, "door": 1.6, "unused 2": 1, "unused 3": 1, "horn": 1.2, "mind the step": 4,
               "next stop": 4.5}
    out = [obj(f"allsounds{k}", components=[
        {"type": "AudioSource", "clip": {"name": "classic/" + n.replace(" ", "_"), "length": lengths[n]}}])
        for k, n in enumerate(PLACES.list_names("sounds"))]
    out.append(obj("gamemusic", components=[
        {"type": "AudioSource", "loop": True, "clip": {"name": "classic/city_music", "length": 120}}]))
    return obj("sounds", children=out)


def controller_component():
    def names(prefix, count):
        return [f"{prefix}{i}" for i in range(count)]

    n = len(LEVELS)
    expect_count(PLACES, "kLevelCount", n)
    return {
        "type": "GameManager",
        "levels": names("levels", n),
        "startpos": names("startpos", n),
        "Players": names("Players", len(BUS_COLOURS)),
        "Level_cams": names("Level_cams", PLACES.count("kLevelCamCount")),
        "idlepeople": names("idlepeople", PLACES.count("kIdlePeopleCount")),
        "walkpeople": names("walkpeople", PLACES.count("kWalkPeopleCount")),
        "cutscenes": names("cutscenes", 2),
        "cameras": names("cameras", 1),
        "animationpositions": names("animationpositions", 2),
        "directionarrows": names("directionarrows", 2),
        "destinationpoint": names("destinationpoint", 1),
        "routes": names("routes", n),
        **{f: f for f in ["ui", "rcc_cam", "black_p", "v_panel", "completepanel", "fail_p", "pause_p",
                          "addloadingpannel", "Enov", "Enov2gb", "levelcoins", "totalcoins", "instructionpanel",
                          "mainrcc_cam", "failtotalcoins", "gamemusic"]},
        "allsounds": names("allsounds", PLACES.count("kSoundCount")),
    }


def scene():
    roots, routes, roads = [], [], []
    for i, layout in enumerate(LEVELS):
        root, route, road = level(i, layout)
        roots.append(root)
        routes.append(route)
        roads.append(road)
    rig = obj("mainrcc_cam", pos=(0, 4, -14), components=[{"type": "ChaseCamera", "distance": 14, "height": 4.5}],
              children=[obj("rcc_cam", components=[{"type": "Camera", "depth": 2, "farClipPlane": 150}])])
    objects = [
        obj("manager", components=[controller_component()]),
        obj("directionlight", rot=(50, -30, 0), components=[{"type": "Light", "color": "#FFF4E5",
                                                              "intensity": 1.1}]),
        day_sky(),  # the classic city is always played by day
    ] + cities(roads) + roots + [obj("classicroutes", children=routes)] + [
        bus(b) for b in range(len(BUS_COLOURS))] + [rig, sounds(), *with_photo_camera(interface())]
    return {"name": "GameplayClassic", "objects": objects}


def main():
    return write_scenes({SCENE: scene})


if __name__ == "__main__":
    sys.exit(main())
