#!/usr/bin/env python3
"""The layer check on a small tree: every kind of break, of an include or of a library link, is
reported with its file, line and rule, and what the rules allow is not."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# Headers the cases include.
HEADERS = ["src/platform/core/Engine.h", "src/common/Hub.h", "src/sdk/Sdk.h", "src/runner/Runner.h",
           "src/flow/Flow.h", "src/app/App.h", "tests/support/Harness.h", "tests/runner/RunnerTest.h",
           "tests/levels/LevelTest.h"]

# (file, its include line, what the report must say; None: allowed)
CASES = [
    ("src/platform/core/A.cpp", '#include "platform/core/Engine.h"', None),
    ("src/platform/core/B.cpp", '#include "common/Hub.h"', "the engine (src/platform/) includes nothing of the game"),
    ("src/platform/core/C.cpp", '#include "app/App.h"', "the engine (src/platform/) includes nothing"),
    ("src/common/A.cpp", '#include "platform/core/Engine.h"', None),
    ("src/common/B.cpp", '#include "sdk/Sdk.h"', "the game's bottom library (src/common/) includes only src/platform/"),
    ("src/runner/A.cpp", '#include "common/Hub.h"', None),
    ("src/runner/B.cpp", '#include "sdk/Sdk.h"', None),
    ("src/runner/C.cpp", '#include "flow/Flow.h"',
     "src/runner/ may include only the folders below it (platform, common, sdk, settings); src/flow/ is not one"),
    ("src/runner/D.cpp", '#  include   "flow/Flow.h"', "src/flow/ is not one"),
    ("src/runner/E.cpp", '// #include "flow/Flow.h"', None),
    ("src/runner/F.cpp", '#include "Runner.h"', None),  # its own folder, found next to it
    ("src/runner/G.cpp", '#include "runner/Gone.h"', "names no file of the repository"),
    ("src/runner/H.cpp", '#include "Harness.h"', "src/ includes nothing of tests/"),
    ("src/flow/A.cpp", '#include "runner/Runner.h"', None),
    ("src/flow/B.cpp", '#include "app/App.h"', "src/app/ is not one"),
    ("src/app/A.cpp", '#include "flow/Flow.h"', None),
    ("tests/runner/A.cpp", '#include "Harness.h"', None),
    ("tests/runner/B.cpp", '#include "flow/Flow.h"', "src/flow/ is not one"),
    ("tests/runner/C.cpp", '#include "../levels/LevelTest.h"', "src/levels/ is not one"),
    ("tests/levels/A.cpp", '#include "../runner/RunnerTest.h"', None),
    ("tests/support/A.cpp", '#include "app/App.h"', None),
    ("bench/A.cpp", '#include "app/App.h"', None),
    ("src/app/B.cpp", '#include "../../bench/A.cpp"', "src/ includes nothing of bench/"),
]

# (CMakeLists.txt, its second line, what the report must say; None: allowed). The first line of each
# names a library of the folder in a comment, which counts for nothing.
LINK_CASES = [
    ("src/app/CMakeLists.txt", "lg_add_library(NAME lg_host SOURCES Host.cpp DEPS lg_flow lg_platform_core)", None),
    ("src/runner/CMakeLists.txt", "lg_add_library(NAME lg_runner SOURCES R.cpp DEPS lg_common lg_sdk lg_platform_ui)",
     None),
    ("src/settings/CMakeLists.txt", "target_link_libraries(lg_settings PUBLIC $<TARGET_NAME_IF_EXISTS:lg_flow>)",
     "links lg_flow: src/settings/ may include only the folders below it (platform, common, sdk)"),
    ("src/common/CMakeLists.txt", "lg_add_library(NAME lg_common SOURCES H.cpp DEPS lg_host)",
     "links lg_host: the game's bottom library (src/common/) includes only src/platform/"),
    ("src/platform/core/CMakeLists.txt", "lg_add_library(NAME lg_platform_core DEPS lg_platform_math lg_common)",
     "links lg_common: the engine (src/platform/) includes nothing of the game"),
]


def write(root, path, text):
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), "w", encoding="utf-8") as out:
        out.write(text)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for header in HEADERS:
            write(root, header, "#pragma once\n")
        for path, line, _ in CASES:
            write(root, path, f"// {os.path.basename(path)}\n{line}\n")
        reported = {}
        for message in check_layers.violations(root):
            reported.setdefault(message.split(":")[0], []).append(message)
        for path, line, expected in CASES:
            found = reported.pop(path, [])
            if expected is None:
                if found:
                    failures.append(f"{path} ({line}) is allowed, yet reported: {found}")
                continue
            want = f'{path}:2: #include "{line.split(chr(34))[1]}": '
            if len(found) != 1 or not found[0].startswith(want) or expected not in found[0]:
                failures.append(f"{path} ({line}): expected one report starting {want!r} and saying "
                                f"{expected!r}, got {found}")
        failures += [f"unexpected report: {m}" for ms in reported.values() for m in ms]

        for path, line, _ in LINK_CASES:
            write(root, path, f"# lg_flow lg_ads lg_host\n{line}\n")
        reported = list(check_layers.link_violations(root))
        for path, line, expected in LINK_CASES:
            found = [m for m in reported if m.startswith(f"{path}:")]
            if expected is None and found:
                failures.append(f"{path} ({line}) is allowed, yet reported: {found}")
            if expected is not None and (len(found) != 1 or not found[0].startswith(f"{path}:2: {expected}")):
                failures.append(f"{path} ({line}): expected one report at line 2 saying {expected!r}, got {found}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
