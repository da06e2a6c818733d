"""The restricted file requester keeps the learner to the start directory:
no typed name, no listed entry and no key leads to a file outside it,
whether through separators, "..", or symbolic links pointing out."""

import os

from faults import Workdir, to_main_screen, velmor
from harness import main
from session import Folder

REFUSED = "Nur dieses Verzeichnis und seine"
TITLE = " Wähle eine Datei! "
SECRET = "GEHEIM"


def outside():
    """A temporary folder beside the working one, holding SECRET.VMT."""
    return Folder({"SECRET.VMT": SECRET + " Zeile\n"}, prefix="velmor-outside-")


def open_requester(t):
    t.key("F2")
    t.wait_for(TITLE)


def refused_then_closed(t):
    t.wait_for(REFUSED)
    t.key("Enter")
    t.wait_for(REFUSED, gone=True)
    assert TITLE in t.screen()
    t.key("Escape")
    screen = t.wait_for(TITLE, gone=True)
    assert SECRET not in screen and "ALPHA.VMT" in screen


def test_typed_names_and_links_stay_inside(build):
    with outside() as out_dir, Workdir() as wd:
        out = out_dir.path
        os.mkdir(wd.file("sub"))
        os.symlink(os.path.join(out, "SECRET.VMT"), wd.file("LINK.VMT"))
        os.symlink(out, wd.file("MDIR"))
        os.symlink(os.path.join(out, "NEW.VMT"), wd.file("DANGLING.VMT"))
        rel = os.path.relpath(os.path.join(out, "SECRET.VMT"), wd.path)
        typed = ["../" + os.path.basename(out) + "/SECRET.VMT", rel, "sub/../" + rel,
                 os.path.join(out, "SECRET.VMT"), "..", "sub\\..\\" + rel.replace("/", "\\"),
                 "LINK.VMT", "DANGLING.VMT"]
        with velmor(build, wd) as t:
            to_main_screen(t)
            for name in typed:
                open_requester(t)
                t.key("DC")
                t.send(name)
                t.key("Enter")
                try:
                    refused_then_closed(t)
                except AssertionError as e:
                    raise AssertionError(f"typed {name!r}: {e}") from e
            # Listed entries: the link to a file, the link to a directory.
            for letter in ("l", "m"):
                open_requester(t)
                t.send(letter)
                t.key("Enter")
                refused_then_closed(t)
            # Going up from the start directory stays there.
            open_requester(t)
            t.key("C-PPage")
            t.key("C-PPage")
            t.wait_for("ALPHA.VMT")
            t.send("a")
            t.key("Enter")
            screen = t.wait_for(TITLE, gone=True)
            assert "Alpha eins, zwei." in screen and SECRET not in screen



def test_typed_names_open_only_files_of_the_pattern(build):
    # The class's result file beside the texts stays closed; a text of the
    # pattern still opens by its typed name.
    with Workdir({"save_vmt.txt": (SECRET + " Name: Max\r\n").encode(), "NOTIZ": SECRET.encode()}) as wd:
        with velmor(build, wd) as t:
            to_main_screen(t)
            for name in ("save_vmt.txt", "NOTIZ", "ALPHA.VMT.txt"):
                open_requester(t)
                t.key("DC")
                t.send(name)
                t.key("Enter")
                try:
                    refused_then_closed(t)
                except AssertionError as e:
                    raise AssertionError(f"typed {name!r}: {e}") from e
            open_requester(t)
            t.key("DC")
            t.send("ALPHA.VMT")
            t.key("Enter")
            screen = t.wait_for(TITLE, gone=True)
            assert "Alpha eins, zwei." in screen and SECRET not in screen

if __name__ == "__main__":
    main(globals())
