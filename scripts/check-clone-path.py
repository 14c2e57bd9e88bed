#!/usr/bin/env python3
"""Configures a copy of the source tree that lies under folders named like the
project's own sub-folders ("plugin", "chord/vocab", "host/palette") and checks
that it compiles exactly the files a reference build compiles.

A source filter that looks at absolute paths drops every file of a copy that
lies under such a folder; the library then still links, empty, and the fault
shows only much later. Configuring is enough to see it, so the check costs
seconds, not a second build.

Usage: check-clone-path.py REFERENCE_BUILD_DIR [CMAKE_ARGUMENT ...]
The CMake arguments should be those the reference was configured with.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Every folder name the build files have ever filtered on, in one path.
TRAP = os.path.join("plugin", "chord", "vocab", "host", "palette", "lyra")


def source_files():
    """The files of the working tree a clone would have: tracked ones and
    new ones not ignored."""
    try:
        listing = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                                 check=True, capture_output=True).stdout
        return [f for f in listing.decode().split("\0") if f and os.path.isfile(os.path.join(ROOT, f))]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, files in os.walk(ROOT):
            dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
            found += [os.path.relpath(os.path.join(folder, f), ROOT) for f in files]
        return found


def compiled(build_dir, source_dir):
    """The set of compiled files, each relative to the source or build folder."""
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    source_dir = os.path.realpath(source_dir)
    build_dir = os.path.realpath(build_dir)
    result = set()
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(build_dir + os.sep):
            result.add("<build>/" + os.path.relpath(path, build_dir))
        elif path.startswith(source_dir + os.sep):
            result.add(os.path.relpath(path, source_dir))
        else:
            result.add(path)
    return result


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    reference = argv[1]
    expected = compiled(reference, ROOT)
    scratch = tempfile.mkdtemp(prefix="clone-path-", dir=reference)
    try:
        clone = os.path.join(scratch, TRAP)
        for name in source_files():
            target = os.path.join(clone, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, name), target)
        build = os.path.join(scratch, "plugin", "build")
        configure = subprocess.run(["cmake", "-S", clone, "-B", build] + argv[2:], capture_output=True, text=True)
        if configure.returncode != 0:
            print(configure.stdout[-4000:] + configure.stderr[-4000:])
            print(f"configuring a copy under {TRAP} failed")
            return 1
        actual = compiled(build, clone)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    missing = sorted(expected - actual)
    extra = sorted(actual - expected)
    for name in missing:
        print(f"not compiled when the tree lies under {TRAP}: {name}")
    for name in extra:
        print(f"compiled only when the tree lies under {TRAP}: {name}")
    if missing or extra:
        return 1
    print(f"a copy under {TRAP} compiles the same {len(actual)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
