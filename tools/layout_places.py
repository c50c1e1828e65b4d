"""Places and sizes that a mode's code and its scene generator share, declared once in tools/places/.

Each tools/places/<mode>.json names the mode's C++ namespace and holds up to three parts:

    "counts": [{"constant": "kLevelCount", "value": 6, "note": "..."}]
        sizes of lists.
    "lists": [{"id": "sounds", "what": "...", "size": "kSoundCount",
               "places": [{"name": "door", "constant": "kDoorSound"}, {"name": "unused"}, ...]}]
        a list by position: its size is its number of places; a place may name a constant, and more
        through "also": [{"constant": ..., "note": ...}].
    "children": [{"id": "bus", "what": "...", "table": "kBusChildPlaces",
                  "places": [{"name": "bus*boarding", "constant": "kBoardingGroups"}, ...]}]
        an object's children by position; "*" in a name stands for the owner's number (bus 2's boarding
        groups are "bus2boarding").

The generators read these files to order children and size lists; the build turns each into the header
modes/<mode>/<mode>_places.h (tools/places_header.py, cmake/places.cmake); a table of children handed to a
list field (`.childPlaces(...)`) lets `coachline check` report an object whose child at a declared place is
missing or named otherwise.
"""

import json
from pathlib import Path

FOLDER = Path(__file__).resolve().parent / "places"


class Places:
    def __init__(self, mode):
        self.mode = mode
        self.data = json.loads((FOLDER / f"{mode}.json").read_text())

    def count(self, constant):
        """The value of a declared count, or of a list's size constant (its number of places)."""
        for c in self.data.get("counts", []):
            if c["constant"] == constant:
                return c["value"]
        for entry in self.data.get("lists", []):
            if entry["size"] == constant:
                return len(entry["places"])
        raise KeyError(f"tools/places/{self.mode}.json declares no count {constant}")

    def list_names(self, list_id):
        """The names of a list's places, in order."""
        return [p["name"] for p in self._entry("lists", list_id)["places"]]

    def place(self, children_id, constant):
        """The position of a declared child."""
        places = self._entry("children", children_id)["places"]
        return next(k for k, p in enumerate(places) if p.get("constant") == constant)

    def ordered_children(self, children_id, number, made):
        """The children of owner `number`, in their declared order, then those without a place in theirs.

        `made` maps each child's name to its description; a declared child it lacks is an error."""
        places = self._entry("children", children_id)["places"]
        names = [p["name"].replace("*", str(number)) for p in places]
        missing = [n for n in names if n not in made]
        if missing:
            raise KeyError(f"tools/places/{self.mode}.json places {missing} but the generator makes none")
        return [made[n] for n in names] + [d for n, d in made.items() if n not in names]

    def _entry(self, kind, entry_id):
        for entry in self.data.get(kind, []):
            if entry["id"] == entry_id:
                return entry
        raise KeyError(f"tools/places/{self.mode}.json declares no {kind} \"{entry_id}\"")


def expect_count(places, constant, have):
    """Fails the generator when its own table disagrees with the declared count."""
    want = places.count(constant)
    if have != want:
        raise SystemExit(f"tools/places/{places.mode}.json declares {constant} = {want}, the generator has {have}")
