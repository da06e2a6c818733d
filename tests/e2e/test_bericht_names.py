"""Names from the class's files cannot act as commands: a result file and
a history written by the trainer (tests/golden) get a pupil-chosen name,
and a damaged file is named with the same bytes; velmor-bericht's overview
and its messages on stderr show every control byte as a visible stand-in,
the CSV neutralises formula starts, the HTML page escapes markup."""

import csv
import os
import subprocess
import tempfile

from harness import main, program

GOLDEN = os.path.join(os.path.dirname(__file__), "..", "golden")
SAVED_NAME = "=Ben Kaya"

# (what the name tries, its bytes, what the overview shows of it, what a
# message shows of the file named after it; the overview shows the name
# from the history where there is one). A result file that holds a C1
# character or a raw byte 0x9b is no UTF-8 text and is read in code page
# 437, where these bytes are harmless letters; it loses every carriage
# return.
NAMES = [
    ("window title (OSC)", b"\x1b]0;gehackt\x07Eva", "␛]0;gehackt␇Eva", "␛]0;gehackt␇Eva"),
    ("clear screen (CSI)", b"\x1b[2JEva", "␛[2JEva", "␛[2JEva"),
    ("C1 CSI as UTF-8", "\u009b2JEva".encode(), "‹9B›2JEva", "‹9B›2JEva"),
    ("C1 CSI as a raw byte", b"\x9b2JEva", "¢2JEva", "‹9B›2JEva"),
    ("DEL and a tab", b"E\x7fv\ta", "E␡v␉a", "E␡v␉a"),
    ("formula", b"=SUMME(A1:A9)", "=SUMME(A1:A9)", "=SUMME(A1:A9)"),
    ("plus", b"+1+1", "+1+1", "+1+1"),
    ("minus", b"-2+3", "-2+3", "-2+3"),
    ("at", b"@SUMME(A1)", "@SUMME(A1)", "@SUMME(A1)"),
    ("leading tab", b"\tEva", "␉Eva", "␉Eva"),
    ("leading carriage return", b"\rEva", "Eva", "␍Eva"),
    ("markup", b"<img src=x onerror=alert(1)>", "<img src=x onerror=alert(1)>", "<img src=x onerror=alert(1)>"),
]


def harmless_on_a_terminal(text):
    """No control character, C1 character or stray byte reaches the
    terminal; only line ends."""
    decoded = text.decode("utf-8")  # a stray byte fails here
    for ch in decoded:
        assert ch == "\n" or not (ord(ch) < 0x20 or 0x7F <= ord(ch) <= 0x9F), repr(decoded)
    return decoded


def valid_utf8(name):
    try:
        name.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def class_files(d, name):
    """The trainer's files with the saved name replaced by name, and a
    damaged result file named after it."""
    results = open(os.path.join(GOLDEN, "ergebnisse.txt"), "rb").read().decode("cp437")
    history = open(os.path.join(GOLDEN, "velmor-verlauf.tsv"), "rb").read().decode("utf-8")
    # In UTF-8 where the name is UTF-8, so that its every byte stays as it
    # was; a raw byte 0x9b goes in as the trainer would write it.
    encoding = "utf-8" if valid_utf8(name) else "cp437"
    raw = results.encode(encoding).replace(SAVED_NAME.encode(), name)
    open(os.path.join(d, "ergebnisse.txt"), "wb").write(raw)
    # The history holds UTF-8 names without tabs and line ends only.
    if b"\t" not in name and b"\r" not in name and encoding == "utf-8":
        open(os.path.join(d, "velmor-verlauf.tsv"), "wb").write(
            history.encode("utf-8").replace(SAVED_NAME.encode(), name))
    open(os.path.join(d.encode(), name + b".txt"), "wb").write(
        b"Aktueller Text: (1)\r\nkaputt\r\n")


def test_every_output_of_a_pupils_name(build):
    for what, name, overview, message in NAMES:
        with tempfile.TemporaryDirectory() as d, tempfile.TemporaryDirectory() as out:
            class_files(d, name)
            table, page = os.path.join(out, "k.csv"), os.path.join(out, "k.html")
            r = subprocess.run([program(build, "velmor-bericht"), "--csv", table, "--html", page, "."],
                               capture_output=True, cwd=d, timeout=30)
            stdout = harmless_on_a_terminal(r.stdout)
            stderr = harmless_on_a_terminal(r.stderr)
            # The overview names the learner, the messages the damaged file.
            assert overview in stdout, (what, stdout)
            assert message + ".txt:1: Ergebnisblock ab Zeile 1 nicht lesbar" in stderr, (what, stderr)
            with open(table, encoding="utf-8-sig", newline="") as f:
                cells = [row[0] for row in csv.reader(f, delimiter=";")][1:]
            text = name.decode("utf-8" if valid_utf8(name) else "cp437").replace("\r", "")
            if text[0] in "=+-@\t":
                # A single quote first, and the cell quoted.
                assert "'" + text in cells, (what, cells)
                assert b"\r\n\"'" in open(table, "rb").read(), what
            html = open(page, encoding="utf-8").read()
            assert "<img" not in html, what
            if what == "markup":
                assert "&lt;img src=x onerror=alert(1)&gt;" in html


if __name__ == "__main__":
    main(globals())
