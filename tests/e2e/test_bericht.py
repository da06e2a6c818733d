"""The class report on results that the trainer saved: two learners type
exercises and save them with F3, then velmor-bericht reads the directory
with a hand-edited copy, a truncated copy, a copy in the wrong encoding
and a history file; the overview, the CSV (read back with the csv module)
and the HTML page (rendered by headless Chromium) show the figures. The
history is the one the trainer wrote, with records added by hand."""

import atexit
import csv
import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import Terminal, main, program

TEXT = "abc def ghi\r\njkl mno pqr\r\n"
FIXTURES = os.path.join(os.path.dirname(__file__), "..", "bericht", "fixtures")
_class_dir = {}


def session(build, d, name, save_file, lines, *args):
    """One learner's run of the trainer: each of lines typed as an
    exercise, evaluated and saved with F3 (appending, without question)."""
    with Terminal([program(build, "velmor"), "-a", "-F" + save_file, *args], cwd=d) as t:
        t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        t.send(name)
        t.key("Enter")
        t.wait_for(" Wähle eine Datei! ")
        t.send("u")
        t.key("Enter")
        t.wait_for("(Menü mit ESC)")
        for typed in lines:
            t.key("F5")
            t.wait_for("(Abbrechen mit ESC)")
            t.send(typed)
            # At least a second, so that the speed is not 0.
            time.sleep(1.1)
            t.key("Escape")
            t.wait_for(" Auswertung ")
            t.key("Enter")
            t.wait_for("(Menü mit ESC)")
            t.key("F3")
            t.wait_for(" Übung ist abgespeichert. ")
            t.key("Enter")
            t.wait_for(" Übung ist abgespeichert. ", gone=True)
        t.key("F8")
        t.wait_for(" Programm-Ende ")
        t.key("Enter")
        assert t.wait_exit() == 0


def blocks(path):
    """(line number, Anschläge, Markierungen, Sekunden) of every block."""
    with open(path, encoding="cp437", newline="") as f:
        lines = f.read().split("\r\n")
    out = []
    for n, line in enumerate(lines, 1):
        m = re.match(r"  Anschläge: +(\d+) +Markierungen: +(\d+) +Sekunden: +(\d+)$", line)
        if m:
            out.append((n - 1, *map(int, m.groups())))
    return out


def class_dir(build):
    """The class directory, made once per run: the trainer's own files, the
    broken copies and the history."""
    if build in _class_dir:
        return _class_dir[build]
    d = tempfile.mkdtemp(prefix="velmor-bericht-")
    atexit.register(shutil.rmtree, d, True)
    with open(os.path.join(d, "UEBUNG.VMT"), "w", encoding="cp437", newline="") as f:
        f.write(TEXT)
    session(build, d, "Paul Weber", "paul.txt", ["abc def ghi ", "abx dxf ghi "], "-v")
    session(build, d, "Ömer Kaya", "oemer.txt", ["abc def ghi jkl "])
    raw = open(os.path.join(d, "oemer.txt"), "rb").read()
    # A figure changed by hand: the speed stays, the keystrokes grow.
    edited = re.sub(rb"Anschl\x84ge: +(\d+)", lambda m: b"Anschl\x84ge:   " + str(int(m.group(1)) + 40).encode(), raw)
    open(os.path.join(d, "oemer-bearbeitet.txt"), "wb").write(edited)
    paul = open(os.path.join(d, "paul.txt"), "rb").read()
    # Cut in the middle of the last block's settings.
    cut = paul.rindex(b"Einstellungen:")
    open(os.path.join(d, "paul-abgeschnitten.txt"), "wb").write(paul[:cut])
    open(os.path.join(d, "oemer-latin1.txt"), "wb").write(raw.decode("cp437").encode("latin-1"))
    # The trainer's own history of these exercises, and by hand the
    # records of a learner who never saved, with a line of a later format.
    with open(os.path.join(FIXTURES, "velmor-verlauf.tsv"), encoding="utf-8") as f:
        by_hand = f.readlines()[1:]
    with open(os.path.join(d, "velmor-verlauf.tsv"), "a", encoding="utf-8") as f:
        f.writelines(by_hand)
    _class_dir[build] = d
    return d


def report(build, *args, cwd=None):
    return subprocess.run([program(build, "velmor-bericht"), *args], capture_output=True, text=True,
                          cwd=cwd, timeout=30)


def figures(d, name):
    """(A/min, errors %) of each block in a result file, as the trainer
    counts them."""
    out = []
    for _, keys, errors, seconds in blocks(os.path.join(d, name)):
        out.append((keys * 60 // seconds if seconds > 0 else 0, errors, keys))
    return out


def test_overview_shows_every_learner_and_the_edited_result(build):
    d = class_dir(build)
    r = report(build, d)
    assert r.returncode == 1, r.stderr
    rows = r.stdout.split("\n")
    assert rows[0].split() == ["Name", "Übungen", "letzte", "A/min", "beste", "A/min", "Fehler", "%", "Trend",
                               "verändert"]
    names = [row.split("  ")[0] for row in rows[2:5]]
    # German order: Ö as O, before P; a byte order would put it last.
    assert names == ["Lena Groß", "Ömer Kaya", "Paul Weber"], r.stdout
    # Paul saved his first exercise twice (once as the previous result):
    # it counts once.
    paul = figures(d, "paul.txt")
    assert len(paul) == 4  # exercise 1, the empty previous record, exercise 2, exercise 1 again
    row = rows[4].split()
    assert row[2:5] == ["2", str(paul[2][0]), str(max(paul[0][0], paul[2][0]))], r.stdout
    assert row[-1] == "0"
    oemer = figures(d, "oemer.txt")
    row = rows[3].split()
    assert row[2:5] == ["1", str(oemer[0][0]), str(oemer[0][0])] and row[-1] == "1", r.stdout
    assert "Verändert (die Prüfzahl passt nicht zu den Zahlen):" in r.stdout
    edited_line = blocks(os.path.join(d, "oemer-bearbeitet.txt"))[0][0]
    assert f"oemer-bearbeitet.txt:{edited_line}" in r.stdout
    # Every block that could not be read is named with file and line.
    err = r.stderr
    assert re.search(r"paul-abgeschnitten\.txt:\d+: Ergebnisblock ab Zeile \d+ nicht lesbar: Ergebnisblock bricht ab",
                     err), err
    assert "oemer-latin1.txt: in Latin-1 oder Windows-1252 gespeichert" in err, err
    assert "oemer-latin1.txt:4: Ergebnisblock ab Zeile 3 nicht lesbar" in err, err
    assert re.search(r"velmor-verlauf\.tsv:\d+: 1 Zeile des Verlaufs nicht lesbar", err), err
    assert f"oemer-bearbeitet.txt:{edited_line}: Ergebnis verändert (die Prüfzahl passt nicht)" in err


def test_filters_and_one_learners_exercises(build):
    d = class_dir(build)
    r = report(build, "--text", "lekt01.vmt", os.path.join(d, "velmor-verlauf.tsv"))
    assert r.returncode == 1  # the skipped history line
    assert [row.split("  ")[0] for row in r.stdout.split("\n")[2:] if row] == ["Lena Groß"]
    assert r.stdout.split("\n")[2].split()[2:6] == ["2", "158", "158", "2,2"], r.stdout
    # The edited result of another learner is still named, and fails the run.
    r = report(build, "--name", "Paul Weber", os.path.join(d, "paul.txt"), os.path.join(d, "oemer-bearbeitet.txt"))
    assert r.returncode == 1 and "Ömer" not in r.stdout and "oemer-bearbeitet.txt:3: Ergebnis verändert" in r.stderr
    r = report(build, "--seit", "10.12.2026", "--name", "lena groß", os.path.join(d, "velmor-verlauf.tsv"))
    lines = r.stdout.split("\n")
    assert lines[0].split()[:3] == ["Datum", "Text", "Form"]
    assert len([l for l in lines[2:] if l]) == 1 and "15.12.2026 08:25" in lines[2] and "Laufschrift" in lines[2]
    assert "nur Verlauf" in lines[2]


def test_wrong_usage(build):
    for args, message in ((["--seit", "31.02.2026"], "ist kein Datum"), (["--farbe"], "unbekannte Option"),
                          (["--csv"], "fehlt der Wert")):
        r = report(build, *args)
        assert r.returncode == 2 and message in r.stderr and "--help" in r.stderr, (args, r.stderr)
    r = report(build, "--help")
    assert r.returncode == 0 and "--csv-punkt" in r.stdout
    r = report(build, "/nicht/da.txt")
    assert r.returncode == 1 and "/nicht/da.txt: Datei nicht lesbar" in r.stderr
    r = report(build, "--html", "/nicht/da/k.html", os.path.join(FIXTURES, "velmor-verlauf.tsv"))
    assert r.returncode == 1 and "kann „/nicht/da/k.html“ nicht schreiben" in r.stderr
    with tempfile.TemporaryDirectory() as empty:
        open(os.path.join(empty, "notiz.txt"), "w").write("Hausaufgaben\n")
        r = report(build, cwd=empty)
        assert r.returncode == 0 and "keine Ergebnis- oder Verlaufsdateien gefunden" in r.stderr
        r = report(build, "notiz.txt", cwd=empty)
        assert r.returncode == 1 and "notiz.txt: weder Ergebnis- noch Verlaufsdatei von Velmor" in r.stderr


def read_csv(path, delimiter):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return list(csv.reader(f, delimiter=delimiter))


def test_csv_reads_back(build):
    d = class_dir(build)
    with tempfile.TemporaryDirectory() as out:
        german = os.path.join(out, "klasse.csv")
        r = report(build, "--csv", german, d)
        assert r.returncode == 1
        assert open(german, "rb").read(3) == b"\xef\xbb\xbf"
        rows = read_csv(german, ";")
        assert rows[0] == ["Name", "Übungen", "letzte A/min", "beste A/min", "Fehler %", "Trend", "verändert"]
        lena = rows[1]
        assert lena[:5] == ["Lena Groß", "3", "120", "158", "1,9"], rows
        assert rows[2][0] == "Ömer Kaya" and rows[2][-1] == "1"
        point = os.path.join(out, "punkt.csv")
        report(build, "--csv", point, "--csv-punkt", d)
        assert read_csv(point, ",")[1][4] == "1.9"
        # One learner's exercises.
        paul = os.path.join(out, "paul.csv")
        report(build, "--name", "Paul Weber", "--csv", paul, d)
        rows = read_csv(paul, ";")
        assert rows[0][:4] == ["Datum", "Text", "Form", "Anschläge"] and len(rows) == 3
        assert [int(r[3]) for r in rows[1:]] == [b[2] for b in figures(d, "paul.txt")[0:3:2]]
        assert {r[8] for r in rows[1:]} == {"ok"}


def chromium_dom(page):
    """The page as Chromium renders it, without a display or a network."""
    with tempfile.TemporaryDirectory() as profile:
        args = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--user-data-dir=" + profile,
                "--dump-dom", "file://" + page]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        r = subprocess.run(args, capture_output=True, text=True, timeout=60)
    assert r.returncode == 0, r.stderr
    return r.stdout


def weakest_keys(d):
    """(key, typed, errors) of the keys the class missed most, from the
    history file."""
    totals = {}
    with open(os.path.join(d, "velmor-verlauf.tsv"), encoding="utf-8") as f:
        for row in csv.reader(f, delimiter="\t"):
            if len(row) != 19 or row[0] not in ("1", "3"):
                continue
            for entry in row[18].split():
                code, typed, errors = entry.split(":")[:3]
                t = totals.setdefault(chr(int(code, 16)), [0, 0])
                t[0] += int(typed)
                t[1] += int(errors)
    keys = [(k, n, e) for k, (n, e) in totals.items() if n >= 10 and e > 0]
    keys.sort(key=lambda k: (-k[2] / k[1], -k[2], k[0]))
    return [("Leertaste" if k == " " else k, n, e) for k, n, e in keys[:10]]


def test_html_page_in_a_browser(build):
    assert shutil.which("chromium"), "chromium is not installed (scripts/ensure-packages.sh)"
    d = class_dir(build)
    with tempfile.TemporaryDirectory() as out:
        page = os.path.join(out, "klasse.html")
        r = report(build, "--html", page, d)
        assert r.returncode == 1
        html = open(page, encoding="utf-8").read()
        # Self-contained: nothing is loaded from elsewhere.
        assert not re.search(r"<script|<link|src=|url\(|https?://(?!www\.w3\.org/2000/svg)", html)
        assert "@page" in html and "@media print" in html
        dom = chromium_dom(page)
    table = dom[dom.index('<table id="uebersicht">'):]
    table = table[:table.index("</table>")]
    assert re.search(r"<td>Lena Groß</td><td class=\"zahl\">3</td><td class=\"zahl\">120</td>"
                     r"<td class=\"zahl\">158</td><td class=\"zahl\">1,9</td>", table), table
    oemer = figures(d, "oemer.txt")[0]
    assert f'<td>Ömer Kaya</td><td class="zahl">1</td><td class="zahl">{oemer[0]}</td>' in table
    # A chart for each learner, each exercise a point with its figures.
    assert dom.count('<svg class="chart"') == 3
    paul = figures(d, "paul.txt")
    for speed, errors, keys in paul[0:3:2]:
        assert f": {speed} A/min</title>" in dom
    assert ": 137 A/min</title>" in dom and ": 1,7 % Fehler</title>" in dom
    # The weakest keys of the class, from the trainer's and the hand-made
    # history records: the keys typed at least 10 times, by error share.
    keys = dom[dom.index('<table id="tasten">'):]
    shown = re.findall(r"<tr><td>([^<]+)</td><td class=\"zahl\">(\d+)</td><td class=\"zahl\">(\d+)</td>", keys)
    assert [(k, int(n), int(e)) for k, n, e in shown] == weakest_keys(d), keys
    assert "oemer-bearbeitet.txt:" in dom[dom.index('id="veraendert"'):]
    assert "paul-abgeschnitten.txt:" in dom[dom.index('id="nicht-lesbar"'):]


if __name__ == "__main__":
    main(globals())
