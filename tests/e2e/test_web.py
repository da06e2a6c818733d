"""velmor-web in headless Chromium: a pupil logs in, types an exercise with
umlauts, AltGr characters, a dead key and an error, saves it and leaves;
the teacher sees it in the report. The guards: wrong passwords and the
lockout, forms without their token, paths outside the served files, a
WebSocket message that is no key, a closed tab, a broken connection."""

import os
import socket
import threading
import time
import urllib.parse

from harness import HarnessError, main
from web import VIEWPORT, Browser, Client, WebClass, nginx, request

LESSON = "Jörg übt Öl @ {é}.\r\n"
TYPED = "Jörg übt Öl @ {"
PUPIL = {"erika": ("schueler", "Sonne-7b", "Erika Muster")}
TEACHER = {"frau.lehmann": ("lehrer", "Tafel+Kreide", "")}
SAVED = "Übung ist abgespeichert."


def wait(condition, timeout=10.0, what="condition"):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise HarnessError(f"waited {timeout}s for {what}")
        time.sleep(0.05)


def to_lesson(b, name="Jörg Müßig 7b"):
    """From the trainer's start: the name typed, the lesson chosen."""
    b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
    b.type(name)
    b.key("Enter")
    b.wait_for(" Wähle eine Datei! ")
    b.type("a")
    b.key("Enter")
    b.wait_for("(Menü mit ESC)")


def test_a_pupil_types_saves_and_the_teacher_sees_it(build):
    with WebClass(build, {**PUPIL, **TEACHER}, {"ALPHA.VMT": LESSON}) as c, Browser() as b:
        assert b.login(c.url, "erika", "Sonne-7b") == 200
        assert b.call("url").endswith("/trainer")
        to_lesson(b)
        # F5 starts the exercise and leaves the page where it is.
        b.evaluate("window.stayed = true")
        b.key("F5")
        b.wait_for("Anschläge")
        b.type(TYPED)
        b.dead("´", "e", "é")
        # The error: a comma for the closing brace.
        b.type(",.")
        b.wait_for("Jörg übt Öl @ {é,.")
        assert b.evaluate("window.stayed") is True
        b.key("Escape")
        b.wait_for(" Auswertung ")
        b.key("Enter")
        b.wait_for("(Menü mit ESC)")
        b.key("F3")
        b.wait_for("save_vmt.txt")
        b.key("Enter")
        b.wait_for(SAVED)
        b.key("Enter")
        b.key("F8")
        b.wait_for(" Programm-Ende ")
        b.key("Enter")
        wait(lambda: "Das Programm ist beendet" in b.evaluate("document.getElementById('zustand').textContent"),
             what="the page to say the trainer ended")
        wait(lambda: not c.trainers(), what="the trainer to end")
        with open(os.path.join(c.dir, "erika", "save_vmt.txt"), encoding="cp437") as f:
            assert "Jörg Müßig 7b" in f.read()

        assert b.call("submit", selector="#abmelden button") == 200
        assert b.call("url") == c.url + "/"
        assert b.login(c.url, "frau.lehmann", "Tafel+Kreide") == 200
        assert b.call("url").endswith("/lehrer")
        report = b.call("request", url=c.url + "/lehrer/bericht", method="GET")
        assert report["status"] == 200 and "Jörg Müßig 7b" in report["body"], report
        csv = b.call("request", url=c.url + "/lehrer/bericht.csv", method="GET")
        assert csv["status"] == 200 and "Jörg Müßig 7b" in csv["body"], csv


def test_the_teacher_sees_who_types_and_resets_a_password(build):
    with WebClass(build, {**PUPIL, **TEACHER, "ben": ("schueler", "Mond-7b", "")}) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        teacher = Client(c.url)
        assert teacher.login("frau.lehmann", "Tafel+Kreide") == 303
        status, page = teacher.get("/lehrer")
        assert status == 200
        typing = page.split("Gerade am Üben")[1].split("</section>")[0]
        assert "Erika Muster (erika)" in typing and "(ben)" not in typing and "ben," not in typing, typing
        token = teacher.token(page)
        cases = [("forged token", "0" * 64, "erika", "Neu-1", 403, "gehört nicht zu dieser Anmeldung"),
                 ("a teacher", token, "frau.lehmann", "Neu-1", 200, "Kein solches Konto"),
                 ("empty", token, "ben", "", 200, "Das Passwort ist leer."),
                 ("a pupil", token, "ben", "Stern-8c", 200, "Das Passwort von ben ist neu gesetzt.")]
        for name, form_token, login, password, status, message in cases:
            got, body = teacher.get("/lehrer/passwort", urllib.parse.urlencode(
                {"token": form_token, "login": login, "passwort": password}))
            assert (got, message in body) == (status, True), (name, got, body)
        assert Client(c.url).login("ben", "Mond-7b") == 403
        assert Client(c.url).login("ben", "Stern-8c") == 303
        assert Client(c.url).login("frau.lehmann", "Tafel+Kreide") == 303
        # A pupil reaches none of the teacher's pages.
        pupil = Client(c.url)
        pupil.login("ben", "Stern-8c")
        for path in ("/lehrer", "/lehrer/bericht", "/lehrer/bericht.csv"):
            assert pupil.get(path)[0] == 403, path


def test_one_session_per_login_and_the_servers_limit(build):
    with WebClass(build, {**PUPIL, "ben": ("schueler", "Mond-7b", "")}, args=("--sitzungen", "1")) as c, \
            Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        [first] = c.trainers()
        # The same login elsewhere ends the first session and its trainer.
        assert Client(c.url).login("erika", "Sonne-7b") == 303
        wait(lambda: first not in c.trainers(), timeout=5, what="the first trainer to end")
        wait(lambda: "Diese Anmeldung ist beendet" in b.evaluate(
            "document.getElementById('zustand').textContent"), what="the page to say so")
        # Its place is taken: the server holds one session.
        assert Client(c.url).login("ben", "Mond-7b") == 503


def test_the_terminal_fits_a_laptop_and_reads_aloud(build):
    with WebClass(build, PUPIL) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        box = b.evaluate("(() => { const r = document.querySelector('.xterm-screen').getBoundingClientRect();"
                         " return [r.right, r.bottom]; })()")
        assert box[0] <= VIEWPORT[0] and box[1] <= VIEWPORT[1], box
        assert b.evaluate("[window.velmorTerminal.cols, window.velmorTerminal.rows]") == [80, 25]
        # Screen-reader mode keeps the text in the page for assistive tools.
        wait(lambda: "Bitte geben Sie" in b.evaluate(
            "document.querySelector('.xterm-accessibility-tree').textContent"), what="the accessible text")
        fonts = b.evaluate("document.fonts.check('16px \"Velmor Mono\"')")
        assert fonts is True


def test_function_keys_stay_with_the_trainer(build):
    # Each key's default action (help, search, reload, caret browsing,
    # menu) is cancelled while the terminal has the focus.
    with WebClass(build, PUPIL) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        b.evaluate("window.cancelled = []; window.addEventListener('keydown',"
                   " e => window.cancelled.push([e.key, e.defaultPrevented]))")
        for key in ("F1", "F3", "F5", "F7", "F10"):
            b.key(key)
        cancelled = b.evaluate("window.cancelled")
        assert [k for k, _ in cancelled] == ["F1", "F3", "F5", "F7", "F10"], cancelled
        assert all(prevented for _, prevented in cancelled), cancelled
        assert b.call("url").endswith("/trainer")


def test_editing_keys_act_as_in_a_terminal(build):
    # The same keys in tmux leave the same line: Home, End, the arrows,
    # Backspace, Del and Ins reach the trainer's input field.
    with WebClass(build, PUPIL) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        b.type("Maier")
        b.key("Home")
        b.type("X")
        b.key("End")
        b.type("Y")
        b.key("Left", "Left", "Backspace", "Del", "Ins")
        b.type("Z")
        b.wait_for("║ XMaiZY ")


def test_altgr_and_dead_keys_as_linux_and_windows_send_them(build):
    # Linux reports AltGr as a key of its own and makes a dead key a
    # composition; Windows reports Ctrl+Alt and the composed character.
    # Both reach the trainer. The euro sign has no code page 437 code and is
    # dropped, as in a terminal.
    for windows in (False, True):
        with WebClass(build, PUPIL) as c, Browser() as b:
            if windows:
                b.call("windows")
            b.login(c.url, "erika", "Sonne-7b")
            b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
            b.type("@{[]}\\~|€µ")
            b.dead("^", " ", "^")
            b.dead("´", "e", "é")
            b.dead("^", "a", "â")
            b.type("x")
            b.wait_for("║ @{[]}\\~|µ^éâx ")


def test_the_help_viewer_is_no_way_out(build):
    with WebClass(build, PUPIL, {"ALPHA.VMT": LESSON}) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        to_lesson(b)
        b.key("F1")
        b.wait_for("Velmor - Hilfe zum Tastschreibtrainer")
        # The pager's shell and editor commands are switched off.
        for command in ("!", "v", "|"):
            b.type(command)
            b.wait_for("Command not available")
            b.key("Enter")
            b.wait_for("Command not available", gone=True)
        assert "uid=" not in b.screen()
        b.type("q")
        b.wait_for("(Menü mit ESC)")


def test_wrong_passwords_then_the_lockout(build):
    with WebClass(build, PUPIL) as c, Browser() as b:
        for _ in range(5):
            assert b.login(c.url, "erika", "falsch") == 403
            assert "Login oder Passwort ist falsch." in b.evaluate("document.body.textContent")
        # Locked now, even with the right password.
        assert b.login(c.url, "erika", "Sonne-7b") == 429
        assert "Zu viele Fehlversuche" in b.evaluate("document.body.textContent")
        assert not c.trainers()


def test_forms_need_their_token(build):
    with WebClass(build, PUPIL) as c:
        status, body, headers = request(c.url + "/")
        token = headers["Set-Cookie"].split(";")[0].split("=", 1)[1]
        form = "login=erika&passwort=Sonne-7b"
        cases = [("no token", form, {}),
                 ("no cookie", form + "&token=" + token, {}),
                 ("forged token", form + "&token=" + "0" * 64, {"Cookie": "velmor_formular=" + token}),
                 ("token of another form", form + "&token=" + token, {"Cookie": "velmor_formular=" + "1" * 64})]
        for name, data, headers in cases:
            status, body, _ = request(c.url + "/anmelden", data, headers)
            assert status == 403 and "Formular war abgelaufen" in body, name
        status, _, headers = request(c.url + "/anmelden", form + "&token=" + token,
                                     {"Cookie": "velmor_formular=" + token})
        assert status == 303, status
        session = headers["Set-Cookie"].split(";")[0]
        assert "HttpOnly" in headers["Set-Cookie"] and "SameSite=Strict" in headers["Set-Cookie"]
        # Logging out takes the session's token too.
        status, _, _ = request(c.url + "/abmelden", "token=" + token, {"Cookie": session})
        assert status == 403
        status, _, _ = request(c.url + "/trainer", headers={"Cookie": session})
        assert status == 200


def test_nothing_outside_the_served_files(build):
    with WebClass(build, PUPIL) as c:
        for path in ["/static/../.webkonten", "/static/%2e%2e/.webkonten", "/.webkonten", "/../../etc/passwd",
                     "/static/", "/static/velmor.js/", "/erika/", "/static//etc/passwd"]:
            status, body, _ = request(c.url + path)
            assert status in (303, 404), (path, status)
            assert "argon2id" not in body and "root:" not in body, path
        status, _, headers = request(c.url + "/static/velmor.js")
        assert status == 200
        policy = headers["Content-Security-Policy"]
        assert "script-src 'self'" in policy and "unsafe-inline" not in policy.split("script-src")[1].split(";")[0]


def test_a_websocket_message_that_is_no_key(build):
    # A page's script stands for a crafted client: a binary message, a
    # text too long for a key press, a zero byte. Each closes the
    # connection, and the trainer behind it ends.
    cases = {"binary": "new Uint8Array([27, 91, 65])", "too long": "'x'.repeat(200)", "zero byte": "'a\\u0000b'"}
    with WebClass(build, PUPIL) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        for name, message in cases.items():
            b.call("goto", url=c.url + "/trainer")
            b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
            wait(lambda: len(c.trainers()) == 1, what="one trainer")
            closed = b.evaluate("""new Promise(done => {
                const ws = new WebSocket('ws://' + location.host + '/ws');
                ws.binaryType = 'arraybuffer';
                ws.onopen = () => ws.send(%s);
                ws.onclose = e => done(e.code);
            })""" % message)
            assert closed in (1008, 1009), (name, closed)
            wait(lambda: not c.trainers(), timeout=5, what=f"the trainer to end after {name}")


def test_a_closed_tab_ends_its_trainer(build):
    with WebClass(build, PUPIL, {"ALPHA.VMT": LESSON}) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        to_lesson(b)
        b.key("F5")
        b.wait_for("Anschläge")
        b.type("Jörg")
        assert len(c.trainers()) == 1
        # Leaving the page during the exercise asks first.
        b.call("dialogs")
        b.call("goto", url=c.url + "/trainer")
        assert b.call("dialogs") == ["beforeunload"]
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        wait(lambda: len(c.trainers()) == 1, what="the new trainer alone")
        b.call("closePage")
        start = time.monotonic()
        wait(lambda: not c.trainers(), timeout=5, what="the trainer to end")
        assert time.monotonic() - start < 5


def test_a_stopped_server_leaves_no_trainer(build):
    with WebClass(build, PUPIL) as c, Browser() as b:
        b.login(c.url, "erika", "Sonne-7b")
        b.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        [pid] = c.trainers()
        c.stop()
        assert c.process.returncode == 0, c.process.returncode
        wait(lambda: not os.path.exists(f"/proc/{pid}") or "Z" in open(f"/proc/{pid}/stat").read().split()[2],
             timeout=5, what="the trainer to end")


def test_a_symlinked_pupils_folder_is_refused(build):
    # A link planted where the pupil's folder belongs does not take the
    # trainer and its results elsewhere.
    with WebClass(build, PUPIL) as c, Browser() as b:
        elsewhere = os.path.join(c.tmp, "elsewhere")
        os.mkdir(elsewhere)
        os.symlink(elsewhere, os.path.join(c.dir, "erika"))
        b.login(c.url, "erika", "Sonne-7b")
        wait(lambda: "Ihr Ordner in der Klasse ist kein Ordner des Servers." in b.evaluate(
            "document.getElementById('zustand').textContent"), what="the page to say why there is no trainer")
        assert not c.trainers()
        assert os.listdir(elsewhere) == []


class Proxy:
    """A TCP relay between the browser and the server that can fall silent,
    as a closed laptop lid or a lost WLAN leaves a connection: the server
    hears nothing more, the browser sees its connection end."""

    def __init__(self, port):
        self.target = port
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen()
        self.port = self.listener.getsockname()[1]
        self.clients = []
        self.cut = False
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            if self.cut:
                client.close()
                continue
            server = socket.create_connection(("127.0.0.1", self.target))
            self.clients.append(client)
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self._pipe, args=(a, b), daemon=True).start()

    def _pipe(self, a, b):
        try:
            while data := a.recv(65536):
                if not self.cut:
                    b.sendall(data)
        except OSError:
            pass

    def fall_silent(self):
        """Nothing reaches the server any more; new connections are refused
        until heal()."""
        self.cut = True
        for s in self.clients:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        self.clients = []

    def heal(self):
        self.cut = False

    def close(self):
        self.fall_silent()
        self.listener.close()


def test_a_broken_connection_gets_its_trainer_back(build):
    with WebClass(build, PUPIL, {"ALPHA.VMT": LESSON}) as c, Browser() as b:
        proxy = Proxy(c.port)
        try:
            url = f"http://127.0.0.1:{proxy.port}"
            b.login(url, "erika", "Sonne-7b")
            to_lesson(b)
            b.key("F5")
            b.wait_for("Anschläge")
            b.type("Jörg")
            b.wait_for("\n    Jörg ")
            time.sleep(0.3)
            status = b.screen().split("\n")[0]
            [pid] = c.trainers()
            proxy.fall_silent()
            wait(lambda: "unterbrochen" in b.evaluate("document.getElementById('zustand').textContent"),
                 what="the page to notice the break")
            # Long enough for the server to give the connection up.
            time.sleep(22)
            assert c.trainers() == [pid]
            b.evaluate("window.velmorTerminal.reset()")
            proxy.heal()
            # Back where it was: the same trainer draws the exercise again.
            screen = b.wait_for("Jörg übt Öl")
            assert screen.split("\n")[0] == status, screen
            assert c.trainers() == [pid]
            b.type(" ü")
            b.wait_for("\n    Jörg ü")
        finally:
            proxy.close()


def test_behind_the_guides_tls_proxy(build):
    with WebClass(build, PUPIL, {"ALPHA.VMT": LESSON}, args=("--proxy",)) as c, nginx(c.port) as url, \
            Browser(tls=True) as b:
        assert b.login(url, "erika", "Sonne-7b") == 200
        [cookie] = [k for k in b.call("cookies") if k["name"] == "velmor_sitzung"]
        assert (cookie["secure"], cookie["httpOnly"], cookie["sameSite"]) == (True, True, "Strict"), cookie
        # The WebSocket goes through the proxy too.
        to_lesson(b)
        b.key("F5")
        b.wait_for("Anschläge")
        b.type("Jörg")
        b.wait_for("\n    Jörg")


if __name__ == "__main__":
    main(globals())
