"""The file requester through the real trainer: the list, its keys, the
help box, subdirectories and the restricted mode of a learner."""

import contextlib
import os

from harness import Terminal, main, program
from session import Folder, leave


@contextlib.contextmanager
def workdir():
    """The path of a temporary folder with three texts, one of them in sub,
    and a file that is no text; removed at the end."""
    text = b"Zeile eins\r\n"
    with Folder({"ALPHA.VMT": text, "BETA.VMT": text, "README": b"kein Text\r\n"}, prefix="velmor-filereq-") as d:
        os.mkdir(d.file("sub"))
        d.write(os.path.join("sub", "INNEN.VMT"), text)
        yield d.path


def requester(build, d, *args):
    t = Terminal([program(build, "velmor"), *args], cwd=d)
    t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
    t.send("Erika Muster")
    t.key("Enter")
    t.wait_for(" Wähle eine Datei! ")
    return t


def list_rows(t):
    return [t.text(11, y, 38).rstrip() for y in range(8, 22)]


def entry(name, size):
    """A list row: the name on the left, the size at the right edge."""
    return name + str(size).rjust(38 - len(name))


def test_list_keys_help_and_subdirectories(build):
    with workdir() as d:
        with requester(build, d) as t:
            assert t.text(10, 4, 20) == "║Pfad               "
            assert t.text(10, 5, 20) == "║Muster *.VMT       "
            assert list_rows(t)[:5] == [entry("..", 0), entry("sub", 0), entry("alpha.vmt", 12), entry("beta.vmt", 12), ""]
            assert t.cell(11, 8).bg == 7 and t.cell(11, 9).bg == 4
            t.key("F1")
            t.wait_for(" Tasten ")
            assert "  Strg-Bild↑ . übergeordnetes Verzeichnis" in t.screen()
            assert "  daß man Großbuchstaben benutzt." in t.screen()
            t.key("Enter")
            t.wait_for(" Tasten ", gone=True)
            # Typed letters choose by the start of the name; Enter goes in.
            t.send("s")
            t.key("Enter")
            t.wait_for(lambda t: t.text(11, 4, 10) == "Pfad   sub")
            assert list_rows(t)[:2] == [entry("..", 0), entry("innen.vmt", 12)]
            t.key("C-PgUp")
            t.wait_for(lambda t: t.text(11, 4, 10) == "Pfad      ")
            # The learner stays in the start directory.
            t.key("C-PgUp")
            t.wait_quiet()
            assert t.text(11, 4, 10) == "Pfad      " and list_rows(t)[1].startswith("sub")
            t.key("DC")
            t.send("../fremd.vmt")
            t.key("Enter")
            t.wait_for(" Problem ")
            assert "  Nur dieses Verzeichnis und seine  " in t.screen()
            t.key("Enter")
            t.wait_for(" Problem ", gone=True)
            t.send("b")
            t.key("Enter")
            t.wait_for("(Menü mit ESC)")
            assert "BETA.VMT" in t.row(25)
            leave(t)


def test_full_requester_makes_directories_and_edits_the_pattern(build):
    with workdir() as d:
        with requester(build, d, "-r") as t:
            t.key("IC")
            t.wait_for(lambda t: t.text(11, 4, 27) == "Neues Verzeichnis erstellen")
            t.send("neu")
            t.key("Enter")
            t.wait_for(lambda t: list_rows(t)[1] == entry("neu", 0))
            assert os.path.isdir(os.path.join(d, "neu"))
            # Del edits the path first; Down takes the pattern row.
            t.key("DC", "Down", "BSpace", "BSpace", "BSpace", "BSpace")
            t.key("Enter")
            t.wait_for(lambda t: entry("readme", 11) in list_rows(t))
            assert t.text(11, 5, 20) == "Muster *            "
            t.key("C-PgUp")
            t.wait_for(lambda t: t.text(11, 4, 10) == "Pfad   .. ")
            t.key("Escape")
            t.wait_for(" Wähle eine Datei! ", gone=True)
            leave(t)


def test_going_up_from_the_text_directory(build):
    with workdir() as d:
        cases = ((["-ssub"], "Pfad   sub/", entry("innen.vmt", 12)),
                 (["-r", "-ssub"], "Pfad       ", entry("sub", 0)))
        for args, path, second in cases:
            with requester(build, d, *args) as t:
                assert t.text(11, 4, 11) == "Pfad   sub/"
                assert list_rows(t)[1] == entry("innen.vmt", 12)
                # ".." first: a learner stays in the text directory, a teacher
                # reaches its parent at once.
                t.key("Enter")
                t.wait_quiet()
                assert t.text(11, 4, 11) == path
                assert list_rows(t)[1] == second
                t.key("Escape")
                t.wait_for(" Wähle eine Datei! ", gone=True)
                leave(t)


if __name__ == "__main__":
    main(globals())
