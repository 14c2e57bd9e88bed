#!/usr/bin/env python3
"""The test-habits check on a small tree: each line a rule refuses is reported
at its line, the lines it allows and the exempt files are not."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-tests.py")

# (line of test code, whether a rule refuses it)
LINES = [
    ('const auto dir = std::filesystem::temp_directory_path() / "x";', True),
    ('const std::string path = ::testing::TempDir() + "a.cfb";', True),
    ('char tmpl[] = "/tmp/x-XXXXXX"; mkdtemp(tmpl);', True),
    ('std::system(("rm -rf " + dir).c_str());', True),
    ('EXPECT_EQ(std::system(("test $(ls " + dir + " | wc -l) -eq 1").c_str()), 0);', True),
    ("std::this_thread::sleep_for(std::chrono::milliseconds(20));", True),
    ("usleep(1000);", True),
    ('lyra::test::ScratchDir scratch{"x"};', False),
    ("lyra::test::waitUntilAsleep(tid);", False),
    ("// no sleep_for( here: a comment", False),
    ('host.addEvent(t, b, EventDesc::system(960, {0xF0, 0xF7}));', False),
    ("Sleep(1); // the Win32 call under test", False),
]


def write(root, name, lines):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("".join(line + "\n" for line in lines))


class TestHabitsCheckTest(unittest.TestCase):
    def test_reports_each_refused_line_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "tests/host/SomeTest.cpp", [line for line, _ in LINES])
            write(root, "tests/platform/win32/XvfbServer.cpp", ["usleep(1000);"])  # exempt
            write(root, "core/doc/Helper.cpp", ["usleep(1000);"])  # not a test
            result = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
            expected = {f"tests/host/SomeTest.cpp:{i + 1}" for i, (_, refused) in enumerate(LINES) if refused}
            reported = {":".join(line.split(":")[:2]) for line in result.stdout.splitlines()}
            self.assertEqual(reported, expected, result.stdout)
            self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    unittest.main()
