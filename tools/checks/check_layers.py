#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own.

The game's folders form a stack (the root CMakeLists.txt adds them in this order): a folder may
include the engine, its own headers and those of folders below it, never above. Enemies and the
player report to the mission through the seam in state/MissionEvents.h instead.

    python3 tools/checks/check_layers.py [SOURCE_ROOT]
"""
import os
import re
import sys

# Bottom to top. The engine's own modules keep their rules in their READMEs; here the engine is
# one floor below all game code, and no engine file may include game code.
LAYERS = ["engine", "state", "audio", "effects", "player", "enemies", "meta", "mission", "menu",
          "selection", "ads", "autoplay", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main(root):
    src = os.path.join(root, "src")
    rank = {name: i for i, name in enumerate(LAYERS)}
    problems = []
    for folder in sorted(os.listdir(src)):
        if folder not in rank:
            problems.append(f"src/{folder}: a folder the layer list does not know")
            continue
        for base, _, files in os.walk(os.path.join(src, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(1) not in rank:
                            continue
                        if rank[m.group(1)] > rank[folder]:
                            rel = os.path.relpath(path, root)
                            problems.append(f"{rel}:{number}: {folder}/ includes {m.group(1)}/, a folder above it")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")))
