"""The installer in a real terminal: a whole installation with one row
declined, a break-off during a copy with the clean-up, a base that cannot
be written, a new user's way from installing to typing lesson one, and the
installed copy's preset source."""
import filecmp
import functools
import os
import shutil
import stat
import subprocess
import tempfile

import session
from harness import Terminal, distribution, main


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def files_below(top):
    """Every regular file below top, as paths relative to it."""
    found = set()
    for root, _dirs, files in os.walk(top):
        for name in files:
            found.add(os.path.relpath(os.path.join(root, name), top))
    return found


# The installer's prompts may stay on the screen after their answer.
answer = functools.partial(session.answer, gone=False)


def tail(path, room=40):
    """The end of a path as a field of the installer shows it however long
    the path is: the field scrolls to keep its end in view."""
    return path[-room:]


def start(t, source, home):
    """Welcome, the preset source and the preset base."""
    answer(t, "Willkommen zur Installation von Velmor.", "Enter")
    answer(t, tail(source + "/"), "Enter")
    answer(t, home + "/velmor", "Enter")
    answer(t, f"'{home}/velmor'.", "Enter")


def lesson_one(t):
    """A learner's name, lesson one from the preset directory, its first
    line typed without an error, the evaluation closed."""
    answer(t, "Bitte geben Sie Name, Vorname und Klasse ein:", *"Muster Lea 7b", "Enter")
    answer(t, "LEKTION", "Down", "Enter")
    answer(t, "lekt01.vmt", "Down", "Enter")
    t.wait_for(lambda t: "LEKT01.VMT" in t.row(25) and "Muster Lea 7b" in t.row(25))
    t.key("F5")
    t.wait_for("(Abbrechen mit ESC)")
    t.send("aaa sss ddd fff jjj kkk lll ööö ")
    t.key("Escape")
    t.wait_for("0 Fehler in")
    t.key("Enter")
    t.wait_for("Auswertung", gone=True)


def test_installs_every_row_but_a_declined_one_byte_for_byte(build):
    with tempfile.TemporaryDirectory() as home:
        source = distribution(build, os.path.join(home, "dist"))
        base = os.path.join(home, "velmor")
        with Terminal([os.path.join(source, "install")], env={"HOME": home}) as t:
            start(t, source, home)
            answer(t, "Wollen Sie Zusatzprogramme für Lehrer übertragen?", "Right", "Enter")
            answer(t, f"'{base}/VM'.", "Enter")
            answer(t, "Wollen Sie Lehrbuch-Lektionen übertragen?", "Enter")
            answer(t, f"'{base}/VM/LEKTION'.", "Enter")
            answer(t, "Wollen Sie Übungstexte übertragen?", "Enter")
            answer(t, f"'{base}/VM/UEBUNGEN'.", "Enter")
            answer(t, "Wollen Sie weitere Übungstexte übertragen?", "Enter")
            answer(t, f"'{base}/VM/TEXTE'.", "Enter", timeout=30)
            screen = t.wait_for("Die Installation von Velmor ist nun abgeschlossen.", timeout=30)
            assert f"{base}/ die Datei velmor.sh, die das" in screen, screen
            assert "bitte vmconfig.sh, das zusätzlich ein Einstellungen-Menü enthält." in screen
            assert t.cursor()[2], "the cursor is never hidden"
            t.key("Enter")
            assert t.wait_exit() == 0
        expected = {f for f in files_below(source)
                    if not f.startswith("LEHRER/") and (os.path.dirname(f) in
                        ("", "VM", "VM/LEKTION", "VM/UEBUNGEN", "VM/TEXTE"))}
        assert files_below(base) == expected, files_below(base) ^ expected
        for rel in expected:
            assert filecmp.cmp(os.path.join(source, rel), os.path.join(base, rel), shallow=False), rel
            assert mode(os.path.join(base, rel)) == mode(os.path.join(source, rel)), rel
        assert not os.path.exists(os.path.join(base, "LEHRER"))
        for rel in ("velmor.sh", "vmconfig.sh", "VM/velmor", "install"):
            assert os.access(os.path.join(base, rel), os.X_OK), rel


def test_escape_during_a_copy_and_the_clean_up_take_everything_back(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "quelle")
        distribution(build, source)
        big = os.path.join(source, "VM", "AAA.DAT")
        with open(big, "wb") as f:
            f.truncate(256 * 1024 * 1024)
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        base = os.path.join(home, "velmor")
        with Terminal([os.path.join(source, "install")], env={"HOME": home}) as t:
            start(t, source, home)
            answer(t, "Wollen Sie Zusatzprogramme für Lehrer übertragen?", "Enter")
            answer(t, f"'{base}/LEHRER'.", "Enter")
            answer(t, f"'{base}/VM'.", "Enter")
            answer(t, "AAA.DAT", "Escape")
            t.wait_for("Kopiervorgang abgebrochen!")
            assert t.cursor()[2], "the cursor is never hidden"
            # No cut-off copy is left, under its name or beside it.
            assert os.listdir(os.path.join(base, "VM")) == []
            assert os.path.isfile(os.path.join(base, "velmor.sh"))
            t.key("Space")
            answer(t, "Wollen Sie die Installation fortsetzen?", "Right", "Enter")
            answer(t, "Ich lösche wieder alles bisher", "Enter")
            assert t.wait_exit() == 0
        assert not os.path.exists(base), files_below(base)
        assert os.listdir(home) == []


def test_base_under_a_regular_file_is_refused(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = distribution(build, os.path.join(scratch, "dist"))
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        blocker = os.path.join(home, "datei")
        with open(blocker, "w") as f:
            f.write("bleibt")
        with Terminal([os.path.join(source, "install")], env={"HOME": home}) as t:
            answer(t, "Willkommen zur Installation von Velmor.", "Enter")
            answer(t, tail(source + "/"), "Enter")
            t.wait_for(home + "/velmor")
            t.key(*["BSpace"] * len("velmor"))
            t.send("datei/velmor")
            t.key("Enter")
            answer(t, f"'{blocker}/velmor'.", "Enter")
            t.wait_for(f"Ich kann das Verzeichnis {blocker}/velmor/ nicht öffnen!")
            t.wait_for("Geben Sie bitte einen neuen Pfad oder ESC ein:")
            t.key("Escape")
            assert t.wait_exit() == 0
        assert os.listdir(home) == ["datei"]
        with open(blocker) as f:
            assert f.read() == "bleibt"


def test_a_new_user_installs_and_types_lesson_one(build):
    with tempfile.TemporaryDirectory() as home:
        source = distribution(build, os.path.join(home, "dist"))
        base = os.path.join(home, 'Velmor "7b" von Lea\'s Klasse')
        with Terminal([os.path.join(source, "install")], env={"HOME": home}) as t:
            answer(t, "Willkommen zur Installation von Velmor.", "Enter")
            answer(t, tail(source + "/"), "Enter")
            t.wait_for(home + "/velmor")
            t.key(*["BSpace"] * len("velmor"))
            t.send(os.path.basename(base))
            t.key("Enter")
            answer(t, f"'{base}'.", "Enter")
            for prompt in ("Wollen Sie Zusatzprogramme für Lehrer übertragen?", f"'{base}/LEHRER'.",
                           f"'{base}/VM'.", "Wollen Sie Lehrbuch-Lektionen übertragen?",
                           f"'{base}/VM/LEKTION'.", "Wollen Sie Übungstexte übertragen?",
                           f"'{base}/VM/UEBUNGEN'.", "Wollen Sie weitere Übungstexte übertragen?",
                           f"'{base}/VM/TEXTE'."):
                answer(t, prompt, "Enter", timeout=30)
            answer(t, "Die Installation von Velmor ist nun abgeschlossen.", "Enter", timeout=30)
            assert t.wait_exit() == 0
        elsewhere = os.path.join(home, "anderswo")
        os.mkdir(elsewhere)
        with Terminal([os.path.join(base, "velmor.sh")], cwd=elsewhere, env={"HOME": home}) as t:
            lesson_one(t)
            t.key("F1")
            t.wait_for("Velmor - Hilfe zum Tastschreibtrainer")
            if shutil.which("less"):
                # The pager's prompt names the help file, not a scratch copy.
                t.wait_for(lambda t: t.row(25).strip() == "velmor.hlp")
            t.send("q")
            t.wait_for("(Menü mit ESC)")
            t.key("F8")
            answer(t, "wirklich beenden?", "Enter")
            answer(t, "abspeichern?", "Right", "Enter")
            assert t.wait_exit() == 0
        assert os.listdir(elsewhere) == []
        assert not os.path.exists(os.path.join(base, "VM", "save_vmt.txt"))


def test_installed_copy_offers_the_shared_tree(build):
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       capture_output=True)
        with Terminal([os.path.join(prefix, "bin", "velmor-install")], env={"HOME": prefix}) as t:
            answer(t, "Willkommen zur Installation von Velmor.", "Enter")
            answer(t, tail(os.path.join(prefix, "share", "velmor") + "/"), "Enter")
            answer(t, "Wohin wollen Sie Velmor installiert haben?", "Escape")
            assert t.wait_exit() == 0
        assert not os.path.exists(os.path.join(prefix, "velmor"))


if __name__ == "__main__":
    main(globals())
