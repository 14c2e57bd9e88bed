#!/usr/bin/env python3
"""Checks that includes follow the layers: each rule below names a folder and
the folders its files may include from (allow) or must not include from
(deny). A file falls under the most specific rule whose folder holds it.

Usage: check-layering.py [--root DIR]   (DIR defaults to the repository)
Prints one line per include that breaks a rule and exits with 1 if any does.
"""

import argparse
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field


@dataclass
class Rule:
    folder: str
    allow: list = field(default_factory=list)
    deny: list = field(default_factory=list)

    def refuses(self, target):
        if self.allow and not any(target.startswith(a) for a in self.allow):
            return "may include only " + ", ".join(self.allow)
        if any(target.startswith(d) for d in self.deny):
            return "must not include " + ", ".join(self.deny)
        return None


# Our top-level folders; an include that starts with none of them is a system
# or third-party header and no rule's business.
PROJECT_FOLDERS = ("platform/", "core/", "framework/", "chord/", "bend/", "host/", "apps/")

RULES = [
    # The platform stands in for the operating system: it knows nothing above it.
    Rule("platform/", allow=["platform/"]),
    # The palettes are two deliverables that meet only through the host's COM
    # interfaces, and they reach the host only through those interfaces.
    Rule("chord/", deny=["bend/", "host/"]),
    Rule("bend/", deny=["chord/", "host/"]),
    # Beneath the palettes: core rests on the framework, the framework on the
    # platform alone.
    Rule("core/", deny=["chord/", "bend/", "host/", "apps/"]),
    # What the document hands out and keeps sits beneath the document.
    Rule("core/access/", deny=["core/doc/", "chord/", "bend/", "host/", "apps/"]),
    Rule("framework/", allow=["framework/", "platform/"]),
    # The host knows the plug-ins only through the header-only interface
    # definitions of core/host/, which in turn rest on the platform alone.
    Rule("host/", allow=["host/", "platform/", "core/host/"]),
    Rule("core/host/", allow=["core/host/", "platform/"]),
    # The programs reach the palettes as the host does: through the registry
    # and COM, never by their code.
    Rule("apps/", deny=["chord/", "bend/"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def files_of(root):
    """The tree's tracked and new files when root is a git work tree (build
    folders stay out), else every file under root but build folders."""
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], check=True,
                             capture_output=True).stdout.decode().strip()
        if os.path.realpath(top) != os.path.realpath(root):
            raise ValueError(top)
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                             check=True, capture_output=True).stdout.decode()
        names = [n for n in out.split("\0") if n]
    except (OSError, ValueError, subprocess.CalledProcessError):
        names = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
            names += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(n.replace(os.sep, "/") for n in names if n.endswith(SOURCE_SUFFIXES))


def rule_for(name):
    matching = [r for r in RULES if name.startswith(r.folder)]
    return max(matching, key=lambda r: len(r.folder)) if matching else None


def resolve(root, name, quote, text):
    """The repository path an include names: a quoted include is looked up
    beside the including file first (always so when it starts with "./" or
    "../"), any other from the repository root."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(name), text)).replace(os.sep, "/")
        if text.startswith(("./", "../")) or os.path.isfile(os.path.join(root, beside)):
            return beside
    return os.path.normpath(text).replace(os.sep, "/")


def violations(root):
    found = []
    for name in files_of(root):
        rule = rule_for(name)
        if rule is None:
            continue
        path = os.path.join(root, name)
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, name, match.group(1), match.group(2))
                if not target.startswith(PROJECT_FOLDERS):
                    continue
                why = rule.refuses(target)
                if why:
                    found.append(f"{name}:{number}: includes {target}; {rule.folder} {why}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    found = violations(args.root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layering", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
