"""The harness's verdict on a test file: a skipped test makes the file
skipped for ctest (exit status 77), never passed, and a failure outweighs
any skip."""
import os
import subprocess
import sys

from harness import SKIPPED, main
from session import Folder

HERE = os.path.dirname(os.path.abspath(__file__))

BODIES = {
    "passes": "pass",
    "skips": 'skip("no such tool here")',
    "fails": "assert False, 'wrong'",
}

CASES = [
    # tests of the file, exit status, closing line
    (["passes"], 0, "1 passed, 0 failed, 0 skipped"),
    (["passes", "skips"], SKIPPED, "1 passed, 0 failed, 1 skipped"),
    (["skips", "fails"], 1, "0 passed, 1 failed, 1 skipped"),
]


def test_skipped_tests_are_reported_as_skipped(build):
    for names, status, closing in CASES:
        source = "from harness import main, skip\n" + "".join(
            f"def test_{n}(build):\n    {BODIES[n]}\n" for n in names) + "main(globals())\n"
        with Folder({"test_case.py": source.encode()}, prefix="velmor-harness-") as d:
            r = subprocess.run([sys.executable, d.file("test_case.py"), "--build", build],
                               env={**os.environ, "PYTHONPATH": HERE}, capture_output=True, text=True)
        assert (r.returncode, r.stdout.splitlines()[-1]) == (status, closing), (names, r.stdout, r.stderr)
        if "skips" in names:
            assert "skip test_skips: no such tool here" in r.stdout


if __name__ == "__main__":
    main(globals())
