"""How to drive each program through the same exercise: start it, bring it
to its main screen, type the drill line, end a line, press Escape."""

import os

from session import Session

# About 60 characters of German with umlauts, ß and Shift letters.
LINE = "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich."

# Characters that need Shift on a German keyboard, besides capital letters.
SHIFTED = set('!"§$%&/()=?`*\'>_:;°')


def keystrokes(text):
    """Keystrokes that typing text takes, Shift presses included: a run of
    shifted characters costs one Shift press, two for longer runs."""
    count = run = 0
    for ch in text:
        count += 1
        if ch.isupper() or ch in SHIFTED:
            run += 1
            continue
        count += min(run, 2)
        run = 0
    return count


F5 = "\x1b[15~"
F6 = "\x1b[17~"
ESC = "\x1b"


class Gtypist:
    """GNU Typist on a lesson of one drill that repeats itself. Its cursor
    does not flash (-f 0), so that it is silent between keys; the drawing
    of each key is the same as with the flashing cursor."""

    name = "GNU Typist"
    ticker = False

    def __init__(self, workdir):
        self.workdir = workdir
        with open(os.path.join(workdir, "bench.typ"), "w", encoding="utf-8") as f:
            f.write("B:Velmor-Vergleich\n*:DRILL\nD:%s\nG:DRILL\n" % LINE)

    def start(self):
        return Session(["gtypist", "-f", "0", "bench.typ"], self.workdir)

    @staticmethod
    def first_screen(s):
        return LINE in s.row(4) and "Drill" in s.row(25) and not s.row(5).strip()

    def to_main(self, s):
        pass

    def start_exercise(self, s):
        pass

    def typed(self, s):
        return s.row(5).rstrip()

    def end_line(self, s):
        s.send("\r")
        s.wait_for(lambda s: "Press R to repeat" in s.row(25), what="drill result")
        s.send("R")
        s.wait_for(self.first_screen, what="repeated drill")

    def escape_round(self, s):
        """Types a little, then Escape, which restarts the drill."""
        for ch in LINE[:3]:
            s.send(ch)
        latency, _ = s.send(ESC, quiet=0.2)
        s.wait_for(self.first_screen, what="drill after Escape")
        return [latency]

    def leave_exercise(self, s):
        return None


class Velmor:
    """Velmor on a text of two copies of the drill line (text lines)."""

    name = "Velmor"
    ticker = True
    TICKER_ROW, TICKER_COL, TICKER_LEN = 17, 5, 72

    def __init__(self, binary, workdir, speed=None):
        self.binary = os.path.abspath(binary)
        self.workdir = workdir
        with open(os.path.join(workdir, "BENCH.VMT"), "wb") as f:
            f.write(("\r\n%s\r\n%s\r\n" % (LINE, LINE)).encode("cp437"))
        if speed is not None:
            with open(os.path.join(workdir, "velmor.cfg"), "wb") as f:
                f.write(b"anschlaege %d\r\n" % speed)

    def start(self):
        return Session([self.binary], self.workdir)

    @staticmethod
    def first_screen(s):
        return s.has("Bitte geben Sie Name, Vorname und Klasse ein:")

    @staticmethod
    def main_screen(s):
        return "(Menü mit ESC)" in s.row(25)

    @staticmethod
    def exercise_screen(s):
        return "(Abbrechen mit ESC)" in s.row(25)

    def to_main(self, s):
        for ch in "Benchmark Klasse 9a":
            s.send(ch, quiet=0.01)
        s.send("\r")
        s.wait_for(lambda s: s.has("hle eine Datei!"), what="file requester")
        for ch in "bench":
            s.send(ch, quiet=0.01)
        s.send("\r")
        s.wait_for(self.main_screen, what="main screen")

    def start_exercise(self, s):
        s.send(F5)
        s.wait_for(self.exercise_screen, what="typing exercise")

    def typed(self, s):
        return s.row(22)[4:].rstrip()

    def end_line(self, s):
        s.send(" ", quiet=0.1)

    def escape_round(self, s):
        """Escape opens the menu bar, a second Escape closes it."""
        opened, _ = s.send(ESC, quiet=0.2)
        closed, _ = s.send(ESC, quiet=0.2)
        s.wait_for(self.main_screen, what="main screen after the menu")
        return [opened, closed]

    def leave_exercise(self, s):
        latency, _ = s.send(ESC, quiet=0.3)
        return latency

    def start_ticker(self, s):
        s.send(F6)
        s.wait_for(self.exercise_screen, quiet=0.05, what="running text")

    @staticmethod
    def ticker_keystrokes_per_char():
        """The running text presents the line and a blank for its end."""
        return keystrokes(LINE + " ") / len(LINE + " ")

    def ticker_text(self, s):
        return s.row(self.TICKER_ROW)[self.TICKER_COL - 1:self.TICKER_COL - 1 + self.TICKER_LEN]
