"""Printing to "LPT1" through a real CUPS scheduler of the test's own (no
system service, no network printer): the printout reaches the queue's file
byte for byte, a stopped queue holds the job, a missing queue, a missing
`lp` and a spooler that never ends each get their message. Through a queue
that sets text on pages (cups-filters' texttopdf, as an ordinary CUPS
printer has it) the printout of a text driver reads like the saved result,
umlauts and error marks included; a driver in a printer's own code sends
its job raw, past every filter.

The scheduler listens only on a socket in its own directory; its queues'
device is a backend of the test's own that writes each job to a file
there, as a printer's backend sends it to the printer: filtered or, for a
raw job, as it came. The queue "bytes" carries a minimal PPD whose one
filter passes the bytes through unchanged, the queue "pdf" one that takes
PDF as the printer's language."""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import session
from harness import main
from session import Folder, answer, leave
from test_results import exercise, file_bytes, lesson, start

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DRIVERS = os.path.join(SOURCE, "dist", "VM")
DRIVER = os.path.join(DRIVERS, "LATIN1.VMP")
CUPS_DAEMON = "/usr/lib/cups/daemon"
CUPS_FILTERS = "/usr/lib/cups/filter"

PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "BYTES.PPD"
*Manufacturer: "Velmor"
*Product: "(Byte file)"
*ModelName: "Byte file"
*ShortNickName: "Byte file"
*NickName: "Byte file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/octet-stream 0 passthrough"
*cupsFilter: "text/plain 0 passthrough"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
"""

# A printer whose language is PDF: CUPS turns a text job into PDF with
# texttopdf and writes that to the device; a raw job passes as it is.
PDF_PPD = PPD.replace('*cupsFilter: "text/plain 0 passthrough"', '*cupsFilter: "application/pdf 0 -"')


def die_with_parent():
    """Run in the child: the scheduler gets SIGTERM when the test process
    dies, however it dies."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Cups:
    """A CUPS scheduler on a private configuration and socket, with a queue
    "bytes" whose device is the file self.printed. Stopped by close(), at
    the end of a with block, or when the test process ends."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="velmor-cups-")
        # Started as root, the scheduler runs filters as its user lp.
        os.chmod(self.dir, 0o755)
        self.socket = self.path("cups.sock")
        self.printed = self.path("out", "printed")
        for d in ("spool", "cache", "state", "tmp", "log", "out", "bin/filter", "bin/daemon", "bin/backend"):
            os.makedirs(self.path(d), mode=0o755)
        os.symlink(os.path.join(CUPS_DAEMON, "cups-exec"), self.path("bin", "daemon", "cups-exec"))
        self.write("bin/filter/passthrough", '#!/bin/sh\nexec cat "$6"\n', 0o755)
        # The job's file is the sixth argument when no filter ran before;
        # only root's own backend (mode 0700) runs as root and may write here.
        self.write("bin/backend/tofile", '#!/bin/sh\n[ $# -ge 5 ] || exit 0\n'
                   'if [ -n "$6" ]; then exec cat "$6"; else exec cat; fi > "${DEVICE_URI#tofile:}"\n', 0o700)
        # The system's filters, texttopdf among them.
        assert os.path.isdir(CUPS_FILTERS), "cups-filters is not installed (scripts/ensure-packages.sh installs it)"
        for name in os.listdir(CUPS_FILTERS):
            os.symlink(os.path.join(CUPS_FILTERS, name), self.path("bin", "filter", name))
        self.write("bytes.ppd", PPD)
        self.write("pdf.ppd", PDF_PPD)
        self.write("cupsd.conf", f"""Listen {self.socket}
Browsing No
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        self.write("cups-files.conf", f"""ServerRoot {self.dir}
ServerBin {self.path("bin")}
RequestRoot {self.path("spool")}
CacheDir {self.path("cache")}
StateDir {self.path("state")}
TempDir {self.path("tmp")}
ErrorLog {self.path("log", "error_log")}
AccessLog {self.path("log", "access_log")}
PageLog {self.path("log", "page_log")}
""")
        home = self.path("home")
        os.mkdir(home)
        # What lp and the trainer see: this scheduler and nothing of the
        # machine's or the user's own printer settings.
        self.env = {"CUPS_SERVER": self.socket, "HOME": home, "LPDEST": None, "PRINTER": None}
        daemon = shutil.which("cupsd", path=os.environ.get("PATH", "") + ":/usr/sbin")
        assert daemon, "cupsd is not installed (scripts/ensure-packages.sh installs it)"
        self.proc = subprocess.Popen(
            [daemon, "-F", "-c", self.path("cupsd.conf"), "-s", self.path("cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        try:
            self.wait(lambda: self.lp("lpstat", "-r", check=False).stdout.strip() == "scheduler is running",
                      "the scheduler to start")
        except BaseException:
            self.close()
            raise

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def write(self, name, text, mode=0o644):
        with open(self.path(name), "w") as f:
            f.write(text)
        os.chmod(self.path(name), mode)

    def client_env(self):
        """The environment of a CUPS client of this scheduler."""
        env = {k: v for k, v in os.environ.items() if k not in ("LPDEST", "PRINTER")}
        env.update({k: v for k, v in self.env.items() if v is not None}, LC_ALL="C")
        return env

    def lp(self, *command, check=True):
        """Runs a CUPS client command against this scheduler."""
        r = subprocess.run(command, env=self.client_env(), capture_output=True, text=True, timeout=20)
        assert not check or r.returncode == 0, f"{command}: {r.stderr}"
        return r

    def add_queue(self, name="bytes"):
        """Adds the queue name ("bytes" or "pdf") as the default one."""
        self.lp("lpadmin", "-p", name, "-E", "-v", "tofile:" + self.printed, "-P", self.path(name + ".ppd"))
        self.lp("lpadmin", "-d", name)

    def jobs(self):
        return self.lp("lpstat", "-o").stdout

    def wait(self, condition, what, timeout=20.0):
        end = time.monotonic() + timeout
        while not condition():
            if self.proc.poll() is not None or time.monotonic() > end:
                raise AssertionError(f"waited for {what}; scheduler log:\n{self.log()}")
            time.sleep(0.05)

    def wait_printed(self):
        """The queue's file once the queue has finished the job."""
        self.wait(lambda: os.path.exists(self.printed) and not self.jobs(), "the job to be printed")
        with open(self.printed, "rb") as f:
            return f.read()

    def log(self):
        try:
            with open(self.path("log", "error_log"), errors="replace") as f:
                return f.read()[-3000:]
        except OSError:
            return "(none)"

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def printed_page(cups, data):
    """data printed as text through the default queue and the PDF it makes."""
    r = subprocess.run(["lp"], input=data, env=cups.client_env(), capture_output=True, timeout=20)
    assert r.returncode == 0, r.stderr
    return cups.wait_printed()


def page_rows(pdf):
    """The first page of pdf rendered in grey at 100 dpi, as its rows of
    pixels, top to bottom."""
    with tempfile.NamedTemporaryFile(suffix=".pdf") as f:
        f.write(pdf)
        f.flush()
        pgm = subprocess.run(["pdftoppm", "-gray", "-r", "100", "-f", "1", "-l", "1", f.name],
                             capture_output=True, check=True).stdout
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", pgm)
    width, height = int(header[1]), int(header[2])
    pixels = pgm[header.end():]
    return [pixels[y * width:(y + 1) * width] for y in range(height)]


def differing_rows(a, b):
    """The indices of the pixel rows in which two pages differ."""
    assert len(a) == len(b)
    return {y for y, (ra, rb) in enumerate(zip(a, b)) if ra != rb}


def driven(saved):
    """The printout LATIN1.VMP makes of a result whose file form is saved
    (code page 437, CR LF): Latin-1 letters and the foot's form feed."""
    return saved.decode("cp437").encode("latin-1") + b"\f"


def without_time(data):
    """The lines of a result without its "Aktueller Text" line, which holds
    the moment of printing."""
    return [line for line in data.split(b"\r\n") if not line.startswith(b"Aktueller Text: (")]


def save(t):
    """Saves the result, so that leaving asks nothing more."""
    t.key("F3")
    answer(t, "Soll ich die Übung")
    answer(t, " Übung ist abgespeichert. ")


def print_result(t, told):
    t.key("F4")
    answer(t, " Bitte Drucker einschalten! ")
    answer(t, told)


def test_printout_goes_through_cups_to_the_queue(build):
    with Cups() as cups:
        cups.add_queue()
        with lesson() as d, start(build, d, "-t" + DRIVER, env=cups.env) as t:
            exercise(t)
            save(t)
            expected = driven(file_bytes(t, "save_vmt.txt"))

            print_result(t, " Übung ist zum Drucken übergeben. ")
            printed = cups.wait_printed()
            assert without_time(printed) == without_time(expected)
            assert b"  Anschl\xe4ge:" in printed

            # A stopped queue takes the job and holds it; lp accepted it, so
            # it is handed over all the same.
            os.remove(cups.printed)
            cups.lp("cupsdisable", "bytes")
            print_result(t, " Übung ist zum Drucken übergeben. ")
            assert "bytes-2" in cups.jobs()
            time.sleep(0.5)
            assert not os.path.exists(cups.printed)
            cups.lp("cupsenable", "bytes")
            assert without_time(cups.wait_printed()) == without_time(expected)

            cups.lp("lpadmin", "-x", "bytes")
            print_result(t, " Es ist kein Drucker eingerichtet! ")
            leave(t)


# A lesson with umlauts, typed with one wrong letter (ü for ö).
UMLAUTS = "Grüße an Jörg und Änne.\r\nzwei\r\n"
TYPED = "Grüße an Jürg und Änne. "


def printout(build, cups, driver):
    """Runs the lesson with driver, saves the result, prints it to the
    default queue; the saved result and what the queue's device got."""
    with Folder({"UMLAUTE.VMT": UMLAUTS.encode("cp437")}) as d, \
            session.start(build, d, "-t" + os.path.join(DRIVERS, driver), env=cups.env, name="Eva Müller",
                          choose=("u", "Enter")) as t:
        t.key("F5")
        t.wait_for("(Abbrechen mit ESC)")
        t.send(TYPED)
        time.sleep(0.3)
        t.key("Escape")
        t.wait_for(" Auswertung ")
        t.key("Enter")
        t.wait_for("(Menü mit ESC)")
        save(t)
        saved = file_bytes(t, "save_vmt.txt")
        print_result(t, " Übung ist zum Drucken übergeben. ")
        printed = cups.wait_printed()
        leave(t)
    os.remove(cups.printed)
    return saved, printed


def test_text_is_set_on_pages_and_printer_codes_go_raw(build):
    with Cups() as cups:
        cups.add_queue("pdf")
        # Text drivers: CUPS sets the job on pages. The UTF-8 driver's page
        # is the saved result's own, printed as UTF-8 text: the same glyphs,
        # umlauts and underlined errors, pixel for pixel, but for the line
        # with the moment of printing.
        saved, printed = printout(build, cups, "UTF8.VMP")
        assert b"\x08_" in saved, saved
        text = saved.decode("cp437")
        expected = page_rows(printed_page(cups, text.encode()))
        moment = re.search("Aktueller Text: [^\r]*", text)[0]
        moment_rows = differing_rows(expected, page_rows(printed_page(cups, text.replace(moment, "").encode())))
        assert 0 < len(moment_rows) < 30, len(moment_rows)
        assert differing_rows(page_rows(printed), expected) <= moment_rows
        # A page without the umlauts' glyphs would look otherwise: the
        # comparison sees them.
        unset = re.sub("[äöüÄÖÜß]", "\ue000", text).encode()
        assert differing_rows(page_rows(printed_page(cups, unset)), expected) - moment_rows

        saved, printed = printout(build, cups, "ASCII.VMP")
        assert printed.startswith(b"%PDF-")
        assert any(min(row) < 128 for row in page_rows(printed))

        # Printer codes reach the device as the driver made them: its code,
        # a blank and a backspace before a wrong letter, the page feed.
        for driver, code in (("LATIN1.VMP", "latin-1"), ("CP437.VMP", "cp437")):
            saved, printed = printout(build, cups, driver)
            made = re.sub(rb"(.)\x08_", b" \x08\\1\x08_", saved.decode("cp437").encode(code)) + b"\f"
            assert without_time(printed) == without_time(made), (driver, printed)


def test_without_lp_the_message_names_the_package(build):
    # A PATH with the terminal and no lp.
    with Folder(prefix="velmor-nopath-") as empty, lesson() as d:
        os.symlink(shutil.which("tmux"), empty.file("tmux"))
        with start(build, d, env={"PATH": empty.path}) as t:
            exercise(t)
            save(t)
            t.key("F4")
            answer(t, " Bitte Drucker einschalten! ")
            t.wait_for("  Ich finde kein Druckprogramm (lp)!  ")
            assert "  Bitte das Paket cups-client installieren.  " in t.screen()
            answer(t, "Druckprogramm")
            leave(t)


def test_spooler_that_never_ends_does_not_hold_the_program(build):
    lp = "#!/bin/sh\necho $$ > \"$0.pid\"\ncat > /dev/null\nexec sleep 600\n"
    with Folder({"lp": lp}, prefix="velmor-lp-") as bin_dir, lesson() as d:
        os.chmod(bin_dir.file("lp"), 0o755)
        with start(build, d, env={"PATH": bin_dir.path + ":" + os.environ["PATH"]}) as t:
            exercise(t)
            save(t)
            t.key("F4")
            t.wait_for(" Bitte Drucker einschalten! ")
            t.key("Enter")
            t.wait_for(lambda t: "Bitte Drucker" not in t.screen() and "Druckdienst" not in t.screen(), timeout=2)
            t.wait_for(" Druckdienst antwortet nicht! ", timeout=15)
            with open(os.path.join(bin_dir, "lp.pid")) as f:
                pid = int(f.read())
            assert not os.path.exists(f"/proc/{pid}"), "the spooler still runs"
            t.key("Escape")
            t.wait_for(" Druckdienst antwortet nicht! ", gone=True)
            leave(t)


if __name__ == "__main__":
    main(globals())
