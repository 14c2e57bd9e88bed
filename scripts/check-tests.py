#!/usr/bin/env python3
"""Checks the habits the test suites keep: files go to a scratch folder of one
kind (lyra::test::ScratchDir), never to names made up beside the temporary
folder; nothing shells out to rm or ls; and no test sleeps for a guessed span
(it waits for what proves the wait instead).

Usage: check-tests.py [--root DIR]   (DIR defaults to the repository)
Prints one line per breach and exits with 1 if there is any.
"""

import argparse
import os
import re
import sys

# What a test must not write, and why, as (pattern, reason).
RULES = [
    (re.compile(r"temp_directory_path\s*\(|TempDir\s*\(\s*\)|\bmkdtemp\s*\("),
     "makes its own temporary name; use lyra::test::ScratchDir"),
    (re.compile(r"rm -rf|\"ls |\bls \$|\$\(ls "), "shells out to rm or ls; use std::filesystem"),
    (re.compile(r"\bsleep_for\s*\(|\busleep\s*\(|\bnanosleep\s*\("),
     "sleeps for a guessed span; wait for the condition (tests/support/ThreadProbe.h, a condition variable)"),
]

# Files that may break a rule, with the reason, kept short on purpose.
EXEMPT = {
    "tests/support/ScratchDir.h": "the scratch folder itself",
    # An X server and the demonstration program are other processes: the
    # tests poll them, with bounds, for what they show.
    "tests/platform/win32/XvfbServer.cpp": "waits for an Xvfb process",
    "tests/platform/win32/DisplayTest.cpp": "waits for an X server and a program on it",
    "tests/e2e/X11HostTest.cpp": "waits for the host on an X server",
}

SUFFIXES = (".cpp", ".h")


def breaches(root):
    found = []
    tests = os.path.join(root, "tests")
    for folder, dirs, files in os.walk(tests):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel in EXEMPT:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    code = line.split("//", 1)[0]
                    for pattern, why in RULES:
                        if pattern.search(code):
                            found.append(f"{rel}:{number}: {why}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    found = breaches(args.root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} place(s) in the tests break their rules", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
