"""A class on one server, with real accounts: two pupils (umask 022 and
077) and a teacher,
a class store set up by velmor-klasse, the trainer setgid as the package
has it. Pupils save in turn and at once, the report sees both logins,
nothing a pupil plants reaches a classmate, forged and edited records are
flagged, the switches that choose files are the teachers', and a pupil
in the browser saves into the same store, signed, under their login.

The accounts and groups carry a prefix of their own; they are removed at
the end, when a test fails, when the run is stopped, and (left over from a
run that was killed) at the next start."""

import atexit
import grp
import os
import pwd
import re
import secrets
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

from harness import Terminal, distribution, main, program
from session import answer
from web import Browser, Client, free_port, wait_for_port

PREFIX = "vmkt"
SAVED = "Übung ist abgespeichert."


def run(*args, check=True, **kw):
    return subprocess.run(args, check=check, capture_output=True, text=True, **kw)


def stale(name):
    """A name of this test whose run has ended: names carry the creating
    process's id, so that a run beside this one keeps its accounts."""
    try:
        pid = int(name[len(PREFIX):].split("x")[0], 16) if name.startswith(PREFIX) and "x" in name else 0
    except ValueError:
        return False
    if pid <= 0:
        return False
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return True
    except PermissionError:
        pass
    return False


def remove_stale():
    """Accounts and groups of an earlier run that was killed."""
    for pw in pwd.getpwall():
        if stale(pw.pw_name):
            run("userdel", "-r", pw.pw_name, check=False)
    for gr in grp.getgrall():
        if stale(gr.gr_name):
            run("groupdel", gr.gr_name, check=False)


class ClassServer:
    """A class store for the pupils' group, two pupils, a teacher, the
    trainer and the report as the set-up command leaves them, and the
    installation's configuration naming the store and the teachers."""

    def __init__(self, build):
        self.build = build
        tag = PREFIX + f"{os.getpid():x}x" + secrets.token_hex(2)
        self.pupils, self.teachers = tag + "k", tag + "l"
        self.a, self.b, self.teacher = tag + "a", tag + "b", tag + "t"
        self.config = os.path.join(build, "klassentest", "velmor.cfg")
        self.made_trainer_group = False
        self.users, self.groups = [self.a, self.b, self.teacher], [self.pupils, self.teachers]

    def __enter__(self):
        remove_stale()
        atexit.register(self.close)
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        try:
            self.made_trainer_group = not any(g.gr_name == "velmor" for g in grp.getgrall())
            for group in (self.pupils, self.teachers):
                run("groupadd", group)
            run("useradd", "-m", "-g", self.pupils, "-c", "Lena Groß,,,", self.a)
            run("useradd", "-m", "-g", self.pupils, "-c", "Ömer Kaya", self.b)
            run("useradd", "-m", "-G", self.teachers, self.teacher)
            # Short, so that the trainer's messages name it on one line.
            self.top = tempfile.mkdtemp(prefix="vk-")
            os.chmod(self.top, 0o755)
            self.root = os.path.join(self.top, "speicher")
            self.store = os.path.join(self.root, self.pupils)
            self.bin = os.path.join(self.top, "bin")
            os.mkdir(self.bin, 0o755)
            self.trainer = os.path.join(self.bin, "velmor")
            self.report = os.path.join(self.bin, "velmor-bericht")
            shutil.copy(program(self.build, "velmor_klassentest"), self.trainer)
            shutil.copy(program(self.build, "velmor-bericht"), self.report)
            # The exercise tree links its velmor.cfg to the installation's,
            # as the package does.
            self.vm = os.path.join(distribution(self.build, os.path.join(self.top, "dist")), "VM")
            os.chmod(self.top + "/dist", 0o755)
            os.remove(os.path.join(self.vm, "velmor.cfg"))
            os.symlink(self.config, os.path.join(self.vm, "velmor.cfg"))
            os.makedirs(os.path.dirname(self.config), exist_ok=True)
            with open(self.config, "w") as f:
                f.write(f"# vom Administrator\nklassenverzeichnis {self.root}\nlehrergruppe {self.teachers}\n")
            self.setup = self.klasse()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for user in self.users:
            run("userdel", "-r", user, check=False)
        for group in self.groups + (["velmor"] if self.made_trainer_group else []):
            run("groupdel", group, check=False)
        if hasattr(self, "top"):
            shutil.rmtree(self.top, ignore_errors=True)
        if os.path.exists(self.config):
            os.remove(self.config)

    def klasse(self, *args, check=True):
        return run(program(self.build, "velmor-klasse"), self.store, self.teachers, *args,
                   "--trainer", self.trainer, "--bericht", self.report, check=check)

    def second_class(self):
        """A second class below the same store root with a pupil and a
        teacher of its own; returns (store, pupil, teacher)."""
        pupils, teachers = self.pupils[:-1] + "m", self.teachers[:-1] + "n"
        pupil, teacher = self.a[:-1] + "c", self.a[:-1] + "u"
        self.groups += [pupils, teachers]
        self.users += [pupil, teacher]
        run("groupadd", pupils)
        run("groupadd", teachers)
        run("useradd", "-m", "-g", pupils, "-c", "Jan Berg", pupil)
        run("useradd", "-m", "-G", teachers, teacher)
        store = os.path.join(self.root, pupils)
        run(program(self.build, "velmor-klasse"), store, teachers, "--trainer", self.trainer, "--bericht", self.report)
        with open(self.config, "a") as f:
            f.write(f"lehrergruppe {teachers}\n")
        return store, pupil, teacher

    def klasse_command(self, *args):
        """velmor-klasse with a subcommand on the class store."""
        return run(program(self.build, "velmor-klasse"), self.store, self.teachers, *args, check=False)

    def as_user(self, user, *command, env=(), umask="022"):
        """A command line that runs command as user with the groups of the
        account, the umask, in the account's home, with env (NAME=value)."""
        pw = pwd.getpwnam(user)
        inner = f"umask {umask}; cd; exec " + shlex.join(command)
        return ["setpriv", f"--reuid={pw.pw_uid}", f"--regid={pw.pw_gid}", "--init-groups",
                "env", f"HOME={pw.pw_dir}", *env, "sh", "-c", inner]

    def velmor(self, user, *switches, umask="022"):
        return Terminal(self.as_user(user, self.trainer, f"-s{self.vm}/", *switches, umask=umask), stderr=True)

    def bericht(self, user, *args):
        return subprocess.run(self.as_user(user, self.report, *args), capture_output=True, text=True)


def to_exercise(t, name):
    """The name box, filled in from the account, taken as it is; the first
    lesson loaded."""
    t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
    t.wait_for(name)
    t.key("Enter")
    t.wait_for(" Wähle eine Datei! ")
    t.key("Down", "Enter")
    t.wait_for("lekt02.vmt")
    t.key("Down", "Down", "Enter")
    t.wait_for(" Wähle eine Datei! ", gone=True)
    t.wait_for("(Menü mit ESC)")


def exercise(t, text="ddd eee ddd eee"):
    t.key("F5")
    t.wait_for("Anschläge")
    t.send(text)
    t.key("Escape")
    t.wait_for(" Auswertung ")
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")


def saved_exercise(t, name):
    """From the start: the first lesson typed once and appended to the
    results."""
    to_exercise(t, name)
    exercise(t)
    t.key("F3")
    answer(t, "anhängen?")
    answer(t, SAVED)


def leave(t):
    t.key("F8")
    answer(t, " Programm-Ende ")
    assert t.wait_exit() == 0


def test_two_pupils_save_in_turn_and_at_once_and_the_teacher_sees_both(build):
    with ClassServer(build) as c:
        assert "ist in Ordnung" in c.setup.stdout, c.setup.stdout
        assert f"klassenverzeichnis {c.root}" in c.setup.stdout
        # One pupil with the usual umask, one with a strict one.
        with c.velmor(c.a) as ta, c.velmor(c.b, umask="077") as tb:
            to_exercise(ta, "Lena Groß")
            to_exercise(tb, "Ömer Kaya")
            # In turn.
            for t in (ta, tb):
                exercise(t)
                t.key("F3")
                answer(t, "anhängen?")
                answer(t, SAVED)
            # At once: both questions open, then both answered.
            for t in (ta, tb):
                exercise(t, "kkk iii kkk iii")
                t.key("F3")
                t.wait_for("anhängen?")
            ta.key("Enter")
            tb.key("Enter")
            for t in (ta, tb):
                answer(t, SAVED)
            # Verlauf shows the login beside the name, and only its own.
            ta.key("F7")
            ta.key("Enter")
            ta.wait_for(f"Verlauf: Lena Groß ({c.a})")
            assert "2 Übungen im Verlauf" in ta.wait_for("Übungen im Verlauf")
            ta.key("Escape")
            for t in (ta, tb):
                leave(t)
        for login in (c.a, c.b):
            home = os.path.join(c.store, login)
            st = os.stat(home)
            assert st.st_uid == pwd.getpwnam(login).pw_uid and not st.st_mode & 0o007, oct(st.st_mode)
            with open(os.path.join(home, "ergebnisse.txt"), "rb") as f:
                assert f.read().count(b"Signatur: ") == 2
        # A classmate reads nothing, and changes nothing, of the other's.
        other = os.path.join(c.store, c.a, "ergebnisse.txt")
        assert subprocess.run(c.as_user(c.b, "cat", other), capture_output=True).returncode != 0
        assert subprocess.run(c.as_user(c.b, "rm", "-f", other), capture_output=True).returncode != 0
        assert os.path.exists(other)
        r = c.bericht(c.teacher, c.store)
        assert r.returncode == 0, r.stdout + r.stderr
        rows = {line.split()[2]: line for line in r.stdout.splitlines() if PREFIX in line}
        assert set(rows) == {c.a, c.b}, r.stdout
        for login, line in rows.items():
            # Two exercises of each, both confirmed, none changed.
            assert re.search(r"\b2\b.*\b2\s+0$", line), line
        # A second check of the store finds nothing to mend.
        again = c.klasse()
        assert "behoben" not in again.stdout and "ist in Ordnung" in again.stdout, again.stdout


def test_nothing_a_pupil_plants_reaches_a_classmate(build):
    with ClassServer(build) as c:
        target = os.path.join(c.store, c.b)
        key = os.path.join(c.store, ".velmor-schluessel")
        stolen = os.path.join(pwd.getpwnam(c.a).pw_dir, "k")
        # A link, a directory and a FIFO named after the classmate's login:
        # the store takes no entry from a pupil; nor does the key go into
        # the pupil's home as a hard link.
        for plant, path in ((["ln", "-s", pwd.getpwnam(c.b).pw_dir, target], target), (["mkdir", target], target),
                            (["mkfifo", target], target), (["ln", key, stolen], stolen)):
            r = subprocess.run(c.as_user(c.a, *plant), capture_output=True, text=True)
            assert r.returncode != 0 and not os.path.lexists(path), (plant, r.stderr)
        # The key is out of the pupils' reach.
        r = subprocess.run(c.as_user(c.a, "cat", os.path.join(c.store, ".velmor-schluessel")), capture_output=True)
        assert r.returncode != 0
        # The classmate saves as always.
        with c.velmor(c.b) as t:
            to_exercise(t, "Ömer Kaya")
            exercise(t)
            t.key("F3")
            answer(t, "anhängen?")
            answer(t, SAVED)
            leave(t)
        assert stat.S_ISDIR(os.lstat(target).st_mode)
        # Something in a login's place that the trainer did not make (here
        # by root's hand) is refused by the trainer with its reason, and
        # named by the check.
        os.symlink("/tmp", os.path.join(c.store, c.a))
        with c.velmor(c.a) as t:
            t.wait_for("ist kein Verzeichnis oder nicht lesbar")
            t.key("Enter")
        check = c.klasse(check=False)
        assert check.returncode == 1 and f"{c.a} ist kein Verzeichnis eines Schülers" in check.stdout, check.stdout


def test_forged_and_edited_records_are_flagged(build):
    with ClassServer(build) as c:
        with c.velmor(c.a) as t:
            saved_exercise(t, "Lena Groß")
            leave(t)
        home = os.path.join(c.store, c.a)
        results, history = os.path.join(home, "ergebnisse.txt"), os.path.join(home, "velmor-verlauf.tsv")
        with open(results, "rb") as f:
            block = f.read()
        with open(history, encoding="utf-8") as f:
            header, record = f.read().splitlines()
        fields = record.split("\t")
        edited_fields = fields[:12] + ["999"] + fields[13:]
        forged_fields = fields[:1] + ["Ömer Kaya"] + fields[2:19] + [c.a, "0" * 64]
        cases = [
            # what the pupil did, the result file, the history
            ("a typed line edited", block.replace(b"  1 ddd", b"  1 dde"), None),
            ("a block with a made-up signature",
             re.sub(rb"Signatur: [0-9a-f]+", b"Signatur: " + b"1" * 64, block), None),
            ("a history figure edited", None, "\t".join(edited_fields)),
            ("a history record made up", None, "\t".join(forged_fields)),
        ]
        for what, new_block, new_record in cases:
            with open(results, "wb") as f:
                f.write(new_block or block)
            with open(history, "w", encoding="utf-8") as f:
                f.write(header + "\n" + (new_record or record) + "\n")
            r = c.bericht(c.teacher, c.store)
            assert r.returncode == 1, (what, r.stdout, r.stderr)
            assert "die Signatur passt nicht" in r.stderr, (what, r.stderr)
            detail = c.bericht(c.teacher, "--name", c.a, c.store)
            assert "verändert" in detail.stdout, (what, detail.stdout)


def test_the_switches_that_choose_files_are_the_teachers(build):
    with ClassServer(build) as c:
        for switch in ("-c", "-r", "-f/tmp/ergebnis.txt", "-s/tmp/", "-d/tmp/druck", "-tUTF8.VMP"):
            with Terminal(c.as_user(c.a, c.trainer, f"-s{c.vm}/", switch)) as t:
                t.wait_for(f"Die Option {switch[:2]} ist nur für Lehrkräfte freigegeben.")
                assert t.wait_exit() == 10, switch
        # A directory of the pupil's own with a link to the installation's
        # configuration is not the installation's exercise directory.
        home = pwd.getpwnam(c.a).pw_dir
        subprocess.run(c.as_user(c.a, "sh", "-c", f"mkdir -p own && ln -s {c.config} own/velmor.cfg"), check=True)
        with Terminal(c.as_user(c.a, c.trainer, f"-s{home}/own/")) as t:
            t.wait_for("Die Option -s ist nur für Lehrkräfte freigegeben.")
            assert t.wait_exit() == 10
        # A pupil's own velmor.cfg names no store and lifts no lock.
        with open(os.path.join(home, "velmor.cfg"), "w") as f:
            f.write(f"klassenverzeichnis {home}\nlehrergruppe {c.pupils}\nspeichername mein.txt\n")
        with Terminal(c.as_user(c.a, c.trainer, f"-s{c.vm}/", "-c")) as t:
            t.wait_for("Die Option -c ist nur für Lehrkräfte freigegeben.")
        with c.velmor(c.a) as t:
            to_exercise(t, "Lena Groß")
            exercise(t)
            t.key("F3")
            answer(t, os.path.join(c.store, c.a, "ergebnisse.txt"))
            answer(t, SAVED)
            leave(t)
        assert not os.path.exists(os.path.join(home, "mein.txt"))
        assert not os.path.exists(os.path.join(home, c.pupils))
        # The teacher keeps every switch: -c brings the configuration menu.
        with c.velmor(c.teacher, "-c") as t:
            t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
            t.send("Frau Lehrerin")
            t.key("Enter")
            t.wait_for(" Wähle eine Datei! ")
            t.key("Escape")
            t.wait_for("Konfiguration")
            leave(t)


def test_a_pupils_data_is_exported_and_deleted_without_following_what_they_planted(build):
    with ClassServer(build) as c:
        for login in (c.a, c.b):
            with c.velmor(login) as t:
                to_exercise(t, "Lena Groß" if login == c.a else "Ömer Kaya")
                exercise(t)
                t.key("F3")
                answer(t, "anhängen?")
                answer(t, SAVED)
                leave(t)
        # In their own directory a pupil may plant what they like: a link to
        # a file of root's, a FIFO, a directory with a link inside.
        home = os.path.join(c.store, c.a)
        victim = os.path.join(c.top, "root-only")
        with open(victim, "w") as f:
            f.write("bleibt\n")
        for plant in (["ln", "-s", victim, os.path.join(home, "link")], ["mkfifo", os.path.join(home, "fifo")],
                      ["mkdir", os.path.join(home, "sub")], ["ln", "-s", c.top, os.path.join(home, "sub", "up")]):
            subprocess.run(c.as_user(c.a, *plant), check=True)
        target = os.path.join(c.top, "export")
        r = c.klasse_command("export", c.a, target)
        assert r.returncode == 0, r.stdout + r.stderr
        assert sorted(os.listdir(target)) == ["ergebnisse.txt", "velmor-verlauf.tsv"], os.listdir(target)
        assert stat.S_IMODE(os.stat(target).st_mode) == 0o700
        assert "übergangen (keine gewöhnliche Datei): link" in r.stdout, r.stdout
        # A second export into the same place is refused, nothing overwritten.
        assert c.klasse_command("export", c.a, target).returncode == 1
        r = c.klasse_command("loeschen", c.a)
        assert r.returncode == 0 and not os.path.lexists(home), r.stdout + r.stderr
        with open(victim) as f:
            assert f.read() == "bleibt\n"
        assert os.path.isdir(c.top) and os.path.exists(os.path.join(c.store, c.b))
        r = c.klasse_command("loeschen", "--alle")
        assert r.returncode == 0 and "Daten von 1 Schüler gelöscht." in r.stdout, r.stdout
        assert os.listdir(c.store) == [".velmor-schluessel"]
        # The store goes on: the key is the same, the check finds it whole.
        assert "ist in Ordnung" in c.klasse().stdout


def test_each_class_has_its_store_and_its_teachers_read_only_theirs(build):
    with ClassServer(build) as c:
        store, pupil, teacher = c.second_class()
        for login, name in ((c.a, "Lena Groß"), (pupil, "Jan Berg")):
            with c.velmor(login) as t:
                to_exercise(t, name)
                exercise(t)
                t.key("F3")
                answer(t, "anhängen?")
                answer(t, SAVED)
                leave(t)
        assert os.listdir(c.store) != [] and os.path.isdir(os.path.join(c.store, c.a))
        assert os.path.isdir(os.path.join(store, pupil)) and not os.path.exists(os.path.join(c.store, pupil))
        # Each class's teachers read their class and not the other one.
        for who, mine, other, login in ((c.teacher, c.store, store, c.a), (teacher, store, c.store, pupil)):
            r = c.bericht(who, mine)
            assert r.returncode == 0 and login in r.stdout, (who, r.stdout, r.stderr)
            r = c.bericht(who, other)
            assert r.returncode != 0 and login not in r.stdout, (who, r.stdout)


def test_the_browsers_account_alone_names_the_login(build):
    with ClassServer(build) as c:
        with open(c.config, "a") as f:
            f.write(f"webkonto {c.b}\n")
        trainer = [c.trainer, f"-s{c.vm}/"]
        # The web account without a valid login is refused; anyone else's
        # VELMOR_LOGIN is not looked at.
        for env in ((), ("VELMOR_LOGIN=../" + c.a,), ("VELMOR_LOGIN=Gast",), ("VELMOR_LOGIN=" + "g" * 33,)):
            with Terminal(c.as_user(c.b, *trainer, env=env)) as t:
                t.wait_for("Ungültiger Anmeldename in VELMOR_LOGIN.")
                assert t.wait_exit() == 10, env
        with Terminal(c.as_user(c.a, *trainer, env=("VELMOR_LOGIN=gast1",))) as t:
            to_exercise(t, "Lena Groß")
            leave(t)
        assert not os.path.exists(os.path.join(c.store, "gast1"))
        with Terminal(c.as_user(c.b, *trainer, env=("VELMOR_LOGIN=gast1", "VELMOR_NAME=Gast Eins"))) as t:
            to_exercise(t, "Gast Eins")
            exercise(t)
            t.key("F3")
            answer(t, "gast1/ergebnisse.txt")
            answer(t, SAVED)
            leave(t)
        with open(os.path.join(c.store, "gast1", "ergebnisse.txt"), "rb") as f:
            assert b"Konto: gast1\r\nName: Gast Eins\r\n" in f.read()


def test_a_browser_pupil_saves_into_the_class_store_signed(build):
    with ClassServer(build) as c:
        server, pupil = c.a[:-1] + "w", c.a[:-1] + "e"
        c.users.append(server)
        run("useradd", "-m", server)
        # The server runs the store's trainer from the exercise tree, as
        # the package lays it out.
        trainer = os.path.join(c.vm, "velmor")
        shutil.copy(program(build, "velmor_klassentest"), trainer)
        klasse = program(build, "velmor-klasse")
        r = run(klasse, c.store, c.teachers, "--web", server, "--trainer", trainer, "--bericht", c.report)
        assert f"webkonto {server}" in r.stdout, r.stdout
        with open(c.config, "a") as f:
            f.write(f"webkonto {server}\n")
        accounts = os.path.join(c.store, ".webkonten")
        run(klasse, "schueler", c.store, pupil, "Erika Muster", input="Sonne-7b\n")
        run(klasse, "lehrer", c.store, c.teacher, input="Tafel+Kreide\n")
        # A pupil of the terminal keeps their directory to themselves.
        r = run(klasse, "schueler", c.store, c.a, input="Sonne-7b\n", check=False)
        assert r.returncode == 1 and "ist ein Konto dieses Rechners" in r.stderr, r.stderr
        st = os.stat(accounts)
        assert (st.st_uid, stat.S_IMODE(st.st_mode)) == (pwd.getpwnam(server).pw_uid, 0o600)
        assert f"schueler\t{pupil}\tErika Muster" in run(klasse, "liste", c.store).stdout
        # A pupil at the terminal beside the browser's, in the same store.
        with c.velmor(c.a) as t:
            saved_exercise(t, "Lena Groß")
            leave(t)
        port = free_port()
        log = os.path.join(c.top, "server.log")
        with open(log, "wb") as out:
            web = subprocess.Popen(c.as_user(server, program(build, "velmor-web"), "--klasse", c.store, "--listen",
                                             f"127.0.0.1:{port}", "--trainer", trainer, "--bericht", c.report),
                                   stdout=out, stderr=out, start_new_session=True)
        try:
            wait_for_port(port, web, "velmor-web", log)
            with Browser() as b:
                assert b.login(f"http://127.0.0.1:{port}", pupil, "Sonne-7b") == 200
                saved_exercise(b, "Erika Muster")
            teacher = Client(f"http://127.0.0.1:{port}")
            assert teacher.login(c.teacher, "Tafel+Kreide") == 303
            # The server reads its own pupils' directories, not the
            # terminal pupils', which are theirs and their teachers'.
            status, page = teacher.get("/lehrer/bericht")
            assert status == 200 and f"<td>Erika Muster</td><td>{pupil}</td>" in page, page
            assert f"{c.store}/{c.a}: Verzeichnis nicht lesbar" in page, page
        finally:
            os.killpg(web.pid, signal.SIGTERM)
            web.wait(timeout=10)
        home = os.path.join(c.store, pupil)
        assert os.stat(home).st_uid == pwd.getpwnam(server).pw_uid
        with open(os.path.join(home, "ergebnisse.txt"), "rb") as f:
            assert f"Konto: {pupil}\r\nName: Erika Muster\r\n".encode() in f.read()
        detail = c.bericht(c.teacher, "--name", pupil, c.store)
        assert "bestätigt" in detail.stdout and "verändert" not in detail.stdout, (detail.stdout, detail.stderr)
        check = c.klasse()
        assert "ist in Ordnung" in check.stdout and "FEHLER" not in check.stdout, check.stdout
        assert "behoben" not in check.stdout, check.stdout
        # The end of the school year takes the results, not the accounts.
        r = c.klasse_command("loeschen", "--alle")
        assert "Daten von 2 Schülern gelöscht." in r.stdout and not os.path.exists(home), r.stdout
        assert pupil in run(klasse, "liste", c.store).stdout
        run(klasse, "entfernen", c.store, pupil)
        assert pupil not in run(klasse, "liste", c.store).stdout



def test_the_servers_account_and_its_file_are_checked(build):
    with ClassServer(build) as c:
        server = c.a[:-1] + "w"
        c.users.append(server)
        run("useradd", "-m", server)
        accounts = os.path.join(c.store, ".webkonten")
        secret = os.path.join(c.top, "geheim")
        with open(secret, "w") as f:
            f.write("nur root\n")
        os.chmod(secret, 0o600)
        cases = [
            # what is there, the account named, what velmor-klasse says
            ("no such account", None, c.a[:-1] + "x", "für velmor-web gibt es nicht, oder es ist root"),
            ("root", None, "root", "für velmor-web gibt es nicht, oder es ist root"),
            ("a link to root's file", lambda: os.symlink(secret, accounts), server, "keine gewöhnliche Datei"),
            ("a FIFO", lambda: os.mkfifo(accounts), server, "keine gewöhnliche Datei"),
        ]
        for what, plant, account, message in cases:
            if plant:
                plant()
            r = c.klasse("--web", account, check=False)
            assert r.returncode == 1 and message in r.stdout, (what, r.stdout, r.stderr)
            if plant:
                os.remove(accounts)
        st = os.stat(secret)
        assert (st.st_uid, stat.S_IMODE(st.st_mode)) == (0, 0o600)
        r = c.klasse("--web", server)
        assert f"webkonto {server}" in r.stdout, r.stdout


if __name__ == "__main__":
    main(globals())
