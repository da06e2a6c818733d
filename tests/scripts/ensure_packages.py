#!/usr/bin/env python3
"""What scripts/ensure-packages.sh installs: building and running the
trainer take no test tool and leave the system's locales alone; the tests
take all that and their tools."""
import os
import subprocess
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE, "scripts", "ensure-packages.sh")
# The tools that only the tests use.
TEST_TOOLS = {"chromium", "cups-daemon", "cups-client", "cups-filters", "lintian", "xterm", "xvfb",
              "locales", "poppler-utils", "tmux", "clang"}


def packages(*args):
    r = subprocess.run([SCRIPT, "--list", *args], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    return set(r.stdout.split())


class Packages(unittest.TestCase):
    def test_running_takes_what_building_needs_and_no_test_tool(self):
        run = packages("run")
        self.assertLessEqual({"cmake", "ninja-build", "g++", "libncurses-dev"}, run)
        self.assertEqual(run & TEST_TOOLS, set())

    def test_the_tests_take_all_of_it_and_their_tools(self):
        self.assertLessEqual(packages("run") | TEST_TOOLS, packages("test"))
        self.assertEqual(packages(), packages("test"))

    def test_each_script_asks_for_its_own_set(self):
        for script, wanted in (("build-and-run.sh", "run"), ("build-and-test.sh", "test")):
            with open(os.path.join(SOURCE, script)) as f:
                self.assertIn("\nscripts/ensure-packages.sh " + wanted + "\n", f.read(), script)

    def test_an_unknown_set_is_refused(self):
        r = subprocess.run([SCRIPT, "alles"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertIn("Aufruf:", r.stderr)


if __name__ == "__main__":
    unittest.main()
