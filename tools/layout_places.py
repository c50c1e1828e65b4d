"""Places and sizes that a mode's code and its scene generator share, declared once in tools/places/.

Each tools/places/<mode>.json holds, for the mode's C++ namespace:

    "counts":   [{"constant": "kLevelCount", "value": 6, "note": "..."}]          sizes of lists
    "lists":    [{"id": "sounds", "size": "kSoundCount",                          a list by position:
                  "places": [{"name": "door", "constant": "kDoorSound"}, ...]}]    its size is its length;
                                                                                   "also" names more constants
                                                                                   of one place
    "children": [{"id": "bus", "table": "kBusChildPlaces",                         an object's children by
                  "places": [{"name": "bus*boarding", "constant": "kBoardingGroups"}, ...]}]    position

A child's name may hold one "*", which stands for the owner's number (bus 2's boarding groups are
"bus2boarding"). The generators read these files to order children and size lists; the build turns each into
the header <mode>_places.h (tools/places_header.py); `coachline check` reports a scene whose child at a
declared place is missing or named otherwise.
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
