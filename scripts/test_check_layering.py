#!/usr/bin/env python3
"""The layering check on a small tree with one include of each kind: those a
rule allows pass, each one a rule refuses is reported at its line."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layering.py")

# file: its includes, each marked True when a rule refuses it.
TREE = {
    "platform/win32/Window.cpp": [
        ("#include <vector>", False),
        ('#include "platform/com/Guid.h"', False),
        ('#include "Beside.h"', False),
        ('#include "core/doc/COMPSDoc.h"', True),
        ('#include "../../framework/Frame.h"', True),
        ("#include <host/SeqHost.h>", True),
    ],
    "platform/win32/Beside.h": [],
    "chord/view/ChordView.cpp": [
        ('#include "chord/vocab/Vocab.h"', False),
        ('#include "core/doc/COMPSDoc.h"', False),
        ('#include "framework/Frame.h"', False),
        ('#include "bend/doc/Doc.h"', True),
        ('#include "host/SeqHost.h"', True),
    ],
    "bend/apply/Applier.cpp": [
        ('#include "core/access/Lock.h"', False),
        ('#include "chord/vocab/Vocab.h"', True),
        ('#include "host/song/Song.h"', True),
    ],
    "host/SeqHost.cpp": [
        ('#include "host/song/Song.h"', False),
        ('#include "core/host/SeqInterfaces.h"', False),
        ('#include "platform/com/Guid.h"', False),
        ('#include "core/doc/COMPSDoc.h"', True),
        ('#include "framework/Frame.h"', True),
        ('#include "chord/vocab/Vocab.h"', True),
        ('#include "bend/doc/Doc.h"', True),
    ],
    "core/host/SeqInterfaces.h": [
        ('#include "core/host/SeqRecords.h"', False),
        ('#include "platform/win32/WinTypes.h"', False),
        ('#include "core/doc/COMPSDoc.h"', True),
    ],
    "core/doc/COMPSDoc.cpp": [
        ('#include "framework/Frame.h"', False),
        ('#include "core/access/Lock.h"', False),
        ('#include "chord/vocab/Vocab.h"', True),
        ('#include "host/SeqHost.h"', True),
    ],
    "core/access/CBlockSnapshot.cpp": [
        ('#include "core/access/CMPmsg.h"', False),
        ('#include "framework/Frame.h"', False),
        ('#include "core/doc/COMPSDoc.h"', True),
        ('#include "host/SeqHost.h"', True),
    ],
    "framework/Frame.cpp": [
        ('#include "framework/Frame.h"', False),
        ('#include "platform/win32/WinTypes.h"', False),
        ('#include "core/doc/COMPSDoc.h"', True),
        ('#include "bend/doc/Doc.h"', True),
    ],
    "apps/lyra/main.cpp": [
        ('#include "host/app/RunHost.h"', False),
        ('#include "chord/vocab/Vocab.h"', True),
        ('#include "bend/doc/Doc.h"', True),
    ],
    "tests/host/SeqHostTest.cpp": [('#include "chord/vocab/Vocab.h"', False)],
}


def write_tree(root, tree):
    for name, lines in tree.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("#pragma once\n" + "".join(text + "\n" for text, _ in lines))


def run(root):
    return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)


class LayeringCheckTest(unittest.TestCase):
    def test_reports_each_refused_include_at_its_line_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, TREE)
            result = run(root)
            expected = {f"{name}:{number + 2}" for name, lines in TREE.items()
                        for number, (_, refused) in enumerate(lines) if refused}
            reported = {":".join(line.split(":")[:2]) for line in result.stdout.splitlines()}
            self.assertEqual(reported, expected, result.stdout)
            self.assertEqual(result.returncode, 1)

    def test_a_tree_that_keeps_the_layers_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {name: [l for l in lines if not l[1]] for name, lines in TREE.items()})
            result = run(root)
            self.assertEqual(result.stdout, "")
            self.assertEqual(result.returncode, 0)


if __name__ == "__main__":
    unittest.main()
