"""Writes the C++ header of one declaration of tools/places/ (see layout_places.py):

    python3 tools/places_header.py tools/places/route.json <folder>   # writes <folder>/route_places.h

The header is rewritten only when its text changes, so that a configure run rebuilds nothing needlessly.
"""

import json
import sys
from pathlib import Path


def constant(name, value, note=None):
    line = f"inline constexpr int {name} = {value};"
    return line + (f"  // {note}" if note else "")


def place_constants(places):
    """The constants that name places (a place may have none, or more than one through "also")."""
    out = []
    for k, p in enumerate(places):
        for c in ([p] if "constant" in p else []) + p.get("also", []):
            out.append(constant(c["constant"], k, c.get("note")))
    return out


def header(mode, data):
    ns = data["namespace"]
    out = ["#pragma once", "",
           f"// Written by the build from tools/places/{mode}.json: edit that file, not this one.", ""]
    if data.get("children"):
        out += ['#include "engine/child_place.h"', ""]
    out += [f"namespace {ns} {{", ""]
    for c in data.get("counts", []):
        out.append(constant(c["constant"], c["value"], c.get("note")))
    for entry in data.get("lists", []):
        out += ["", f"// {entry['what']}"]
        out += place_constants(entry["places"])
        out.append(constant(entry["size"], len(entry["places"])))
    for entry in data.get("children", []):
        out += ["", f"// {entry['what']}"]
        out += place_constants(entry["places"])
        out.append(f"inline constexpr engine::ChildPlace {entry['table']}[] = {{")
        for k, p in enumerate(entry["places"]):
            out.append(f'    {{{k}, "{p["name"]}"}},')
        out.append("};")
    out += ["", f"}}  // namespace {ns}", ""]
    return "\n".join(out)


def main():
    source, folder = Path(sys.argv[1]), Path(sys.argv[2])
    mode = source.stem
    text = header(mode, json.loads(source.read_text()))
    target = folder / f"{mode}_places.h"
    folder.mkdir(parents=True, exist_ok=True)
    if not target.exists() or target.read_text() != text:
        target.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
