"""How to drive each program through the same exercise: start it, bring it
to its main screen, type the drill line, end a line, press Escape."""

import os

from session import Session

# About 60 characters of German with umlauts, ß and Shift letters.
LINE = "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich."

# Characters that need Shift on a German keyboard, besides capital letters.
SHIFTED = set('!"§$%&/()=?`*\'>_:;°')


class Keystrokes:
    """Counts the keystrokes that typing a stream of characters takes,
    Shift presses included: a run of shifted characters costs one Shift
    press, two for longer runs, counted when the run ends."""

    def __init__(self):
        self.run = 0

    def feed(self, ch):
        """Keystrokes that ch adds."""
        if ch.isupper() or ch in SHIFTED:
            self.run += 1
            return 1
        extra, self.run = min(self.run, 2), 0
        return 1 + extra


def keystrokes(text):
    """Keystrokes that typing text takes."""
    k = Keystrokes()
    return sum(k.feed(ch) for ch in text)


# The cores every program measured runs on (taskset), so that both
# programs meet the same machine; set by measure.py.
PIN = []

F5 = "\x1b[15~"
F6 = "\x1b[17~"
ESC = "\x1b"


class Gtypist:
    """GNU Typist on a lesson of one drill that repeats itself, in one of
    its two cursor modes: the terminal's cursor (-t, as Velmor uses it) or
    its own cursor, not flashing (-f 0), which redraws a cell per key."""

    ticker = False

    def __init__(self, workdir, flags=("-t",)):
        self.workdir = workdir
        self.flags = list(flags)
        self.name = "gtypist %s" % " ".join(flags)
        with open(os.path.join(workdir, "bench.typ"), "w", encoding="utf-8") as f:
            f.write("B:Velmor-Vergleich\n*:DRILL\nD:%s\nG:DRILL\n" % LINE)

    def start(self, wrapper=()):
        return Session([*PIN, *wrapper, "gtypist", *self.flags, "bench.typ"], self.workdir)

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

    ESCAPE_ROUNDS = 10  # one press each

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

    def start(self, wrapper=()):
        return Session([*PIN, *wrapper, self.binary], self.workdir)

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

    ESCAPE_ROUNDS = 5  # two presses each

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

    TYPED_ROW = 22

    def ticker_text(self, s):
        return s.row(self.TICKER_ROW)[self.TICKER_COL - 1:self.TICKER_COL - 1 + self.TICKER_LEN]
