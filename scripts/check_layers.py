#!/usr/bin/env python3
"""Checks the layers: which folder may include which (README.md, "The layers").

Usage: scripts/check_layers.py [ROOT]   (ROOT: the repository, default the one holding this script)

Reads every `#include "..."` of the C++ sources and headers in src/, tests/, bench/ and fuzz/, finds
the file it names as the compiler would, and prints one line per include that breaks a rule: the
file, the line, the include and the rule. The libraries of src/ are held to the same rule: a
CMakeLists.txt there names no library of a folder its own may not include. Exits 1 if anything
breaks a rule, 0 otherwise.
"""
import os
import re
import sys

# The game's folders from the bottom up: each may include the ones before it, never one after it.
GAME = ["common", "sdk", "settings", "runner", "wardrobe", "levels", "flow", "ads"]

# Where a quoted include is looked for after the including file's own folder (the include paths
# the CMake targets add).
INCLUDE_ROOTS = ["src", "tests/support", "tests/support/ui", "tests/platform/prefs", "src/app"]
SCANNED = ["src", "tests", "bench", "fuzz"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TARGET = re.compile(r"\b(lg_\w+)")
LIBRARY = re.compile(r"\bNAME\s+(lg_\w+)")


def layer(path):
    """The layer a repository path belongs to: 'platform', a game folder, 'app', 'support' (the
    test harness), 'tools' (bench/, fuzz/), or None for a folder no rule knows. Tests belong to the
    layer of the folder they test."""
    parts = path.split("/")
    if parts[0] in ("bench", "fuzz"):
        return "tools"
    if len(parts) < 3 or parts[0] not in ("src", "tests"):
        return None
    if parts[0] == "tests" and parts[1] == "support":
        return "support"
    if parts[1] in ("platform", "app") or parts[1] in GAME:
        return parts[1]
    return None


def rule(src, dst):
    """None if a file of layer `src` may include one of layer `dst`, else the rule it breaks."""
    if src == dst or src in ("tools", "support"):
        return None
    if dst == "support":
        return None  # every test may use the harness; src/ never reaches tests/ (checked by the caller)
    if src == "platform":
        return "the engine (src/platform/) includes nothing of the game or of src/app/"
    if src in GAME:
        below = GAME[: GAME.index(src)]
        if dst == "platform" or dst in below:
            return None
        may = ", ".join(["platform"] + below)
        if src == "common":
            return "the game's bottom library (src/common/) includes only src/platform/"
        return f"src/{src}/ may include only the folders below it ({may}); src/{dst}/ is not one"
    if src == "app":
        return None if dst != "tools" else "src/app/ includes nothing of bench/ or fuzz/"
    return f"no rule for {src}"


def resolve(root, including, name):
    for base in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def violations(root):
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d != "node_modules")
            for file in sorted(files):
                if not file.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root)
                src = layer(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        name = match.group(1)
                        where = f'{path}:{number}: #include "{name}"'
                        target = resolve(root, path, name)
                        if target is None:
                            yield f"{where}: names no file of the repository"
                            continue
                        dst = layer(target)
                        if src is None or dst is None:
                            yield f"{where}: {os.path.dirname(path if src is None else target)}/ is in no layer"
                        elif path.startswith("src/") and not target.startswith("src/"):
                            yield f"{where}: src/ includes nothing of {target.split('/')[0]}/"
                        else:
                            broken = rule(src, dst)
                            if broken and path.startswith("tests/") and src in GAME:
                                broken = f"tests/{src}/ follows the rule of src/{src}/: {broken}"
                            if broken:
                                yield f"{where}: {broken}"


def link_violations(root):
    """The libraries each CMakeLists.txt of src/ links (or names at all), by the rule of its folder."""
    names = {f"lg_{folder}": folder for folder in GAME}
    lists = []
    for folder, dirs, files in os.walk(os.path.join(root, "src")):
        dirs.sort()
        if "CMakeLists.txt" in files:
            lists.append(os.path.relpath(os.path.join(folder, "CMakeLists.txt"), root))
    for path in lists:
        with open(os.path.join(root, path), encoding="utf-8") as text:
            lines = [line.split("#")[0] for line in text]
        if layer(path) == "app":
            for line in lines:
                names.update({name: "app" for name in LIBRARY.findall(line)})
    for path in lists:
        src = layer(path)
        with open(os.path.join(root, path), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                for name in TARGET.findall(line.split("#")[0]):
                    dst = names.get(name)
                    broken = dst and rule(src, dst)
                    if broken:
                        yield f"{path}:{number}: links {name}: {broken}"


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = list(violations(os.path.abspath(root))) + list(link_violations(os.path.abspath(root)))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) or link(s) break the layers (README.md, \"The layers\")", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
