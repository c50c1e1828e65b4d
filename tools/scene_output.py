"""How a scene generator writes its scenes. The build runs each generator into its own tree:

    python3 tools/<generator>.py --out <build>/assets/scenes   # writes the scene files
    python3 tools/<generator>.py --list                        # names them, for the build to track

The scenes are never committed: the generators are their only source.
"""

import json
import sys
from pathlib import Path


def render(description):
    return json.dumps(description, indent=1) + "\n"


def write_scenes(scenes):
    """scenes maps each file name to the function that describes it; returns the exit status."""
    args = sys.argv[1:]
    if "--list" in args:
        print(";".join(scenes))
        return 0
    if "--out" not in args or args.index("--out") + 1 >= len(args):
        print(f"usage: {Path(sys.argv[0]).name} --out <folder> | --list", file=sys.stderr)
        return 2
    folder = Path(args[args.index("--out") + 1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, describe in scenes.items():
        (folder / name).write_text(render(describe()))
    return 0
