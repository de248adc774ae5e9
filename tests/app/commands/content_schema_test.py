#!/usr/bin/env python3
"""The schema `lifegame schema` writes, checked by an independent validator (python3-jsonschema).

Every scene, prefab, data asset, the build list and every localization table of the shipped content
is valid. Then each mistake of a table is made in a copy of the content: a mistake a schema can see
must be refused by both the schema and `lifegame check`, one only the whole folder shows (a term one
language lacks, a level scene without its frame) by `lifegame check` alone, and what both should
take (a `$schema` key, a comment) by both.

usage: content_schema_test.py LIFEGAME CONTENT_DIR
Exits 77 (skipped) when jsonschema can't be imported: scripts/setup.sh installs python3-jsonschema.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("skipped: no jsonschema module (scripts/setup.sh installs python3-jsonschema)")
    sys.exit(77)

LIFEGAME, CONTENT = sys.argv[1], os.path.abspath(sys.argv[2])
# Formats of their own, outside the schema: the build settings and revenue tables, and the browser
# player's looks and hints.
OUTSIDE = ("settings", "web")


def strip_comments(text):
    """The text with // and /* */ comments blanked out (strings kept), as the loader skips them."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            while i < n and text[i] not in "\r\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def schema_errors(validator, path):
    """What the schema says of one file: an empty list when it is valid."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
        value = json.loads(strip_comments(raw.decode("utf-8")), parse_constant=refuse_constant)
    except (ValueError, UnicodeDecodeError) as e:
        return ["not JSON: %s" % e]
    return ["%s: %s" % ("/" + "/".join(str(p) for p in e.absolute_path), e.message)
            for e in validator.iter_errors(value)]


def content_files(root):
    for folder, _, names in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel.split(os.sep)[0] in OUTSIDE:
            continue
        for name in sorted(names):
            if name.endswith(".json"):
                yield os.path.join(folder, name)


def check(folder):
    run = subprocess.run([LIFEGAME, "check", folder], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def edit(rel, old, new, count=1):
    def apply(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if old not in text:
            raise AssertionError("%s does not hold %r" % (rel, old))
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, count))
    return apply


def write(rel, data):
    def apply(root):
        with open(os.path.join(root, rel), "wb") as f:
            f.write(data)
    return apply


def drop_line(rel, pattern):
    def apply(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
        kept = [l for l in lines if not re.search(pattern, l)]
        if len(kept) != len(lines) - 1:
            raise AssertionError("%s: %r matches %d lines" % (rel, pattern, len(lines) - len(kept)))
        with open(path, "w", encoding="utf-8") as f:
            f.writelines(kept)
    return apply


def scene(name):
    return "scenes/%s.json" % name


CROWD, SETTINGS, BUILD_LIST, DE = scene("crowd_friends"), "assets/flow/level_settings.json", "build_list.json", "localization/de.json"
BOTH, CHECK_ONLY, NEITHER = "both", "check only", "neither"
# name, the file the mistake is in, how it is made, who refuses it, what the check says. Mistakes in
# other files share one check of one copy of the content (see Rounds), so they are spread over scenes.
CASES = [
    ("negative count", CROWD, edit(CROWD, '"_startCrowdCount": 2', '"_startCrowdCount": -2'), BOTH,
     "_startCrowdCount must be 0 or more, got -2"),
    ("level settings out of range", SETTINGS, edit(SETTINGS, '"InitSliderValue": 0.13,', '"InitSliderValue": 1.3,'), BOTH,
     "InitSliderValue must be from 0 to 1, got 1.3"),
    ("unknown component type", scene("weighing"), edit(scene("weighing"), '"type": "GateCrosser"', '"type": "GateCroser"'), BOTH,
     "did you mean 'GateCrosser'?"),
    ("unknown field", scene("school_corridor"), edit(scene("school_corridor"), '"_playerSpeed": 5', '"_playerSped": 5'), BOTH,
     "did you mean '_playerSpeed'?"),
    ("wrong value type", scene("choose_car"), edit(scene("choose_car"), '"_sensitivity": 0.01', '"_sensitivity": "fast"'), BOTH,
     'expected a number, got "fast"'),
    ("integer past 64 bits", CROWD, edit(CROWD, '"_startCrowdCount": 2', '"_startCrowdCount": 99999999999999999999'), BOTH,
     "integer 99999999999999999999 is out of range for int"),
    ("unknown enum name", scene("cyber_runner"), edit(scene("cyber_runner"), '"_kind": "Capsule"', '"_kind": "Capsul"'), BOTH,
     "did you mean 'Capsule'?"),
    ("unknown object key", CROWD, edit(CROWD, '"name": "PersonGreen"', '"name": "PersonGreen", "colour": "red"'), BOTH,
     "unknown key 'colour' of an object"),
    ("missing asset", scene("job_sleep"),
     edit(scene("job_sleep"), '"asset:runner/character_animator"', '"asset:runner/character_animatr"'), BOTH,
     "asset 'runner/character_animatr' not found"),
    ("missing prefab", scene("daemons"), edit(scene("daemons"), '"prefabs/level_frame"', '"prefabs/level_frme"'), BOTH,
     "prefab 'prefabs/level_frme' not found"),
    ("reference to a missing prefab", CROWD, edit(CROWD, '"prefab:prefabs/follower"', '"prefab:prefabs/folower"'), BOTH,
     "prefab 'prefabs/folower' not found"),
    ("build list entry without a scene", BUILD_LIST,
     edit(BUILD_LIST, '{ "index": 21, "name": "umbrella", "scene": "scenes/umbrella" }', '{ "index": 21, "name": "umbrella" }'),
     BOTH, 'a scene needs a "scene" file'),
    ("term that is not text", DE, edit(DE, '"level_preview_5": "Sammle deine Freunde"', '"level_preview_5": 5'), BOTH,
     "/terms/level_preview_5: expected a string"),
    ("trailing comma", scene("school_football"), edit(scene("school_football"), '"_playerSpeed": 5,', '"_playerSpeed": 5, ,'),
     BOTH, "two ',' in a row"),
    ("missing comma", scene("choose_house"), edit(scene("choose_house"), '"_finishLine": "@finishLine",', '"_finishLine": "@finishLine"'),
     BOTH, "a ',' is missing before this member"),
    ("empty file", scene("umbrella"), write(scene("umbrella"), b""), BOTH, 'the file is empty: a scene is {"objects": [...]}'),
    ("text after a NUL byte", scene("umbrella"), edit(scene("umbrella"), "\n", "\n\0 {", 1), BOTH, "a NUL byte"),
    # Only the whole folder shows these.
    ("missing localization term", DE, drop_line(DE, r'"level_preview_5"'), CHECK_ONLY, "level_preview_5 (in "),
    ("level scene emptied", scene("umbrella"), write(scene("umbrella"), b'{ "objects": [] }\n'), CHECK_ONLY,
     "starts with an instance of prefabs/level_frame"),
    ("scene dropped from the build list", BUILD_LIST, drop_line(BUILD_LIST, r'"name": "choose_car"'), CHECK_ONLY,
     "names the scene 'choose_car', which the build list does not hold"),
    ("reference to no object", scene("choose_pet"), edit(scene("choose_pet"), '"_finishLine": "@finishLine"', '"_finishLine": "@finishLin"'),
     CHECK_ONLY, "no object with id 'finishLin' in this file"),
    ("key written twice", CROWD, edit(CROWD, '"_startCrowdCount": 2,', '"_startCrowdCount": 2, "_startCrowdCount": 3,'), CHECK_ONLY,
     'the key "_startCrowdCount" is written twice'),
    # Taken by both.
    ("schema key and a comment", scene("birth_1"),
     edit(scene("birth_1"), "\n{", '\n{ "$schema": "../../build/lifegame.schema.json", // for the editor\n'), NEITHER, ""),
]
# Checked on their own: a bad level settings asset stops every level scene before its own faults are
# read, and a broken build list turns off the rules across files.
ALONE = {"level settings out of range", "build list entry without a scene"}


def rounds(cases):
    """The cases in rounds that one copy of the content and one check can hold: one case a file."""
    out = []
    for case in cases:
        for r in out:
            if case[0] not in ALONE and r[0][0] not in ALONE and all(c[1] != case[1] for c in r):
                r.append(case)
                break
        else:
            out.append([case])
    return out


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        schema_file = os.path.join(tmp, "lifegame.schema.json")
        subprocess.run([LIFEGAME, "schema", "--content", CONTENT, "--out", schema_file], check=True)
        with open(schema_file, encoding="utf-8") as f:
            schema = json.load(f)
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema)

        files = list(content_files(CONTENT))
        for path in files:
            for error in schema_errors(validator, path)[:3]:
                failures.append("%s: the schema refuses the shipped file: %s" % (os.path.relpath(path, CONTENT), error))
        code, out = check(CONTENT)
        if code != 0:
            failures.append("lifegame check refuses the shipped content:\n" + out)
        print("%d shipped files valid by the schema" % len(files))

        for round_cases in rounds(CASES):
            copy = os.path.join(tmp, "content")
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(CONTENT, copy)
            for case in round_cases:
                case[2](copy)
            code, out = check(copy)
            for name, rel, make, kind, said in round_cases:
                refused_by_schema = bool(schema_errors(validator, os.path.join(copy, rel)))
                # Each mistake has a message of its own; a file that is fine keeps its "ok" line.
                refused_by_check = code != 0 and said in out if said else (os.path.join(copy, rel) + ": ok") not in out
                want_schema, want_check = {BOTH: (True, True), CHECK_ONLY: (False, True), NEITHER: (False, False)}[kind]
                if refused_by_schema != want_schema:
                    failures.append("%s: the schema %s %s" % (name, "refuses" if refused_by_schema else "takes", rel))
                if refused_by_check != want_check:
                    failures.append("%s: lifegame check %s:\n%s" % (
                        name, "does not say %r" % said if want_check else "refuses it", out))
                print("%-36s schema: %-7s check: %s" % (name, "refused" if refused_by_schema else "taken",
                                                        "refused" if refused_by_check else "taken"))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
