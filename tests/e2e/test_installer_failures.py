"""The installer where things go wrong: a base path longer than a box, a
base that is the source itself, a source without its program directory, a
file-size limit that stops a copy, and a re-install broken off over an
earlier installation."""
import filecmp
import os
import shlex
import tempfile

from harness import Terminal, distribution, main
from test_installer import answer, files_below, tail


def framed_rows(screen):
    """The rows of the screen that belong to a box: each begins and ends
    with a frame sign, so that nothing of it runs past the screen's edge."""
    rows = [r for r in screen.split("\n") if r.strip().startswith(("║", "╔", "╚"))]
    for r in rows:
        assert r.rstrip().endswith(("║", "╗", "╝")), screen
    return rows


def test_long_paths_stay_inside_the_boxes(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = distribution(build, os.path.join(scratch, "dist"))
        home = os.path.join(scratch, "Schule", "Informatik", "Klasse 7b mit einem langen Namen",
                            "Tastschreiben im zweiten Halbjahr")
        base = os.path.join(home, "velmor")
        assert len(base) > 100
        with Terminal([os.path.join(source, "install")], env={"HOME": home}) as t:
            answer(t, "Willkommen zur Installation von Velmor.", "Enter")
            answer(t, tail(source + "/"), "Enter")
            answer(t, tail(base), "Enter")
            # The question keeps the end of the path and its closing quote.
            screen = t.wait_for("...")
            assert "Ich erstelle Verzeichnis" in screen and "/velmor'." in screen, screen
            framed_rows(screen)
            t.key("Enter")
            for row in ("LEHRER", "VM", "VM/LEKTION", "VM/UEBUNGEN", "VM/TEXTE"):
                if row != "VM":
                    t.wait_for("übertragen?", timeout=30)
                    t.key("Right", "Enter") if row == "LEHRER" else t.key("Enter")
                    if row == "LEHRER":
                        continue
                answer(t, f"/{row}'.", "Enter", timeout=30)
            screen = t.wait_for("Die Installation von Velmor ist nun abgeschlossen.", timeout=30)
            rows = framed_rows(screen)
            text = "\n".join(rows)
            for sentence in ("Um Velmor zu starten finden Sie im Verzeichnis", "die Datei velmor.sh, die das",
                             "bitte vmconfig.sh, das zusätzlich ein Einstellungen-Menü enthält.",
                             "Ich wünsche Ihnen nun noch viel Spaß mit Velmor", base[-40:] + "/"):
                assert sentence in text, screen
            t.key("Enter")
            assert t.wait_exit() == 0
        assert os.access(os.path.join(base, "velmor.sh"), os.X_OK)
        assert filecmp.cmp(os.path.join(source, "VM", "velmor"), os.path.join(base, "VM", "velmor"),
                           shallow=False)

    # The source that is not found, under a path as long.
    with tempfile.TemporaryDirectory() as scratch:
        source = distribution(build, os.path.join(scratch, "dist"))
        missing = os.path.join(scratch, *["Unterverzeichnis"] * 6)
        with Terminal([os.path.join(source, "install")], env={"HOME": scratch}) as t:
            answer(t, "Willkommen zur Installation von Velmor.", "Enter")
            t.wait_for("Originaldiskette")
            t.key(*["BSpace"] * (len(source) + 1))
            t.send(missing)
            t.key("Enter")
            screen = t.wait_for("Ich kann die Datei velmor.sh in")
            text = "\n".join(framed_rows(screen))
            assert "nicht öffnen!" in text and "Unterverzeichnis/" in text and "..." in text, screen
            t.key("Escape")
            assert t.wait_exit() == 0


def test_the_source_itself_is_refused_as_base(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = distribution(build, os.path.join(scratch, "dist"))
        before = {rel: open(os.path.join(source, rel), "rb").read() for rel in files_below(source)}
        with Terminal([os.path.join(source, "install")], env={"HOME": scratch}) as t:
            answer(t, "Willkommen zur Installation von Velmor.", "Enter")
            answer(t, tail(source + "/"), "Enter")
            t.wait_for("Wohin wollen Sie Velmor installiert haben?")
            t.key(*["BSpace"] * len("velmor"))
            t.send("dist/")
            t.key("Enter")
            screen = t.wait_for(" Problem ")
            assert "Quelle und Ziel sind dasselbe Verzeichnis:" in screen
            assert "Velmor kann nicht in sich selbst installiert werden." in screen
            t.key("Enter")
            answer(t, "Geben Sie bitte ein anderes Basis-Verzeichnis oder ESC ein:", "Escape")
            assert t.wait_exit() == 0
        after = {rel: open(os.path.join(source, rel), "rb").read() for rel in files_below(source)}
        assert after == before


def install_all(t, source, base):
    """Welcome, the source, the base (created when new)."""
    new = not os.path.exists(base)
    answer(t, "Willkommen zur Installation von Velmor.", "Enter")
    answer(t, tail(source + "/"), "Enter")
    answer(t, tail(base), "Enter")
    if new:
        answer(t, tail(base) + "'.", "Enter")


def test_a_source_without_the_program_directory_is_not_called_installed(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "nur-start")
        os.mkdir(source)
        with open(os.path.join(source, "velmor.sh"), "w") as f:
            f.write("#!/bin/sh\n")
        base = os.path.join(scratch, "velmor")
        os.mkdir(base)
        with Terminal([os.path.join(build, "install", "velmor-install")], env={"HOME": scratch}) as t:
            answer(t, "Willkommen zur Installation von Velmor.", "Enter")
            t.wait_for("Originaldiskette")
            t.key(*["BSpace"] * 200)
            t.send(source)
            t.key("Enter")
            answer(t, tail(base), "Enter")
            answer(t, "Wollen Sie Zusatzprogramme für Lehrer übertragen?", "Right", "Enter")
            answer(t, "/VM'.", "Enter")
            for question in ("Lehrbuch-Lektionen", "Wollen Sie Übungstexte", "weitere Übungstexte"):
                answer(t, question, "Right", "Enter")
            screen = t.wait_for("Die Installation von Velmor ist nicht vollständig:", timeout=10)
            assert "abgeschlossen" not in screen
            assert "Das Programmverzeichnis wurde nicht installiert," in screen
            t.key("Enter")
            assert t.wait_exit() == 0


def test_a_file_size_limit_is_a_full_disk(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = distribution(build, os.path.join(scratch, "dist"))
        base = os.path.join(scratch, "velmor")
        command = "ulimit -f 100; " + shlex.quote(os.path.join(source, "install"))
        with Terminal(command, env={"HOME": scratch}) as t:
            install_all(t, source, base)
            # The installer itself, the first file of the base, is larger.
            screen = t.wait_for("Kopiervorgang abgebrochen!", timeout=30)
            assert "install nicht schreiben: der Datenträger ist voll" in " ".join(screen.split()), screen
            assert not [n for n in os.listdir(base) if "install" in n]
            t.key("Space")
            answer(t, "Wollen Sie die Installation fortsetzen?", "Right", "Enter")
            answer(t, "Ich lösche wieder alles bisher", "Enter")
            assert t.wait_exit() == 0
        assert not os.path.exists(base)


def test_breaking_off_a_reinstall_keeps_the_earlier_installation(build):
    with tempfile.TemporaryDirectory() as scratch:
        source = distribution(build, os.path.join(scratch, "dist"))
        base = os.path.join(scratch, "velmor")
        distribution(build, base)
        earlier = {rel: open(os.path.join(base, rel), "rb").read() for rel in files_below(base)}
        # A new program large enough to be broken off in the middle.
        with open(os.path.join(source, "VM", "velmor"), "ab") as f:
            f.truncate(256 * 1024 * 1024)
        with Terminal([os.path.join(source, "install")], env={"HOME": scratch}) as t:
            install_all(t, source, base)
            answer(t, "Wollen Sie Zusatzprogramme für Lehrer übertragen?", "Right", "Enter")
            t.wait_for("velmor         ", timeout=30)
            t.key("Escape")
            t.wait_for("Kopiervorgang abgebrochen!", timeout=30)
            t.key("Space")
            answer(t, "Wollen Sie die Installation fortsetzen?", "Right", "Enter")
            answer(t, "Ich lösche wieder alles bisher", "Enter")
            assert t.wait_exit() == 0
        # Every file is the earlier one or its complete new copy.
        assert files_below(base) == set(earlier)
        for rel, data in earlier.items():
            with open(os.path.join(base, rel), "rb") as f:
                now = f.read()
            assert now == data or filecmp.cmp(os.path.join(source, rel), os.path.join(base, rel),
                                              shallow=False), rel


if __name__ == "__main__":
    main(globals())
