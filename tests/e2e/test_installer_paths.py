"""The installer and the start scripts it installs take source and base
paths with blanks, quotes, ";", "$(...)", backquotes and line feeds as
paths: everything is copied there, the scripts start the program there,
and nothing in a name is ever run as a command."""

import filecmp
import functools
import os
import subprocess
import tempfile

import session
from harness import Terminal, distribution, main
from test_installer import files_below

# Short enough that the base's longest directory still fits a message row.
NASTY = "a b'c\"d;$(touch PW1)`touch PW2`|&"


# Each step of these installations may take up to ten seconds.
answer = functools.partial(session.answer, timeout=10.0)


def test_paths_with_shell_characters_are_only_paths(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "quelle " + NASTY + "\nzweite Zeile")
        distribution(build, source)
        home = os.path.join(scratch, NASTY)
        os.mkdir(home)
        base = os.path.join(home, "velmor")
        with Terminal([os.path.join(source, "install")], cwd=scratch, env={"HOME": home}) as t:
            answer(t, "Willkommen zur Installation von Velmor.")
            answer(t, "In welchem Laufwerk haben Sie die Originaldiskette?")
            answer(t, "Wohin wollen Sie Velmor installiert haben?")
            t.wait_for(f"'{base}'.")
            t.key("Enter")
            for question in ("Zusatzprogramme für Lehrer", "Lehrbuch-Lektionen", "Wollen Sie Übungstexte",
                             "weitere Übungstexte"):
                if question == "Lehrbuch-Lektionen":
                    # The program directory comes before the lessons.
                    t.wait_for(f"'{base}/VM'.", timeout=30)
                    t.key("Enter")
                answer(t, question, timeout=30)
                t.wait_for(f"'{base}/", timeout=30)
                t.key("Enter")
            t.wait_for("Die Installation von Velmor ist nun abgeschlossen.", timeout=30)
            t.key("Enter")
            assert t.wait_exit() == 0
        expected = files_below(source)
        assert files_below(base) == expected, files_below(base) ^ expected
        for rel in expected:
            assert filecmp.cmp(os.path.join(source, rel), os.path.join(base, rel), shallow=False), rel
        # The installed start scripts find the program below such a base too.
        for script in ("velmor.sh", "vmconfig.sh"):
            r = subprocess.run([os.path.join(base, script), "-x"], cwd=scratch, capture_output=True,
                               env={"PATH": os.environ["PATH"], "LANG": "C.UTF-8"}, timeout=30)
            assert r.returncode == 10 and b"Unbekannte Option -x" in r.stdout, (script, r)
        for root, dirs, files in os.walk(scratch):
            assert not [n for n in dirs + files if n.startswith("PW")], root
        assert not [n for n in os.listdir(os.getcwd()) if n.startswith("PW")]


if __name__ == "__main__":
    main(globals())
