"""Monochrome through the real program in the terminals the trainer meets:
every screen on the way (name, file requester, main screen with the
finger-coloured keyboard and the key hint, menus, typing with a wrong key,
evaluation, leaving and the question to save) reads at 4.5:1 in xterm's and the Linux console's
palettes, and a wrong key shows in inverse video."""

from contrast import luminance, palettes, poor_cells, shown_colours
from harness import Terminal, main, program
from session import Folder, answer

LESSON = "aaa sss ddd fff\r\njjj kkk lll\r\n"
FILES = {
    "LEKT01.VMT": LESSON,
    "TITEL.TXT": "LEKT01.VMT Lektion 1: die Grundstellung\n",
    # Copying only: the wrong key stays in the line.
    "velmor.cfg": "tastatur alles\r\ntastenhilfe an\r\nabschreiben an\r\n",
}


def readable(t, what):
    poor = poor_cells(t.cells())
    assert not poor, f"{what}: " + "; ".join(poor[:12]) + "\n" + t.screen()


def dark_on_light(cell):
    xterm = next(iter(palettes().values()))
    fg, bg = shown_colours(cell)
    return luminance(xterm[bg]) > luminance(xterm[fg])


def check(build, term):
    with Folder(FILES, prefix="velmor-mono-") as d:
        with Terminal([program(build, "velmor"), "-m", "-s" + d.path + "/"], cwd=d.path, term=term) as t:
            t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
            t.send("Erika Muster 7b")
            t.wait_quiet()
            readable(t, "name")
            t.key("Enter")
            t.wait_for("lekt01.vmt")
            t.wait_quiet()
            readable(t, "file requester")
            t.key("Down", "Enter")
            t.wait_for("(Menü mit ESC)")
            t.wait_for("Lektion 1")
            t.wait_quiet()
            readable(t, "main screen")
            t.key("F10")
            t.wait_for("Übung laden")
            t.key("Down")
            t.wait_for("Geübten Text mit Auswertung speichern")
            t.wait_quiet()
            readable(t, "menu with an inactive entry highlighted")
            t.key("Escape")
            t.wait_for("Übung laden", gone=True)
            t.key("F5")
            t.wait_for("Text abschreiben!")
            t.send("aaa sxs ddd")
            t.wait_for(lambda t: t.text(5, 22, 11) == "aaa sxs ddd")
            t.wait_quiet()
            readable(t, "typing")
            assert dark_on_light(t.cell(10, 22)) != dark_on_light(t.cell(9, 22)), t.cell(10, 22)
            t.key("Escape")
            t.wait_for(" Auswertung ")
            t.wait_quiet()
            readable(t, "evaluation")
            t.key("Enter")
            t.wait_for(" Auswertung ", gone=True)
            t.key("F8")
            t.wait_for(" Programm-Ende ")
            t.wait_quiet()
            readable(t, "leaving")
            answer(t, " Programm-Ende ")
            t.wait_for("abspeichern?")
            t.wait_quiet()
            readable(t, "the question to save")
            t.key("Right", "Enter")
            assert t.wait_exit() == 0


def test_tmux_256_colours(build):
    check(build, "tmux-256color")


def test_xterm_eight_colours(build):
    check(build, "xterm")


def test_linux_console(build):
    check(build, "linux")


if __name__ == "__main__":
    main(globals())
