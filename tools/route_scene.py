#!/usr/bin/env python3
"""Writes the route mode's driving scene, GameplayOffroadNew.json.

The six route levels are described compactly below (LEVELS): a road as a
polyline with rounded corners, and the places along it (by distance from the
road's start) where the bus starts, stops for passengers and ends, and where
the zones of the route lie. Everything else (roads, buildings, trees, the six
buses, the interface) is built from that and from the tables here.

    python3 tools/route_scene.py --out DIR  # writes the scene into DIR (the build does, into build/assets/scenes)
    python3 tools/route_scene.py --list     # names the file it writes
"""

import math
import sys

from layout_places import Places, expect_count
from scene_output import write_scenes

SCENE = "GameplayOffroadNew.json"
# Where the mode's code finds the buses' children and the sounds, and how many levels it has.
PLACES = Places("route")

ROAD_WIDTH = 9.0
CORNER_RADIUS = 18.0
LEVEL_SPACING = 700.0  # the levels lie side by side along x, each on its own ground

# Each level: where it lies, its road (corner points, metres, relative to the
# level's origin), and places along the road by distance from its start.
#   start: the bus's start; stop: the stop zone; finish: the destination zone
#   zones: (tag, distance), tags as the bus's trigger component reads them
#   water: (distance, side offset, length, width) ponds beside the road
#   bridge: (from, to) a stretch of road on a bridge over a river
LEVELS = [
    {   # level 1: on foot in the morning, a right turn into the village
        "road": [(0, 0), (0, 260), (240, 260)],
        "start": 12, "stop": 170, "finish": 470,
        "zones": [("straight", 90), ("right", 235), ("cutscene", 320), ("checkpoint", 400)],
        "water": [(120, -26, 40, 18)],
        "theme": "#5E8C45",
    },
    {   # level 2: seated, in the rain, a left turn and a long cut scene
        "road": [(0, 0), (0, 220), (-230, 220), (-230, 420)],
        "start": 12, "stop": 150, "finish": 620,
        "zones": [("left", 195), ("cutscene", 300), ("checkpoint", 390), ("right", 420), ("checkpoint", 560)],
        "water": [(350, 24, 50, 20)],
        "theme": "#4F7542",
    },
    {   # level 3: on foot at night; the bus waits for its engine
        "road": [(0, 0), (0, 300), (200, 300)],
        "start": 12, "stop": 160, "finish": 450,
        "zones": [("straight", 80), ("cutscene", 230), ("right", 275), ("checkpoint", 380)],
        "water": [(200, 26, 36, 16)],
        "theme": "#3E5E36",
    },
    {   # level 4: seated by day, over the river bridge
        "road": [(0, 0), (0, 420), (160, 420)],
        "start": 12, "stop": 140, "finish": 540,
        "zones": [("straight", 100), ("bridge", 250), ("checkpoint", 340), ("right", 395)],
        "water": [(300, -24, 30, 16), (300, 24, 30, 16)],
        "bridge": (285, 315),
        "theme": "#6A9A4A",
    },
    {   # level 5: on foot in the rain, two turns and a short stop on the road
        "road": [(0, 0), (0, 200), (180, 200), (180, 400)],
        "start": 12, "stop": 140, "finish": 540,
        "zones": [("right", 175), ("cutscene", 260), ("left", 345), ("checkpoint", 460)],
        "water": [(300, -26, 40, 18)],
        "theme": "#55804A",
    },
    {   # level 6: seated at night along the lake
        "road": [(0, 0), (0, 240), (-200, 240), (-200, 480)],
        "start": 12, "stop": 160, "finish": 640,
        "zones": [("straight", 90), ("left", 215), ("checkpoint", 330), ("right", 405), ("cutscene", 520)],
        "water": [(330, 30, 90, 24)],
        "theme": "#3C5A3A",
    },
]

ROAD_LOOK = {"type": "Renderer", "materials": ["Route/Road"]}  # wet in the rain
ON_FOOT = {0: 0, 2: 1, 4: 2}  # level -> index of its driver start and boarding zone
ZONE_COLOURS = {
    "Finish": "#22CC5560", "stoppoint": "#FFCC0060", "cutscene": "#CC55FF50", "bridge": "#55AAFF50",
    "right": "#FFFFFF30", "left": "#FFFFFF30", "straight": "#FFFFFF30", "checkpoint": "#33FF9950",
    "water": "#2E6FB0C0", "drive": "#3399FF50",
}
BUS_COLOURS = ["#F2B705", "#D23C28", "#2E86DE", "#27AE60", "#8E44AD", "#E67E22"]
BUS_TOP_SPEED = 90  # km/h, every bus at its first gear of speed; the garage shows it
BUS_NAMES = ["City Liner", "Red Arrow", "Blue Coast", "Green Valley", "Royal Coach", "Sunset Express"]
PASSENGER_COLOURS = ["#C0392B", "#2980B9", "#16A085", "#F39C12", "#8E44AD", "#D35400", "#2C3E50"]

# ---------------------------------------------------------------------------------------------
# Small builders


def r(v, places=2):
    return round(float(v), places) + 0.0


def vec(*values):
    return [r(v) for v in values]


def obj(name, *, tag=None, active=True, pos=None, rot=None, scale=None, shape=None, rect=None,
        components=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None and any(abs(a) > 1e-6 for a in rot):
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if shape is not None:
        o["shape"] = shape
    if rect is not None:
        o["rect"] = rect
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def shape(kind, size, colour):
    return {"kind": kind, "size": vec(*size), "color": colour}


def trigger():
    return {"type": "BoxCollider", "isTrigger": True}


def solid():
    return {"type": "BoxCollider"}


def rect(anchor, size, offset=(0, 0), pivot=None):
    d = {"anchor": [r(anchor[0]), r(anchor[1])], "size": [r(size[0]), r(size[1])]}
    if offset != (0, 0):
        d["offset"] = [r(offset[0]), r(offset[1])]
    if pivot is not None:
        d["pivot"] = [r(pivot[0]), r(pivot[1])]
    return d


def calls_to(controller):
    """The button bindings of a scene whose controller, of type `controller`, sits on the object "manager"."""
    def call(operation, arg=None, target="manager", type_=controller):
        c = {"call": f"{type_}.{operation}", "target": target}
        if arg is not None:
            c["arg"] = arg
        return c
    return call


call = calls_to("GameplayController")


def text_width(text, font):
    """About how wide `text` draws in the game's bold interface font, in layout units."""
    per = {" ": 0.32, ".": 0.32, ",": 0.32, ":": 0.36, "!": 0.4, "I": 0.36, "i": 0.3, "l": 0.3}
    return sum(per.get(c, 0.68 if c.isupper() or c.isdigit() else 0.58) for c in text) * font


def fitting_font(text, width, largest=30):
    """The largest font, up to `largest`, that keeps `text` on one line inside `width`."""
    room = width - 12  # a little margin on each side of the label
    font = largest
    while font > 16 and text_width(text, font) > room:
        font -= 1
    return font


def button(name, label, anchor, size, onclick, offset=(0, 0), active=True, colour="#1F3A5F", children=None,
           lead=None):
    """`lead` children come before the label: the code finds them by position (child 0, 1…)."""
    # A label too long for its button at the usual size gets a smaller font, never a second line.
    kids = list(lead or [])
    kids += [obj(name + "label", rect=rect((0.5, 0.5), size),
                 components=[{"type": "Text", "text": label, "fontSize": fitting_font(label, size[0])}])]
    kids += children or []
    return obj(name, active=active, rect=rect(anchor, size, offset),
               components=[{"type": "Image", "color": colour}, {"type": "Button", "onClick": onclick}],
               children=kids)


def label(name, text, anchor, size, offset=(0, 0), font=36, active=True, colour="#FFFFFF"):
    return obj(name, active=active, rect=rect(anchor, size, offset),
               components=[{"type": "Text", "text": text, "fontSize": font, "color": colour}])


def panel(name, colour, anchor=(0.5, 0.5), size=(1920, 1080), offset=(0, 0), active=False, children=None,
          components=()):
    return obj(name, active=active, rect=rect(anchor, size, offset),
               components=[{"type": "Image", "color": colour}] + list(components), children=children)


# The bottom-left banner shows while a loading cover or a pause panel is up (the ad helpers).
LOADING_BANNER = {"type": "AddLoadingscript"}
PAUSE_BANNER = {"type": "Rectangleads"}


def look_rotation(direction):
    """Euler angles (x pitch down, y yaw) of a camera looking along `direction`."""
    dx, dy, dz = direction
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


def camera(name, pos, look_at, depth, active=False, fov=60, extra=None, children=None):
    direction = (look_at[0] - pos[0], look_at[1] - pos[1], look_at[2] - pos[2])
    comps = [{"type": "Camera", "depth": depth, "fieldOfView": fov}] + (extra or [])
    return obj(name, active=active, pos=pos, rot=look_rotation(direction), components=comps,
               children=children)


def figure(name, pos, colour, rot=0, active=True):
    """A person: a body and a head, drawn only (no collider)."""
    return obj(name, active=active, pos=pos, rot=(0, rot, 0), children=[
        obj(name + "body", pos=(0, 0.85, 0), shape=shape("capsule", (0.55, 1.7, 0.55), colour)),
        obj(name + "head", pos=(0, 1.85, 0), shape=shape("sphere", (0.35, 0.35, 0.35), "#E0B48C")),
    ])


# ---------------------------------------------------------------------------------------------
# Roads: a polyline with rounded corners, sampled by distance


class Road:
    def __init__(self, corners, origin):
        self.origin = origin
        pts = [(origin[0] + x, origin[1] + z) for x, z in corners]
        # Pieces: ("line", a, b) and ("arc", centre, radius, start angle, sweep).
        self.pieces = []
        cur = pts[0]
        for i in range(1, len(pts)):
            a, b = pts[i - 1], pts[i]
            if i == len(pts) - 1:
                self.pieces.append(("line", cur, b))
                break
            c = pts[i + 1]
            d1 = self.norm((b[0] - a[0], b[1] - a[1]))
            d2 = self.norm((c[0] - b[0], c[1] - b[1]))
            turn = math.atan2(d1[0] * d2[1] - d1[1] * d2[0], d1[0] * d2[0] + d1[1] * d2[1])
            t = CORNER_RADIUS * math.tan(abs(turn) / 2)
            p1 = (b[0] - d1[0] * t, b[1] - d1[1] * t)
            p2 = (b[0] + d2[0] * t, b[1] + d2[1] * t)
            self.pieces.append(("line", cur, p1))
            # The centre lies on the inside of the turn.
            side = 1 if turn > 0 else -1
            normal = (-d1[1] * side, d1[0] * side)
            centre = (p1[0] + normal[0] * CORNER_RADIUS, p1[1] + normal[1] * CORNER_RADIUS)
            start = math.atan2(p1[1] - centre[1], p1[0] - centre[0])
            self.pieces.append(("arc", centre, CORNER_RADIUS, start, turn))
            cur = p2
        self.lengths = [self.piece_length(p) for p in self.pieces]
        self.length = sum(self.lengths)

    @staticmethod
    def norm(v):
        length = math.hypot(v[0], v[1])
        return (v[0] / length, v[1] / length)

    @staticmethod
    def piece_length(p):
        if p[0] == "line":
            return math.hypot(p[2][0] - p[1][0], p[2][1] - p[1][1])
        return abs(p[4]) * p[2]

    def at(self, s):
        """The point (x, z) and heading (degrees from +z towards +x) at distance s."""
        s = max(0.0, min(s, self.length))
        for p, length in zip(self.pieces, self.lengths):
            if s <= length + 1e-9:
                if p[0] == "line":
                    a, b = p[1], p[2]
                    f = s / length if length > 0 else 0
                    d = self.norm((b[0] - a[0], b[1] - a[1]))
                    return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f), math.degrees(
                        math.atan2(d[0], d[1]))
                centre, radius, start, sweep = p[1], p[2], p[3], p[4]
                ang = start + sweep * (s / length)
                point = (centre[0] + radius * math.cos(ang), centre[1] + radius * math.sin(ang))
                # Tangent along the sweep.
                sign = 1 if sweep > 0 else -1
                tangent = (-math.sin(ang) * sign, math.cos(ang) * sign)
                return point, math.degrees(math.atan2(tangent[0], tangent[1]))
            s -= length
        return self.at(self.length)

    def side(self, s, offset):
        """A point `offset` metres to the right of the road at distance s."""
        (x, z), heading = self.at(s)
        h = math.radians(heading)
        return (x + math.cos(h) * offset, z - math.sin(h) * offset), heading

    def corners(self):
        """Where each corner's curve begins and ends, as distances along the road."""
        out, s = [], 0.0
        for p, length in zip(self.pieces, self.lengths):
            if p[0] == "arc":
                out.append((s, s + length))
            s += length
        return out

    def crossings(self, prefix, stops=(), clear_of_corner=7.0, depth=3.0):
        """Zebra crossings: on the straight just before and after each corner, where the side streets
        join, and at each stop; none off the road's ends or on top of another."""
        spots = [s for a, b in self.corners() for s in (a - clear_of_corner, b + clear_of_corner)]
        out, taken = [], []
        for s in sorted(spots + list(stops)):
            if s < depth or s > self.length - depth or any(abs(s - t) < 3 * depth for t in taken):
                continue
            taken.append(s)
            (x, z), heading = self.at(s)
            out.append(obj(f"{prefix}{len(out)}", pos=(x, 0.01, z), rot=(0, heading, 0),
                           shape=shape("plane", (ROAD_WIDTH, 0.01, depth), "#EDEDE6")))
        return out

    def strips(self, prefix, colour):
        """Drawn road: one strip per straight piece, short strips round the corners."""
        out = []
        n = 0
        for p, length in zip(self.pieces, self.lengths):
            if length < 0.05:
                continue
            if p[0] == "line":
                a, b = p[1], p[2]
                mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
                out.append(obj(f"{prefix}{n}", pos=(mid[0], 0.01, mid[1]), rot=(0, heading, 0),
                               shape=shape("road", (ROAD_WIDTH, 0.1, length + 0.5), colour), components=[ROAD_LOOK]))
                n += 1
            else:
                pieces = 6
                start_s = sum(self.lengths[:self.pieces.index(p)])
                for k in range(pieces):
                    (x, z), heading = self.at(start_s + length * (k + 0.5) / pieces)
                    out.append(obj(f"{prefix}{n}", pos=(x, 0.011, z), rot=(0, heading, 0),
                                   shape=shape("road", (ROAD_WIDTH, 0.1, length / pieces + 1.2), colour),
                                   components=[ROAD_LOOK]))
                    n += 1
        return out


# ---------------------------------------------------------------------------------------------
# One level


def zone(name, tag, road, s, active=True, depth=4.0, width=ROAD_WIDTH + 2, height=4.0):
    (x, z), heading = road.at(s)
    return obj(name, tag=tag, active=active, pos=(x, height / 2, z), rot=(0, heading, 0),
               shape=shape("box", (width, height, depth), ZONE_COLOURS[tag]), components=[trigger()])


def pose(name, road, s, offset=0.0, active=True, y=0.0, children=None):
    (x, z), heading = road.side(s, offset)
    return obj(name, active=active, pos=(x, y, z), rot=(0, heading, 0), children=children)


def waypoints(prefix, road, s_from, s_to, step=8.0):
    points = []
    s = s_from
    n = 0
    while s < s_to:
        (x, z), _ = road.at(s)
        points.append(obj(f"{prefix}{n}", pos=(x, 0, z)))
        n += 1
        s += step
    (x, z), _ = road.at(s_to)
    points.append(obj(f"{prefix}{n}", pos=(x, 0, z)))
    return points


def buildings(prefix, road, level_index, stop_s, finish_s):
    """Houses and shops along both sides, clear of the road, with solid walls."""
    out = []
    palette = ["#C8B89A", "#B0694B", "#9FA8B3", "#D9CFAF", "#8C6E5A", "#A7B79A"]
    n = 0
    s = 30.0
    while s < road.length - 10:
        for side in (-1, 1):
            if abs(s - stop_s) < 25 or abs(s - finish_s) < 30:
                continue
            seed = (n * 37 + level_index * 11) % 17
            w, d, h = 10 + seed % 5, 9 + seed % 4, 6 + (seed * 3) % 12
            (x, z), heading = road.side(s, side * (ROAD_WIDTH / 2 + 10 + d / 2))
            if any(_close_to_road(road, x, z, ROAD_WIDTH / 2 + 6 + max(w, d) / 2, s2)
                   for s2 in range(0, int(road.length), 5)):
                n += 1
                continue
            colour = palette[(n + level_index) % len(palette)]
            out.append(obj(f"{prefix}{n}", pos=(x, h / 2, z), rot=(0, heading, 0),
                           shape=shape("box", (w, h, d), colour), components=[solid()], children=[
                               obj(f"{prefix}{n}roof", pos=(0, h / 2 + 0.3, 0),
                                   shape=shape("box", (w + 0.6, 0.6, d + 0.6), "#6B3A2E")),
                           ]))
            n += 1
        s += 34.0
    return out


def _close_to_road(road, x, z, distance, s):
    (rx, rz), _ = road.at(s)
    return math.hypot(rx - x, rz - z) < distance


def _distance_to_segment(p, a, b):
    ax, az = a
    dx, dz = b[0] - ax, b[1] - az
    t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / (dx * dx + dz * dz or 1)))
    return math.hypot(p[0] - ax - t * dx, p[1] - az - t * dz)


def trees(prefix, road, level_index, clear_of=()):
    """Trees along both sides; none within `radius` of each `clear_of` sight line ((x, z), (x, z), radius),
    such as the one from an intro camera to the bus it films."""
    out = []
    n = 0
    s = 15.0
    while s < road.length:
        for side in (-1, 1):
            (x, z), _ = road.side(s, side * (ROAD_WIDTH / 2 + 4.5))
            if any(_close_to_road(road, x, z, ROAD_WIDTH / 2 + 2.5, s2) for s2 in range(0, int(road.length), 4)):
                continue
            if any(_distance_to_segment((x, z), a, b) < radius for a, b, radius in clear_of):
                continue
            h = 4 + (n + level_index) % 3
            out.append(obj(f"{prefix}{n}", pos=(x, 0, z), children=[
                obj(f"{prefix}{n}trunk", pos=(0, h / 2, 0), shape=shape("cylinder", (0.5, h, 0.5), "#6B4A2B")),
                obj(f"{prefix}{n}crown", pos=(0, h + 1.2, 0), shape=shape("sphere", (3.2, 3.2, 3.2), "#2F6B2F")),
            ]))
            n += 1
        s += 23.0
    return out


def level(index, layout):
    L = index
    origin = (L * LEVEL_SPACING, 0.0)
    road = Road(layout["road"], origin)
    stop_s, finish_s, start_s = layout["stop"], layout["finish"], layout["start"]
    bus_stop_s = stop_s + 12  # where the bus is set down at the stop
    children = []

    cx, cz = origin[0], origin[1] + 250
    children.append(obj(f"ground{L}", pos=(cx, -0.5, cz), shape=shape("box", (650, 1, 700), layout["theme"]),
                        components=[solid()]))
    children.append(obj(f"road{L}", children=road.strips(f"road{L}strip", "#3A3A3A")))
    # Centre line marks along the road.
    marks = []
    s = 6.0
    while s < road.length - 3:
        (x, z), heading = road.at(s)
        marks.append(obj(f"road{L}mark{len(marks)}", pos=(x, 0.02, z), rot=(0, heading, 0),
                         shape=shape("box", (0.2, 0.02, 3), "#F0F0F0")))
        s += 9.0
    children.append(obj(f"roadmarks{L}", children=marks))
    children.append(obj(f"houses{L}", children=buildings(f"house{L}_", road, L, stop_s, finish_s)))
    # The intro shot looks at the bus from beside the road: no tree stands in front of it.
    sight = (road.side(start_s + 30, -14)[0], road.at(start_s)[0], 6)
    children.append(obj(f"trees{L}", children=trees(f"tree{L}_", road, L, clear_of=[sight])))

    # The stop: shelter, waiting passengers, the zone and the bus's pose there.
    (sx, sz), sheading = road.side(bus_stop_s, ROAD_WIDTH / 2 + 3.5)
    children.append(obj(f"busstop{L}", pos=(sx, 0, sz), rot=(0, sheading, 0), children=[
        obj(f"busstop{L}roof", pos=(0, 2.8, 0), shape=shape("box", (2.4, 0.2, 6), "#2E4053")),
        obj(f"busstop{L}back", pos=(1.1, 1.4, 0), shape=shape("box", (0.15, 2.8, 6), "#5D6D7E")),
        obj(f"busstop{L}sign", pos=(-0.6, 1.6, 3.4), shape=shape("cylinder", (0.15, 3.2, 0.15), "#C0392B")),
    ]))
    people = [figure(f"idle{L}_{k}", (-0.4 + (k % 2) * 0.9, 0, -2.2 + k * 1.1), PASSENGER_COLOURS[(k + L) % 7],
                     rot=-90) for k in range(5)]
    idle = obj(f"idlepeople{L}", pos=(sx, 0, sz), rot=(0, sheading, 0), children=people)
    children.append(idle)
    stop_active = {0: False, 1: True, 2: True, 3: False, 4: False, 5: False}[L]
    children.append(zone(f"stoppoint{L}", "stoppoint", road, stop_s, active=stop_active))
    children.append(pose(f"busposition{L}", road, bus_stop_s))

    # The destination: a square with a sign, the zone at its entrance.
    (fx, fz), fheading = road.at(finish_s + 14)
    children.append(obj(f"terminal{L}", pos=(fx, 0, fz), rot=(0, fheading, 0), children=[
        obj(f"terminal{L}floor", pos=(0, 0.02, 0), shape=shape("box", (24, 0.04, 24), "#8C8C8C")),
        obj(f"terminal{L}hall", pos=(16, 4, 0), shape=shape("box", (8, 8, 20), "#D5C4A1"), components=[solid()]),
        obj(f"terminal{L}sign", pos=(9, 6, -8), shape=shape("box", (0.3, 2, 6), "#1F618D")),
    ]))
    children.append(zone(f"finish{L}", "Finish", road, finish_s))

    # The zones on the road.
    for k, (tag, s) in enumerate(layout["zones"]):
        children.append(zone(f"zone{L}_{k}_{tag}", tag, road, s))
    for k, (s, offset, length, width) in enumerate(layout["water"]):
        (wx, wz), wheading = road.side(s, offset)
        children.append(obj(f"water{L}_{k}", tag="water", pos=(wx, 0.5, wz), rot=(0, wheading, 0),
                            shape=shape("box", (width, 1, length), ZONE_COLOURS["water"]), components=[trigger()]))
    if "bridge" in layout:
        b0, b1 = layout["bridge"]
        (bx, bz), bheading = road.at((b0 + b1) / 2)
        span = b1 - b0
        children.append(obj(f"bridge{L}", pos=(bx, 0, bz), rot=(0, bheading, 0), children=[
            obj(f"bridge{L}river", pos=(0, 0.005, 0), shape=shape("box", (200, 0.01, span - 6), "#2E6FB0")),
            obj(f"bridge{L}deck", pos=(0, 0.03, 0), shape=shape("box", (ROAD_WIDTH + 1, 0.06, span), "#7F7F7F")),
            obj(f"bridge{L}railL", pos=(-(ROAD_WIDTH / 2 + 0.6), 0.6, 0),
                shape=shape("box", (0.3, 1.2, span), "#BDC3C7")),
            obj(f"bridge{L}railR", pos=(ROAD_WIDTH / 2 + 0.6, 0.6, 0), shape=shape("box", (0.3, 1.2, span), "#BDC3C7")),
        ]))

    # The bus's start, and the intro shot looking at it.
    (bx, bz), bheading = road.at(start_s)
    children.append(pose(f"startpos{L}", road, start_s))
    (cx2, cz2), _ = road.side(start_s + 30, -14)
    children.append(camera(f"Level_cams{L}", (cx2, 9, cz2), (bx, 1.5, bz), depth=1))

    # Route arrows after the stop, shown once the passengers are aboard.
    arrows = []
    s = bus_stop_s + 25
    while s < finish_s - 10:
        (ax, az), aheading = road.at(s)
        arrows.append(obj(f"arrow{L}_{len(arrows)}", pos=(ax, 0.05, az), rot=(0, aheading, 0),
                          shape=shape("box", (1.6, 0.05, 4), "#F1C40F")))
        s += 40
    children.append(obj(f"directionarrows{L}", active=False, children=arrows))

    # Autoplay: the two legs of the route.
    legs = obj(f"routes{L}", children=[
        obj(f"route{L}tostop", children=waypoints(f"route{L}a", road, start_s + 8, stop_s + 10)),
        obj(f"route{L}tofinish", children=waypoints(f"route{L}b", road, bus_stop_s + 8, finish_s + 10)),
    ])
    children.append(legs)

    # On foot: the driver's start, his boarding zone beside the bus door, his walk props.
    extras = {}
    if L in ON_FOOT:
        k = ON_FOOT[L]
        # He starts behind the bus on its door side, so that his walk never crosses it.
        (mx, mz), mheading = road.side(max(0, start_s - 12), 20)
        children.append(obj(f"manposition{k}", pos=(mx, 1, mz), rot=(0, mheading - 45, 0)))
        (tx, tz), theading = road.side(start_s + 3, 2.8 + 1.2)
        children.append(obj(f"bustrigger{k}", tag="drive", active=False, pos=(tx, 1.5, tz), rot=(0, theading, 0),
                            shape=shape("box", (3, 3, 3), ZONE_COLOURS["drive"]), components=[trigger()]))
        props = []
        for n in range(4):
            f = (n + 1) / 5
            px, pz = mx + (tx - mx) * f, mz + (tz - mz) * f
            props.append(obj(f"cone{L}_{n}", pos=(px + 1.5, 0.4, pz), shape=shape("cylinder", (0.5, 0.8, 0.5),
                                                                               "#E67E22")))
        walk_props = {0: 0, 2: 1, 4: 4}[L]
        extras[walk_props] = obj(f"extraob{walk_props}", active=False, children=props)
    if L == 3:
        # A taxi waiting at the stop, gone once the passengers are aboard, and a welcome arch.
        (qx, qz), qheading = road.side(bus_stop_s - 14, 0)
        extras[2] = obj("extraob2", active=False, pos=(qx, 0, qz), rot=(0, qheading, 0), children=[
            obj("taxibody", pos=(0, 0.8, 0), shape=shape("box", (1.9, 1.4, 4.4), "#F4D03F")),
        ])
        (ax, az), aheading = road.at(60)
        extras[3] = obj("extraob3", active=False, pos=(ax, 0, az), rot=(0, aheading, 0), children=[
            obj("archleft", pos=(-6, 3.5, 0), shape=shape("box", (0.8, 7, 0.8), "#AF601A")),
            obj("archright", pos=(6, 3.5, 0), shape=shape("box", (0.8, 7, 0.8), "#AF601A")),
            obj("archtop", pos=(0, 7.2, 0), shape=shape("box", (13, 1.2, 0.8), "#AF601A")),
        ])

    # The level's cut scene: a camera on the road ahead and what it shows.
    cut = None
    if L in (0, 1, 2):
        s_cut = next(s for tag, s in layout["zones"] if tag == "cutscene")
        (kx, kz), kheading = road.at(s_cut + 30)
        (px, pz), _ = road.side(s_cut + 10, 12)
        crossing = [obj(f"cow{L}_{n}", pos=(kx - 6 + n * 3, 0.9, kz + (n % 2)),
                        shape=shape("box", (1.0, 1.4, 2.2), "#F5F5F5" if n % 2 else "#4E342E")) for n in range(5)]
        what = {0: "herd", 1: "train", 2: "deer"}[L]
        cut = obj(f"cutscene{L}", active=False, children=[
            camera(f"cutscene{L}cam", (px, 6, pz), (kx, 1, kz), depth=1, active=True),
            obj(f"cutscene{L}{what}", children=crossing),
        ])
    if L == 3:
        b0, b1 = layout["bridge"]
        (kx, kz), _ = road.at((b0 + b1) / 2)
        (px, pz), _ = road.side(b0 - 30, 25)
        cut = obj("cutscene3", active=False, children=[
            camera("cutscene3cam", (px, 14, pz), (kx, 0, kz), depth=1, active=True),
            obj("cutscene3boat", pos=(kx + 30, 0.5, kz), shape=shape("box", (3, 1.2, 8), "#A04000")),
        ])
    # Crossings by the junctions and just ahead of the stopped bus's nose.
    children.append(obj(f"zebras{L}", children=road.crossings(f"zebra{L}_", stops=[bus_stop_s + 10])))
    return children, extras, cut


# ---------------------------------------------------------------------------------------------
# The buses


def passenger_groups(prefix, count, base_x, colour_shift):
    groups = []
    for g in range(count):
        people = [figure(f"{prefix}{g}_{k}", (base_x + (k % 2) * 0.8, 0, 1.5 - k * 1.2),
                         PASSENGER_COLOURS[(g + k + colour_shift) % 7], rot=-90) for k in range(3)]
        groups.append(obj(f"{prefix}{g}", active=False, children=people))
    return groups


def bus_marker(name, length, width=2.5):
    """The mark a level puts on the player's bus: a yellow ring round it on the road and an arrow on the
    road ahead of its nose, lying just above the ground (the bus's root stands on it), not in the air."""
    yellow, lift, bar = "#F1C40F", 0.05, 0.3
    hx, hz = width / 2 + 0.6, length / 2 + 0.8
    ring = [obj(f"{name}ring{k}", pos=(x, lift, z), shape=shape("box", size, yellow)) for k, (x, z, size) in
            enumerate([(-hx, 0, (bar, 0.04, 2 * hz)), (hx, 0, (bar, 0.04, 2 * hz)),
                       (0, -hz, (2 * hx + bar, 0.04, bar)), (0, hz, (2 * hx + bar, 0.04, bar))])]
    return [
        obj(f"{name}arrow", pos=(0, lift, hz + 1.6), shape=shape("box", (0.5, 0.04, 1.6), yellow)),
        # The arrow's head: a square turned to a diamond, half of it past the shaft.
        obj(f"{name}tip", pos=(0, lift, hz + 2.6), rot=(0, 45, 0), shape=shape("box", (1.1, 0.04, 1.1), yellow)),
    ] + ring


def bus(index):
    B = index
    colour = BUS_COLOURS[B]
    length = 11.0
    wheels = bus_wheels(f"bus{B}")
    seated = [figure(f"bus{B}seated{k}", (-0.5 + (k % 2) * 1.0, 1.2, 3.5 - k * 1.4), PASSENGER_COLOURS[k % 7])
              for k in range(6)]
    markers = [obj(f"bus{B}marker{m}", active=False, children=bus_marker(f"bus{B}marker{m}", length))
               for m in range(6)]
    lights = obj("Lights", active=False, children=[
        obj(f"headLights{2 * B}", active=False, pos=(-0.9, -1.1, length / 2 + 0.05),
            components=[{"type": "Light", "lightType": "Spot", "color": "#FFF8E0", "intensity": 2, "range": 40}]),
        obj(f"headLights{2 * B + 1}", active=False, pos=(0.9, -1.1, length / 2 + 0.05),
            components=[{"type": "Light", "lightType": "Spot", "color": "#FFF8E0", "intensity": 2, "range": 40}]),
        obj(f"bus{B}lamps", pos=(0, -1.1, length / 2 + 0.02), shape=shape("box", (2.2, 0.3, 0.05), "#FFF5C0")),
    ])
    groups = PLACES.count("kPassengerGroupCycle")
    made = [
        obj(f"bus{B}boarding", children=passenger_groups(f"bus{B}boarding", groups, 2.2, B)),
        obj(f"bus{B}alighting", children=passenger_groups(f"bus{B}alighting", groups, 3.2, B + 3)),
        camera(f"bus{B}dropoffview", (7, 3, 6), (1.2, 1.5, 2.5), depth=1),
        camera(f"bus{B}stopview", (6, 2.6, -2), (1.2, 1.6, 2.5), depth=1),
        obj(f"bus{B}seats", children=[obj(f"bus{B}seated", active=False, children=seated)]),
        obj(f"bus{B}checkpointfx", active=False, pos=(0, 1.5, 0), shape=shape("sphere", (6, 6, 13), "#33FF9940")),
        obj(f"bus{B}markers", children=markers),
        obj(f"bus{B}body", pos=(0, 1.9, 0), shape=shape("box", (2.5, 2.6, length), colour),
            components=[solid()], children=[
                obj(f"bus{B}windows", pos=(0, 0.5, 0), shape=shape("box", (2.55, 0.9, length - 1.5), "#1B2631")),
                obj(f"bus{B}door", pos=(1.26, -0.2, 3.0), shape=shape("box", (0.05, 2.0, 1.2), "#85929E")),
                obj(f"bus{B}stripe", pos=(0, -0.6, 0), shape=shape("box", (2.56, 0.2, length), "#FFFFFF")),
                lights,
            ]),
    ]
    # The code reaches the declared children by position (tools/places/route.json); the body comes after.
    children = PLACES.ordered_children("bus", B, {child["name"]: child for child in made}) + wheels
    return obj(f"Players{B}", tag="Player", active=False, components=[
        {"type": "Rigidbody", "mass": 10000, "drag": 0.01, "angularDrag": 0.5, "centerOfMass": [0, 1.2, 0]},
        {"type": "VehicleController", "maxSpeed": BUS_TOP_SPEED, "engineTorque": 9000, "brakeTorque": 12000},
        {"type": "Animator", "enabled": False},
        {"type": "Playeroffroadnew", "manager": "manager", "Emojies": "Emojies"},
    ], children=children)


# ---------------------------------------------------------------------------------------------
# The interface


def interface():
    ui = obj("ui", active=False, rect=rect((0.5, 0.5), (1920, 1080)), children=[
        button("enginebtn", "ENGINE", (0.5, 0.12), (240, 100), [call("enginebtnfun")], colour="#B03A2E",
               # The hint is child 0: the tap hides it and leaves the button's label.
               lead=[label("enginehint", "Tap ENGINE to set off", (0.5, 1.5), (420, 50), font=26)]),
        button("indicatorleftbtn", "<", (0.40, 0.92), (90, 70), [call("ToggleIndicatorleft")]),
        button("indicatorrightbtn", ">", (0.60, 0.92), (90, 70), [call("ToggleIndicatorright")]),
        panel("indicatorselect0", "#2ECC71", (0.60, 0.92), (100, 80), offset=(0, -50)),
        panel("indicatorselect1", "#2ECC71", (0.40, 0.92), (100, 80), offset=(0, -50)),
        button("horn1btn", "HORN", (0.9, 0.55), (130, 70), [call("horn1")]),
        button("horn2btn", "HORN 2", (0.9, 0.47), (130, 70), [call("horn2")]),
        button("horn3btn", "HORN 3", (0.9, 0.39), (130, 70), [call("horn3")]),
        button("horn4btn", "HORN 4", (0.9, 0.31), (130, 70), [call("horn4")]),
        button("speed1xbtn", "90", (0.05, 0.75), (100, 60), [call("speed1x")]),
        button("speed2xbtn", "120", (0.11, 0.75), (100, 60), [call("speed2x")]),
        button("speed3xbtn", "140", (0.17, 0.75), (100, 60), [call("speed3x")]),
        button("dragonbtn", "LOOK", (0.05, 0.66), (100, 60), [call("dragon")]),
        button("dragoffbtn", "BACK", (0.11, 0.66), (100, 60), [call("dragoff")]),
        button("soundonbtn", "SOUND ON", (0.92, 0.92), (170, 60), [call("soundon")]),
        button("soundoffbtn", "SOUND OFF", (0.92, 0.84), (170, 60), [call("soundoff")]),
        button("pausebtn", "II", (0.04, 0.93), (80, 80), [call("Pause")]),
        button("weatherButtons0", "DAY", (0.22, 0.93), (110, 60),
               [call("SetDaySkybox", target="Weather", type_="Skyboxe_BlenderController")],
               lead=[panel("daychosen", "#F1C40F80", size=(110, 8), offset=(0, -34)), obj("daylocked")]),
        button("weatherButtons1", "RAIN", (0.28, 0.93), (110, 60),
               [call("SetRainSkybox", target="Weather", type_="Skyboxe_BlenderController")],
               lead=[panel("rainchosen", "#F1C40F80", size=(110, 8), offset=(0, -34)), obj("rainlocked")]),
        button("weatherButtons2", "NIGHT", (0.34, 0.93), (110, 60),
               [call("SetNightSkybox", target="Weather", type_="Skyboxe_BlenderController")],
               lead=[panel("nightchosen", "#F1C40F80", size=(110, 8), offset=(0, -34)), obj("nightlocked")]),
        button("headlightOnButton", "LIGHTS", (0.06, 0.57), (150, 60),
               [call("ToggleHeadLights", 1, target="Weather", type_="Skyboxe_BlenderController")]),
        button("headlightOffButton", "LIGHTS OFF", (0.06, 0.57), (150, 60),
               [call("ToggleHeadLights", 0, target="Weather", type_="Skyboxe_BlenderController")], active=False),
    ])
    rcccanvas = obj("rcccanvas", rect=rect((0.5, 0.5), (1920, 1080)), components=[
        DRIVING_CONTROLS], children=[
        pedals(),
    ])
    movie = obj("moviePanel", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        panel("movietop", "#000000", (0.5, 1), (1920, 110), active=True),
        panel("moviebottom", "#000000", (0.5, 0), (1920, 110), active=True),
        button("skipbtn", "SKIP", (0.92, 0.95), (180, 80), [call("SkipAnimatin")]),
    ])
    msg = obj("msgBx", rect=rect((0.5, 0.22), (900, 160)), components=[{"type": "Image", "color": "#00000090"}],
              children=[
                  label("msgline0", "Your passengers are waiting at the stop.", (0.5, 0.7), (880, 60)),
                  label("msgline1", "Drive carefully and keep to the road.", (0.5, 0.3), (880, 60), font=30),
              ])
    simplemancontroller = obj("simplemancontroller", active=False, rect=rect((0.5, 0.5), (1920, 1080)), children=[
        obj("joystick", rect=rect((0.12, 0.2), (260, 260)),
            components=[{"type": "Image", "color": "#FFFFFF50"}, {"type": "TouchJoystick"}]),
        button("drivebtn", "DRIVE", (0.85, 0.2), (240, 110), [call("Drive", target="simpleman", type_="ManScript")],
               active=False, colour="#1E8449"),
    ])

    def result_button(name, text, anchor, onclick):
        return button(name, text, anchor, (260, 90), onclick)

    complete = panel("completepanel", "#0B3D2ECC", children=[
        label("completetitle", "LEVEL COMPLETE", (0.5, 0.8), (900, 100), font=72),
        label("levelcoinscaption", "Coins earned", (0.4, 0.62), (400, 60)),
        label("levelcoins", "0", (0.6, 0.62), (300, 60), font=48),
        label("totalcoinscaption", "Total coins", (0.4, 0.52), (400, 60)),
        label("totalcoins", "0", (0.6, 0.52), (300, 60), font=48),
        result_button("nextbtn", "NEXT", (0.65, 0.3), [call("next")]),
        result_button("completerestartbtn", "RESTART", (0.5, 0.3), [call("restart")]),
        result_button("completehomebtn", "HOME", (0.35, 0.3), [call("CoRoutinePlayer", "delayHomeAd")]),
        result_button("bonusbtn", "+200 COINS", (0.5, 0.17), [call("coinsdoublefun")]),
        result_button("levelsbtn", "LEVELS", (0.65, 0.17), [call("CoRoutinePlayer", "delayNextAd")]),
    ])
    fail = panel("fail_p", "#5B1A1ACC", children=[
        label("failtitle", "LEVEL FAILED", (0.5, 0.75), (900, 100), font=72),
        label("failcoinscaption", "Total coins", (0.4, 0.55), (400, 60)),
        label("failtotalcoins", "0", (0.6, 0.55), (300, 60), font=48),
        result_button("failrestartbtn", "RESTART", (0.6, 0.3), [call("restart")]),
        result_button("failhomebtn", "HOME", (0.4, 0.3), [call("home")]),
        result_button("failretrybtn", "TRY AGAIN", (0.5, 0.17), [call("CoRoutinePlayer", "delayRestart")]),
    ])
    pause = panel("pause_p", "#1B2631CC", components=[PAUSE_BANNER], children=[
        label("pausetitle", "PAUSED", (0.5, 0.75), (900, 100), font=72),
        result_button("resumebtn", "RESUME", (0.5, 0.5), [call("resume")]),
        result_button("pauserestartbtn", "RESTART", (0.35, 0.35), [call("restart")]),
        result_button("pausehomebtn", "HOME", (0.65, 0.35), [call("home")]),
        result_button("pauseadbtn", "WATCH AN AD", (0.5, 0.2), [call("interstialAdcallFunc")]),
    ])
    pause_ad = panel("pause_Ad_Panel", "#1B2631AA", (0.5, 0.5), (700, 300), children=[
        label("pauseadtext", "Take a break?", (0.5, 0.7), (650, 70)),
        button("pauseadgo", "PAUSE", (0.5, 0.3), (220, 80), [call("CoRoutinePlayer", "pauseAdCoRoutine")]),
    ])
    reward_complete = panel("rewardPanelComplete", "#145A32DD", (0.5, 0.5), (800, 400), children=[
        label("rewardcompletetext", "Well driven!", (0.5, 0.75), (700, 80), font=48),
        button("claimbtn", "CLAIM", (0.5, 0.35), (240, 90), [call("claimRewardCompletaion")]),
        button("claimdoublebtn", "DOUBLE", (0.2, 0.15), (180, 70), [call("coinsdouble")]),
        button("claimrewardbtn", "REWARD", (0.8, 0.15), (180, 70), [call("claimreward")]),
    ])
    pick = panel("PickPassengersPanel", "#17202AD0", (0.5, 0.5), (900, 420), children=[
        label("picktitle", "Pick up the passengers?", (0.5, 0.78), (850, 80), font=44),
        button("pickwithad", "WATCH AN AD", (0.3, 0.3), (300, 100), [call("pickPassengersButton", 0)]),
        button("pickwithcoins", "500 COINS", (0.7, 0.3), (300, 100), [call("pickPassengersButton", 1)]),
    ])
    emojis = obj("Emojies", active=False, rect=rect((0.5, 0.62), (200, 200)), children=[
        obj(f"emoji{k}", active=False, rect=rect((0.5, 0.5), (200, 200)),
            components=[{"type": "Image", "color": c}, {"type": "Text", "text": t, "fontSize": 96}])
        for k, (t, c) in enumerate([(":O", "#F4D03F"), (">:(", "#E74C3C"), (":S", "#F5B041"),
                                    ("X(", "#DC7633"), (":'(", "#5DADE2")])
    ])

    canvas = obj("Canvas", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        ui, rcccanvas, movie, msg, simplemancontroller,
        button("Anime2XButton", "2X", (0.08, 0.95), (140, 80), [call("Animation2XSpeed", 2.0)], active=False),
        button("fastbtn", "FAST", (0.5, 0.1), (200, 90), [call("Animation2XSpeed", 4.0)], active=False),
        button("pickdooropen", "OPEN DOORS", (0.5, 0.12), (300, 100), [call("pickdooropenfun")], active=False,
               colour="#1E8449"),
        button("pickdoorclose", "CLOSE DOORS", (0.5, 0.12), (300, 100), [call("pickdoorclosefun")], active=False,
               colour="#B03A2E"),
        button("dooropen", "OPEN DOORS", (0.5, 0.12), (300, 100), [call("dooropenfun")], active=False,
               colour="#1E8449"),
        label("addcount", "Ad in 3 s", (0.5, 0.85), (500, 80), font=48, active=False),
        label("right", "TURN RIGHT  >", (0.5, 0.7), (600, 90), font=56, active=False, colour="#F1C40F"),
        label("left", "<  TURN LEFT", (0.5, 0.7), (600, 90), font=56, active=False, colour="#F1C40F"),
        label("straight", "^  STRAIGHT ON", (0.5, 0.7), (600, 90), font=56, active=False, colour="#F1C40F"),
        label("coinsbtn", "CHECKPOINT", (0.85, 0.8), (360, 80), font=44, active=False, colour="#2ECC71"),
        emojis,
        label("extraob5", "WELCOME TO THE TERMINAL", (0.5, 0.8), (1100, 100), font=64, active=False,
              colour="#F7DC6F"),
        pick,
        panel("SuccessPanel", "#1E8449D0", (0.5, 0.5), (700, 220),
              children=[label("successtext", "Passengers picked up!", (0.5, 0.5), (650, 90), font=48)]),
        panel("NocionsPanel", "#922B21D0", (0.5, 0.5), (700, 220),
              children=[label("nocoinstext", "Not enough coins", (0.5, 0.5), (650, 90), font=48)]),
        pause_ad, pause, complete, fail, reward_complete,
        panel("rewardpanel", "#7D6608D0", (0.5, 0.5), (700, 220),
              children=[label("rewardtext", "+200 coins", (0.5, 0.5), (650, 90), font=56)]),
        loading_cover("adloadingtext"),
        panel("addloadingpannel2", "#000000C0",
              children=[label("adloading2text", "Please wait...", (0.5, 0.5), (800, 100), font=48)]),
        panel("nointernetPanel", "#17202AE0", (0.5, 0.5), (800, 240),
              children=[label("nointernettext", "No internet connection", (0.5, 0.5), (750, 90), font=44)]),
        panel("black_p", "#000000"),
        panel("blackpanel", "#000000"),
    ])
    return canvas


# ---------------------------------------------------------------------------------------------
# The scene


def sounds():
    # The sound list's order is declared in tools/places/route.json; the clips' lengths are here.
    lengths = {"door": 1.6, "unused": 1, "footpath ambience": 30, "drive start": 2.5, "straight prompt": 1.4,
               "right prompt": 1.4, "left prompt": 1.4, "horn 1": 1.2, "horn 2": 1.0, "horn 3": 1.1, "horn 4": 1.3,
               "boarding": 6, "zone chime": 1.5, "driving music": 120, "destination chime": 2.2}
    loops = {"footpath ambience", "driving music"}
    out = []
    for k, n in enumerate(PLACES.list_names("sounds")):
        src = {"type": "AudioSource", "clip": {"name": "route/" + n.replace(" ", "_"), "length": lengths[n]}}
        if n in loops:
            src["loop"] = True
        out.append(obj(f"allsounds{k}", components=[src]))
    voices = [1.2, 2.0, 0.9, 2.6, 1.4]
    expect_count(PLACES, "kCrashVoiceCount", len(voices))
    for k, length in enumerate(voices):
        out.append(obj(f"crashvoices{k}", components=[
            {"type": "AudioSource", "clip": {"name": f"route/crash_voice_{k}", "length": length}}]))
    return obj("sounds", children=out)


def controller_component(n_levels):
    def names(prefix, count):
        return [f"{prefix}{i}" for i in range(count)]

    return {
        "type": "GameplayController",
        "levels": names("levels", n_levels),
        "startpos": names("startpos", n_levels),
        "Players": names("Players", len(BUS_COLOURS)),
        "Level_cams": names("Level_cams", n_levels),
        "extraob": names("extraob", PLACES.count("kExtraCount")),
        "busposition": names("busposition", n_levels),
        "bustrigger": names("bustrigger", PLACES.count("kOnFootCount")),
        "cutscene": names("cutscene", PLACES.count("kCutSceneCount")),
        "indicatorselect": names("indicatorselect", PLACES.count("kIndicatorCount")),
        "idlepeople": names("idlepeople", n_levels),
        "directionarrows": names("directionarrows", n_levels),
        "stoppoint": names("stoppoint", n_levels),
        "manposition": names("manposition", PLACES.count("kOnFootCount")),
        "routes": names("routes", n_levels),
        **{f: f for f in ["ui", "rcc_cam", "mainrcccam", "rcccanvas", "moviePanel", "msgBx", "Anime2XButton",
                          "addloadingpannel2", "nointernetPanel", "simpleman", "simplemancontroller",
                          "directionlight", "enginebtn", "addcount", "fastbtn", "pickdooropen", "pickdoorclose",
                          "dooropen", "PickPassengersPanel", "SuccessPanel", "NocionsPanel", "black_p",
                          "mobiledrag", "right", "left", "straight", "coinsbtn", "completepanel", "fail_p",
                          "pause_p", "pause_Ad_Panel", "addloadingpannel", "rewardpanel", "rewardPanelComplete",
                          "levelcoins", "totalcoins", "failtotalcoins"]},
        "allsounds": names("allsounds", PLACES.count("kSoundCount")),
        "crashvoices": names("crashvoices", PLACES.count("kCrashVoiceCount")),
        "skyboxesmat": ["Skybox/Day", "Skybox/Evening", "Skybox/Cloudy"],
    }


def scene():
    expect_count(PLACES, "kLevelCount", len(LEVELS))
    expect_count(PLACES, "kOnFootCount", len(ON_FOOT))
    level_roots = []
    for i, layout in enumerate(LEVELS):
        children, extras, cut = level(i, layout)
        # Props and cut scenes ride with their level, so that they show only there.
        children += [extras[k] for k in sorted(extras)]
        if cut is not None:
            children.append(cut)
        level_roots.append(obj(f"levels{i}", active=False, children=children))

    weather = obj("Weather", components=[{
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
    }])
    mountains = obj("mountains", children=[
        obj(f"mountain{k}", pos=(k * 420 - 300, 60, 1100 + (k % 2) * 120),
            shape=shape("box", (500, 120 + (k % 3) * 40, 80), "#7D8F6A"),
            components=[{"type": "Renderer", "materials": ["Route/Mountains"]}]) for k in range(11)
    ])
    rig = obj("mainrcccam", pos=(0, 4, -14), components=[{"type": "ChaseCamera", "distance": 15, "height": 3.5}],
              children=[
                  obj("rcc_cam", components=[{"type": "Camera", "depth": 2, "farClipPlane": 1000}]),
                  obj("target", pos=(0, -2.5, 15)),
                  rain_with_lightning((0, 18, 10)),
                  obj("FogParticleSystem0", active=False, pos=(0, 2, 20),
                      components=[{"type": "ParticleSystem", "emissionRate": 30}]),
                  obj("jugnuParticleSystem0", active=False, pos=(0, 1, 15),
                      components=[{"type": "ParticleSystem", "emissionRate": 12}]),
              ])
    man = obj("simpleman", tag="Player", pos=(-300, 1, -300), shape=shape("capsule", (0.6, 1.8, 0.6), "#2255AA"),
              components=[
                  {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                  {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8},
                  {"type": "ManScript", "drivebtn": "drivebtn", "blackpanel": "blackpanel", "manager": "manager"},
                  {"type": "JoystickFootstepSound", "joystick": "joystick", "footstepSound": "footstepSound"},
                  {"type": "OnFootWalker", "joystick": "joystick"},
              ], children=[
                  obj("manhead", pos=(0, 1.05, 0), shape=shape("sphere", (0.4, 0.4, 0.4), "#E0B48C")),
                  obj("mancam", pos=(0, 2.2, -5), rot=(15, 0, 0), components=[{"type": "Camera", "depth": 0}]),
                  obj("footstepSound", components=[{"type": "AudioSource", "loop": True,
                                                    "clip": {"name": "route/footsteps", "length": 0.8}}]),
              ])
    objects = [
        obj("manager", components=[controller_component(len(LEVELS))]),
        obj("directionlight", rot=(50, -30, 0), children=[
            obj("directionalLigth", components=[{"type": "Light", "color": "#FFF4E5", "intensity": 1.1}])]),
        obj("sunSource", active=False, pos=(300, 400, 900), shape=shape("sphere", (40, 40, 40), "#FFF2B0")),
        obj("skyboxBlender", components=[{"type": "SkyboxBlender",
                                          "skyboxMaterials": ["Skybox/Day", "Skybox/Rain", "Skybox/Night"],
                                          "makeFirstMaterialSkybox": True, "rotationSpeed": 4,
                                          "updateLighting": True}]),
        weather,
        mountains,
        man,
    ] + level_roots + [bus(b) for b in range(len(BUS_COLOURS))] + [
        rig,
        obj("mobiledrag", active=False, components=[
            {"type": "MobileDragCamera", "target": "target", "distance": 16, "verticalOffset": 3},
            {"type": "Camera", "depth": 3}]),
        sounds(),
        *with_photo_camera(interface()),
    ]
    return {"name": "Gameplay offroad New", "objects": objects}


def bus_wheels(prefix):
    """The four wheels every bus of the game stands on, tuned for ten tonnes."""
    return [obj(f"{prefix}wheel{n}", pos=(x, 0.7, z), shape=shape("cylinder", (1, 0.4, 1), "#111111"),
                components=[{"type": "WheelCollider", "radius": 0.5, "suspensionDistance": 0.4,
                             "spring": 200000, "damper": 25000, "forceAppPointDistance": 1.0}])
            for n, (x, z) in enumerate([(-1.05, 3.8), (1.05, 3.8), (-1.05, -3.8), (1.05, -3.8)])]


def pedals(cruise_holder=False):
    """The on-screen pedals and steering. With a cruise holder the accelerator sits inside "racebtn", which
    the controllers' cruise holds down."""
    def pad(name, text, anchor, size, colour, kind="HoldButton", font=28):
        return obj(name, rect=rect(anchor, size), components=[{"type": "Image", "color": colour}, {"type": kind}],
                   children=[label(name + "label", text, (0.5, 0.5), size, font=font)])

    accelerator = pad("accelerator", "GAS", (0.92, 0.18), (150, 200), "#2ECC7180", kind="AcceleratorButton")
    if cruise_holder:
        accelerator["rect"] = rect((0.5, 0.5), (150, 200))
        accelerator = obj("racebtn", rect=rect((0.92, 0.18), (150, 200)), children=[accelerator])
    return obj("buttonsPanel", rect=rect((0.5, 0.5), (1920, 1080)), children=[
        pad("leftButton", "LEFT", (0.08, 0.15), (150, 150), "#FFFFFF60"),
        pad("rightButton", "RIGHT", (0.2, 0.15), (150, 150), "#FFFFFF60"),
        pad("brakeButton", "BRAKE", (0.8, 0.15), (150, 150), "#E74C3C80"),
        accelerator,
        pad("handbrakeButton", "HAND", (0.8, 0.32), (120, 90), "#F39C1280", font=24),
    ])


DRIVING_CONTROLS = {"type": "DrivingControls", "accelerator": "accelerator", "brakeButton": "brakeButton",
                    "leftButton": "leftButton", "rightButton": "rightButton", "handbrakeButton": "handbrakeButton",
                    "buttonsPanel": "buttonsPanel"}


def result_buttons(call):
    """The results panels' button maker for a controller: `call(op)` binds an operation of it."""
    def result_button(name, text, anchor, op):
        return button(name, text, anchor, (260, 90), [call(op)])
    return result_button


def complete_panel(result_button, title="LEVEL COMPLETE", coins="0"):
    return panel("completepanel", "#0B3D2ECC", children=[
        label("completetitle", title, (0.5, 0.8), (900, 100), font=72),
        label("levelcoinscaption", "Coins earned", (0.4, 0.62), (400, 60)),
        label("levelcoins", coins, (0.6, 0.62), (300, 60), font=48),
        label("totalcoinscaption", "Total coins", (0.4, 0.52), (400, 60)),
        label("totalcoins", "0", (0.6, 0.52), (300, 60), font=48),
        result_button("nextbtn", "NEXT", (0.65, 0.3), "next"),
        result_button("completerestartbtn", "RESTART", (0.5, 0.3), "restart"),
        result_button("completehomebtn", "HOME", (0.35, 0.3), "home"),
    ])


def fail_panel(result_button, title="LEVEL FAILED", restart="restart", extra=()):
    return panel("fail_p", "#5B1A1ACC", children=[
        label("failtitle", title, (0.5, 0.75), (900, 100), font=72),
        *extra,
        result_button("failrestartbtn", "RESTART", (0.6, 0.3), restart),
        result_button("failhomebtn", "HOME", (0.4, 0.3), "home"),
    ])


def pause_panel(result_button, extra=()):
    return panel("pause_p", "#1B2631CC", components=[PAUSE_BANNER], children=[
        label("pausetitle", "PAUSED", (0.5, 0.75), (900, 100), font=72),
        result_button("resumebtn", "RESUME", (0.5, 0.5), "resume"),
        result_button("pauserestartbtn", "RESTART", (0.35, 0.35), "restart"),
        result_button("pausehomebtn", "HOME", (0.65, 0.35), "home"),
        *extra,
    ])


def rate_panel(result_button):
    return panel("ratepanel", "#1B2631E0", (0.5, 0.5), (900, 420), children=[
        label("ratetitle", "Enjoying the game? Rate us!", (0.5, 0.75), (850, 80), font=44),
        result_button("rateusbtn", "RATE", (0.3, 0.3), "rateus"),
        result_button("rateuslaterbtn", "LATER", (0.7, 0.3), "rateuslater"),
    ])


def reward_panel(buttons):
    return panel("rewardpanel", "#7D6608E0", (0.5, 0.5), (900, 480), children=[
        label("rewardtitle", "REWARD", (0.5, 0.8), (850, 80), font=56),
        label("rewardlevelcoins", "500", (0.5, 0.6), (400, 70), font=48),
        label("rewardtotalcoins", "0", (0.5, 0.45), (400, 60), font=36),
        *buttons,
    ])


def loading_cover(text_name="loadingtext"):
    return panel("addloadingpannel", "#000000E0", components=[LOADING_BANNER],
                 children=[label(text_name, "Loading...", (0.5, 0.5), (800, 100), font=56)])


def rain_with_lightning(position):
    """The rain round the camera, with its storm: while the rain falls, lightning flashes in the sky ahead
    (a bolt, and the window lights sky and land with it) and thunder follows."""
    # A zigzag of thin boxes joined end to end, from high up down towards the horizon.
    corners = [(-40, 86), (-46, 72), (-39, 60), (-47, 46), (-41, 32)]
    bolt = []
    for k, ((x0, y0), (x1, y1)) in enumerate(zip(corners, corners[1:])):
        length = math.hypot(x1 - x0, y1 - y0)
        tilt = math.degrees(math.atan2(-(x0 - x1), y0 - y1))
        bolt.append(obj(f"lightningBolt{k}", pos=((x0 + x1) / 2, (y0 + y1) / 2, 160), rot=(0, 0, tilt),
                        shape=shape("box", (2, length + 1, 2), "#F4F6FF")))
    storm = obj("lightningStorm", components=[
        {"type": "Lightning", "lightning": "lightning",
         "Thunder": [{"name": f"weather/thunder{k}", "length": 3.0} for k in (1, 2, 3)]},
        {"type": "AudioSource"}], children=[obj("lightning", active=False, children=bolt)])
    return obj("rainParticleSystem0", active=False, pos=position,
               components=[{"type": "ParticleSystem", "emissionRate": 800}], children=[storm])


# The top banners (728 x 90 in each top corner, shown from the daily reward on) stay up while the player drives.
BANNER_STRIPS = [(0, 990, 728, 1080), (1192, 990, 1920, 1080)]
BELOW_BANNERS = 975  # the top edge of a control moved out of a strip
# Controls whose place out of the strips is not straight below them: the indicators step in towards the
# middle, the sound-off button stands beside sound-on, and the photo button sits on the left, clear of the
# small map and the horns on the right.
MOVED_CLEAR = {"indicatorleftbtn": (0.41, None), "indicatorselect1": (0.41, None),
               "indicatorrightbtn": (0.59, None), "indicatorselect0": (0.59, None),
               "soundoffbtn": (0.825, 0.86), "photobtn": (0.05, 0.3)}


def keep_banner_strips_clear(canvas):
    """Moves the driving screen's controls (and its intro's) out of the top banners' strips."""
    def place(o):
        r = o.get("rect")
        if not r:
            return
        if o["name"] in MOVED_CLEAR:
            x, y = MOVED_CLEAR[o["name"]]
            r["anchor"] = [x, r["anchor"][1] if y is None else y]
            return
        (ax, ay), (w, h) = r["anchor"], r["size"]
        if w >= 1920:  # the screen's full-width panels (the photo preview) cover the banners on purpose
            return
        ox, oy = r.get("offset", [0, 0])
        cx, cy = ax * 1920 + ox, ay * 1080 + oy
        box = (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
        if any(box[0] < b[2] and b[0] < box[2] and box[1] < b[3] and b[1] < box[3] for b in BANNER_STRIPS):
            r["anchor"] = [ax, round((BELOW_BANNERS - h / 2 - oy) / 1080, 4)]
    for holder in canvas.get("children", []):
        if holder["name"] in ("ui", "moviePanel"):
            for child in holder.get("children", []):
                place(child)
        elif holder.get("rect", {}).get("size", [1920])[0] < 1920:  # the screen's own small panels
            place(holder)


ROW_GAP = 60  # widgets side by side at most this far apart (reference pixels) move together


def keep_to_their_edges(canvas):
    """Anchors a driving screen's widgets to the side of the window they sit by (or to its middle), at a
    distance in reference pixels, instead of at a share of its width: at 4:3 the share shrinks faster than
    the widgets do, and buttons side by side would run into each other. A row of widgets moves as one,
    so it keeps its spacing; on the 16:9 reference canvas nothing moves."""
    def box(o):
        r = o["rect"]
        (ax, ay), (w, h) = r["anchor"], r["size"]
        (ox, oy), (px, py) = r.get("offset", [0, 0]), r.get("pivot", [0.5, 0.5])
        cx, cy = ax * 1920 + ox + (0.5 - px) * w, ay * 1080 + oy + (0.5 - py) * h
        return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)

    def beside(a, b):
        overlap = min(a[3], b[3]) - max(a[1], b[1])
        return a[0] - b[2] <= ROW_GAP and b[0] - a[2] <= ROW_GAP and overlap > 0

    def settle(widgets):
        boxes = [box(o) for o in widgets]
        rows = []  # lists of indices into widgets
        for i in sorted(range(len(widgets)), key=lambda i: boxes[i][0]):
            joined = [row for row in rows if any(beside(boxes[i], boxes[j]) for j in row)]
            for row in joined:
                rows.remove(row)
            rows.append([i] + [j for row in joined for j in row])
        for row in rows:
            middle = (min(boxes[i][0] for i in row) + max(boxes[i][2] for i in row)) / 2
            edge = 0.0 if middle < 1920 * 0.4 else 1.0 if middle > 1920 * 0.6 else 0.5
            for i in row:
                r = widgets[i]["rect"]
                ax, ay = r["anchor"]
                ox, oy = r.get("offset", [0, 0])
                r["anchor"] = [edge, ay]
                r["offset"] = [round(ox + (ax - edge) * 1920, 2), oy]

    def visit(holder):
        small = []
        for child in holder.get("children", []):
            r = child.get("rect")
            if not r:
                continue
            w, h = r["size"]
            if w >= 1920 and h >= 1080:  # a full-size panel fills the window: its widgets keep to its edges
                visit(child)
            elif w < 1920:
                small.append(child)
        settle(small)
    visit(canvas)


def with_photo_camera(canvas):
    """The photo control of a driving screen: a button (and, in the window, the P key) takes a picture
    of the screen without the driving controls, previews it and saves it to the gallery. The button
    rides on the controls ("ui"), which the camera hides while it takes the picture; the preview is the
    screen's last panel, so that it covers the controls and the pedals while it is up; the camera itself
    sits outside them."""
    photo = calls_to("PhotoCamera")
    ui = next(child for child in canvas["children"] if child["name"] == "ui")
    ui.setdefault("children", []).append(
        # Placed by keep_banner_strips_clear, clear of the banners, the small map and the pedals.
        button("photobtn", "PHOTO", (0.95, 0.6), (150, 90), [photo("CaptureAndSavePhoto", target="PhotoCamera")],
               colour="#5D6D7E"))
    canvas["children"].append(panel("PhotoFrame", "#000000C0", children=[
        obj("image", rect=rect((0.5, 0.55), (1280, 720)), components=[{"type": "Image"}]),
        button("photosavebtn", "SAVE", (0.4, 0.12), (220, 90), [photo("Save", target="PhotoCamera")],
               colour="#1E8449"),
        button("photocancelbtn", "CANCEL", (0.6, 0.12), (220, 90), [photo("Cencel", target="PhotoCamera")],
               colour="#B03A2E"),
    ]))
    camera = obj("PhotoCamera", components=[
        {"type": "PhotoCamera", "audioSource": "audioSource", "image": "image", "PhotoFrame": "PhotoFrame",
         "ui": "ui"}], children=[
        obj("audioSource", components=[{"type": "AudioSource", "clip": {"name": "photo/shutter", "length": 0.4}}])])
    keep_banner_strips_clear(canvas)
    keep_to_their_edges(canvas)
    return [canvas, camera]


def day_sky():
    """A day sky from the first frame, for scenes whose script starts without choosing one."""
    return obj("skyboxBlender", components=[{"type": "SkyboxBlender", "skyboxMaterials": ["Skybox/Day"],
                                             "makeFirstMaterialSkybox": True, "rotationSpeed": 4}])


def main():
    return write_scenes({SCENE: scene})


if __name__ == "__main__":
    sys.exit(main())
