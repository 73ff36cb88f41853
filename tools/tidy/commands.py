"""Turns the optimised build's compile commands into ones that clang-tidy can read.

The build precompiles headers with GCC, whose files clang cannot load, and passes warnings that only GCC
knows. Each precompiled header is included as plain text instead, from a copy that has no binary beside it.
"""

import json
import pathlib
import re
import shutil
import sys

build = pathlib.Path(sys.argv[1]).resolve()
root = build.parent.parent
out = pathlib.Path(sys.argv[2]).resolve()
out.mkdir(parents=True, exist_ok=True)
gcc_only = {"-fpch-preprocess", "-Winvalid-pch", "-Wno-restrict", "-Wno-stringop-overflow",
            "-Wno-stringop-overread", "-Wno-maybe-uninitialized"}


def plain_header(match):
    header = pathlib.Path(match.group(1))
    copy = out / header.parent.name / header.name
    copy.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(header, copy)
    return f"-include {copy}"


commands = []
for entry in json.loads((build / "compile_commands.json").read_text()):
    if pathlib.Path(entry["file"]).resolve().relative_to(root).parts[0] not in ("src", "tools", "tests"):
        continue
    command = re.sub(r"-include (\S+cmake_pch\.hxx)", plain_header, entry["command"])
    command = " ".join(word for word in command.split() if word not in gcc_only)
    commands.append({**entry, "command": command})
(out / "compile_commands.json").write_text(json.dumps(commands, indent=1))
print(len(commands), "files")
