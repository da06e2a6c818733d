"""Names and lines a user meets through the real trainer: file names code
page 437 cannot spell, wildcards of either case, a line longer than the
input row, typographic characters, and the two long options."""

import os
import subprocess
import tempfile

from harness import main, program
from session import leave
from test_filereq import list_rows, requester

STANDIN = "■"
LONG = "a" * 67 + " bbb cccc"  # 76 characters, wrapped after "bbb"


def write(folder, name, data):
    """Writes data under the file name given as bytes."""
    with open(os.path.join(os.fsencode(folder), name), "wb") as f:
        f.write(data)


def test_names_the_code_page_cannot_spell_are_listed_shown_and_opened(build):
    with tempfile.TemporaryDirectory(prefix="velmor-names-") as folder:
        write(folder, "€URO.VMT".encode(), b"Euro eins\n")
        write(folder, b"CAF\xc9.VMT", b"Cafe zwei\n")
        write(folder, "MU\u0308LLER.VMT".encode(), b"Mueller drei\n")
        write(folder, b"klein.vmt", b"klein vier\n")
        os.mkdir(os.path.join(os.fsencode(folder), "łdir".encode()))
        with requester(build, folder, "-r") as t:
            t.wait_for("klein.vmt")
            rows = [r.split()[0] if r else r for r in list_rows(t)]
            assert rows[:7] == ["..", STANDIN + "dir", "caf" + STANDIN + ".vmt", "müller.vmt", "klein.vmt",
                                STANDIN + "uro.vmt", ""], rows
            # A typed ü finds the decomposed umlaut.
            t.send("mü")
            t.wait_for(lambda term: term.cell(11, 11).bg == 7)
            t.key("End", "Enter")
            t.wait_for("Euro eins")
            assert STANDIN + "URO.VMT" in t.row(25), t.row(25)
            leave(t)
        sub = os.path.join(folder, "łdir")
        with requester(build, folder, "-s" + sub) as t:
            t.wait_for(STANDIN + "dir")
            assert "┼" not in t.text(11, 4, 38), t.text(11, 4, 38)


def test_a_long_line_is_typed_as_the_lines_it_was_wrapped_into(build):
    with tempfile.TemporaryDirectory(prefix="velmor-names-") as folder:
        write(folder, b"LANG.VMT", (LONG + "\n„Hallo“ – und…\n").encode())
        with requester(build, folder) as t:
            t.send("l")
            t.key("Enter")
            t.wait_for("a" * 67 + " bbb")
            assert '"Hallo" - und...' in t.screen()
            t.key("F5")
            t.wait_for("Abbrechen mit ESC")
            t.send(LONG[:71])
            t.key("Space")
            t.send("cccc")
            t.key("Space")
            t.wait_for(lambda term: "Hallo" in term.row(17))
            t.key("Escape")
            box = t.wait_for("Auswertung")
            assert "0 Fehler in" in box, box


def test_long_options_help_and_version(build):
    velmor = program(build, "velmor")
    for option, start in (("--help", "\n  Kommandozeilen-Optionen sind:"), ("--version", "velmor ")):
        done = subprocess.run([velmor, option], capture_output=True, text=True, timeout=10)
        assert done.returncode == 0, (option, done)
        assert done.stdout.startswith(start), (option, done.stdout)


if __name__ == "__main__":
    main(globals())
