"""Files a teacher may hand velmor by mistake: exercise texts, configuration
files and printer drivers that are binary, empty, huge, a directory,
unreadable, invalid UTF-8 or full of NUL bytes. Each is loaded or refused
with a message within seconds, with memory bounded by what is kept."""

import os
import random
import shutil

from faults import Workdir, peak_kib, to_main_screen, unprivileged, velmor
from harness import Terminal, main, program, skip

CANNOT_OPEN = "Kann Text nicht öffnen!"
DRIVER_REFUSED = "Ich kann den angegebenen Druckertreiber nicht laden!"
NAME_PROMPT = "Bitte geben Sie Name, Vorname und Klasse ein:"
SLOW = 30  # seconds a load may take in a sanitizer build


def binary():
    return bytes(random.Random(7).randrange(256) for _ in range(64 * 1024))


def many_lines():
    return b"".join(b"Zeile %07d " % i + b"x" * 87 + b"\n" for i in range(1_000_000))


def one_long_line():
    return b"Anfang " + b"y" * (10 * 1024 * 1024) + b"\n"


def nuls():
    return b"Alpha\x00eins\x00\x00\nBeta\x00\n" + b"\x00" * 4096


# The contents, each with a name whose first letter is its own.
CONTENTS = {
    "BINAER": binary,
    "EMPTY": lambda: b"",
    "LINES": many_lines,
    "ONELINE": one_long_line,
    "UTF8BAD": lambda: b"Gr\xc3\xbc\xc3e \xff\xfe K\xf6ln \xed\xa0\x80\xc3\n\xe2\x82\n",
    "NULS": nuls,
}


def load_by_letter(t, letter):
    t.wait_for(NAME_PROMPT, timeout=SLOW)
    t.send("Erika Muster 7b")
    t.key("Enter")
    t.wait_for(" Wähle eine Datei! ")
    t.send(letter)
    t.key("Enter")


def test_exercise_texts_of_every_kind_load_or_are_refused(build):
    expected_first = {
        "BINAER": None, "EMPTY": "", "LINES": "Zeile 0000000",
        "ONELINE": "Anfang", "UTF8BAD": None, "NULS": "Alphaeins",
    }
    for name, make in CONTENTS.items():
        with Workdir({name + ".VMT": make()}) as wd, velmor(build, wd) as t:
            load_by_letter(t, name[0].lower())
            t.wait_for(" Wähle eine Datei! ", gone=True, timeout=SLOW)
            screen = t.wait_for("(Menü mit ESC)", timeout=SLOW)
            assert CANNOT_OPEN not in screen, name
            assert name + ".VMT" in screen, name
            first = expected_first[name]
            if first is not None:
                shown = t.lines()[16].strip()
                assert shown == first[:len(shown)] and len(shown) >= min(len(first), 70), (name, shown)
            # Kept: at most 80 bytes a line, however long the file's lines.
            limit = 400_000 if name == "LINES" else 120_000
            assert peak_kib(t, build) < limit, (name, peak_kib(t, build))
            t.key("F5")
            t.wait_for("Anschläge")
            t.key("Escape")
            t.key("F8")
            t.wait_for(" Programm-Ende ")


def test_a_text_of_more_lines_than_any_exercise_is_refused(build):
    # Ten million empty lines: the line array alone would take 80 MB.
    with Workdir({"FEEDS.VMT": b"\n" * 10_000_000}) as wd, velmor(build, wd) as t:
        load_by_letter(t, "f")
        t.wait_for("Der Text hat zu viele Zeilen: höchstens 4194304.", timeout=SLOW)
        t.key("Enter")
        t.wait_for("(Menü mit ESC)")
        t.key("F5")
        t.wait_for("Sie müssen zuerst eine Übung laden.")


def test_a_directory_named_like_a_text_is_refused(build):
    with Workdir() as wd:
        os.mkdir(wd.file("X.VMT"))
        with velmor(build, wd) as t:
            to_main_screen(t)
            t.key("F2")
            t.wait_for(" Wähle eine Datei! ")
            # The name row takes the name typed in full.
            t.key("DC")
            t.send("X.VMT")
            t.key("Enter")
            t.wait_for(CANNOT_OPEN)
            t.key("Enter")
            screen = t.wait_for(CANNOT_OPEN, gone=True)
            assert "ALPHA.VMT" in screen and "Alpha eins, zwei." in screen


def test_an_unreadable_text_is_refused(build):
    prefix = unprivileged()
    if prefix is None:
        skip("no way to run as an unprivileged user")
    with Workdir({"SECRET.VMT": b"geheim\n"}) as wd:
        os.chmod(wd.path, 0o777)
        os.chmod(wd.file("SECRET.VMT"), 0)
        shutil.copy(program(build, "velmor"), wd.file("velmor"))
        os.chmod(wd.file("velmor"), 0o755)
        with Terminal(prefix + [wd.file("velmor")], cwd=wd.path) as t:
            load_by_letter(t, "s")
            t.wait_for(CANNOT_OPEN)
            t.key("Enter")
            t.wait_for("(Menü mit ESC)")
            assert "geheim" not in t.screen()


def test_configuration_files_of_every_kind_leave_the_start_working(build):
    for name, make in CONTENTS.items():
        with Workdir({"velmor.cfg": make()}) as wd, velmor(build, wd) as t:
            to_main_screen(t, timeout=SLOW)
    with Workdir() as wd:
        os.mkdir(wd.file("velmor.cfg"))
        with velmor(build, wd) as t:
            to_main_screen(t)


def start_with_driver(build, wd, driver):
    return velmor(build, wd, "-t" + driver)


def test_printer_drivers_of_every_kind_load_or_are_refused(build):
    for name, make in CONTENTS.items():
        with Workdir({name + ".VMP": make()}) as wd, start_with_driver(build, wd, name + ".VMP") as t:
            if name in ("LINES", "ONELINE"):
                # Larger than a driver can be: refused at once, with the limit.
                t.wait_for("Der Druckertreiber ist zu groß: höchstens 64 KB.", timeout=SLOW)
                t.key("Enter")
                t.wait_for(DRIVER_REFUSED)
                t.key("Enter")
            to_main_screen(t, timeout=SLOW)
            assert peak_kib(t, build) < 200_000, (name, peak_kib(t, build))
    with Workdir() as wd:
        for missing in ("NONE.VMP", wd.path):
            with start_with_driver(build, wd, missing) as t:
                t.wait_for(DRIVER_REFUSED, timeout=SLOW)
                t.key("Enter")
                to_main_screen(t)


if __name__ == "__main__":
    main(globals())
