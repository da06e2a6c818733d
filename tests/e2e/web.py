"""What the browser tests share: a class directory with accounts, velmor-web
started on a free loopback port (as nobody when the tests run as root, since
the server refuses root) and stopped at the end, and Chromium driven by
browser.js with real key events."""

import contextlib
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

from faults import unprivileged
from harness import HarnessError, distribution, framed, program

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# A laptop's 1366 x 768 screen less the browser's own bars.
VIEWPORT = (1366, 657)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, process, name, log=None):
    """Until the process listens on the loopback port; fails when it ends
    first or takes longer than ten seconds."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and process.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise HarnessError(f"{name} did not start" + (":\n" + open(log).read() if log else ""))


class WebClass:
    """A class directory with the accounts given (login -> (role, password,
    name)), a fresh distribution with the extra lessons (name -> text), and
    velmor-web serving both until the end of the with block."""

    def __init__(self, build, accounts, lessons=None, args=()):
        self.build = build
        self.web = program(build, "velmor-web")
        self.klasse = program(build, "velmor-klasse")
        self.tmp = tempfile.mkdtemp(prefix="velmor-web-")
        os.chmod(self.tmp, 0o755)
        self.dir = os.path.join(self.tmp, "klasse")
        os.mkdir(self.dir)
        self.dist = distribution(build, os.path.join(self.tmp, "dist"))
        for name, text in (lessons or {}).items():
            with open(os.path.join(self.dist, "VM", name), "wb") as f:
                f.write(text.encode("cp437"))
        for login, (role, password, name) in accounts.items():
            self.account(role, login, password, name)
        self.as_server = unprivileged()
        if self.as_server is None:
            raise HarnessError("no way to run the server as an ordinary account")
        if self.as_server:
            subprocess.run(["chown", "-R", "65534:65534", self.dir], check=True)
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}"
        self.log = os.path.join(self.tmp, "server.log")
        self.process = None
        self.start(*args)

    def account(self, role, login, password, name=""):
        subprocess.run([self.klasse, role, self.dir, login] + ([name] if name else []),
                       input=password + "\n", text=True, check=True, capture_output=True)

    def start(self, *args):
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(
                self.as_server + [self.web, "--klasse", self.dir, "--listen", f"127.0.0.1:{self.port}",
                                  "--trainer", os.path.join(self.dist, "VM", "velmor"), *args],
                stdout=log, stderr=log, start_new_session=True)
        wait_for_port(self.port, self.process, "velmor-web", self.log)

    def trainers(self):
        """The process ids of the trainers the server runs now."""
        pids = []
        for pid in os.listdir("/proc"):
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{pid}/comm") as f:
                    comm = f.read().strip()
            except OSError:
                continue
            if comm == "velmor" and int(fields[1]) == self.process.pid:
                pids.append(int(pid))
        return pids

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)


class Browser:
    """Headless Chromium at the laptop's size, through browser.js."""

    def __init__(self, tls=False):
        env = dict(os.environ, NODE_PATH=os.path.join(SOURCE, "web", "node_modules"))
        self.node = subprocess.Popen(["node", os.path.join(os.path.dirname(__file__), "browser.js")],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
        try:
            self.call("launch", width=VIEWPORT[0], height=VIEWPORT[1], tls=tls)
        except BaseException:
            self.close()
            raise

    def call(self, op, **args):
        self.node.stdin.write(json.dumps(dict(op=op, **args)) + "\n")
        self.node.stdin.flush()
        line = self.node.stdout.readline()
        if not line:
            raise HarnessError(f"the browser driver ended during {op}")
        answer = json.loads(line)
        if not answer["ok"]:
            raise HarnessError(f"{op}: {answer['error']}")
        return answer.get("value")

    def login(self, url, login, password):
        """The login form filled in and sent; the answer's status."""
        self.call("goto", url=url + "/")
        self.call("fill", selector="input[name=login]", text=login)
        self.call("fill", selector="input[name=passwort]", text=password)
        return self.call("submit", selector="button[type=submit]")

    def type(self, text):
        self.call("type", text=text)

    # The terminal's name for it, so that one walk through the trainer
    # serves a terminal and a browser alike.
    send = type

    def dead(self, mark, then, result):
        """A dead key (^ or ´), then the key it goes on, giving result."""
        self.call("dead", mark=mark, then=then, result=result)
        # xterm.js takes a composed character from its text field a moment
        # after the composition ends; a hand is never faster than that.
        time.sleep(0.05)

    def key(self, *names):
        # The trainer takes Escape and a key soon after it for Alt and
        # that key; a hand is never that fast.
        for n in names:
            self.call("keys", names=[n])
            if n == "Escape":
                time.sleep(0.05)

    def screen(self):
        lines = self.call("screen")
        return "\n".join(lines) if lines else ""

    def wait_for(self, what, timeout=10.0, gone=False):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if (what in screen) != gone:
                return screen
            if time.monotonic() > deadline:
                raise HarnessError(f"waited {timeout}s for {'absence of ' if gone else ''}{what!r}; "
                                   "screen:\n" + framed(screen))
            time.sleep(0.05)

    def evaluate(self, expression):
        return self.call("evaluate", expression=expression)

    def close(self):
        if self.node.poll() is None:
            self.node.stdin.close()
            try:
                self.node.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.node.kill()
                self.node.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


@contextlib.contextmanager
def nginx(port):
    """nginx with the guide's configuration in front of the server at port,
    with a certificate made for the test; yields its https address."""
    tmp = tempfile.mkdtemp(prefix="velmor-nginx-")
    process = None
    try:
        own = free_port()
        cert, key = os.path.join(tmp, "cert.pem"), os.path.join(tmp, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                       check=True, capture_output=True)
        with open(os.path.join(SOURCE, "packaging", "nginx-velmor-web.conf")) as f:
            site = f.read()
        for old, new in (("listen 443 ssl;", f"listen 127.0.0.1:{own} ssl;"),
                         ("velmor.schule.example", "127.0.0.1"), ("/etc/ssl/certs/velmor-web.pem", cert),
                         ("/etc/ssl/private/velmor-web.key", key), ("127.0.0.1:8080", f"127.0.0.1:{port}")):
            assert old in site, old
            site = site.replace(old, new)
        temp = "".join(f"{kind}_temp_path {tmp}/{kind};\n"
                       for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        conf = os.path.join(tmp, "nginx.conf")
        with open(conf, "w") as f:
            f.write(f"daemon off;\nmaster_process off;\npid {tmp}/nginx.pid;\n"
                    f"error_log {tmp}/error.log;\nevents {{}}\n"
                    f"http {{\naccess_log off;\n{temp}{site}\n}}\n")
        process = subprocess.Popen(["nginx", "-p", tmp, "-e", f"{tmp}/error.log", "-c", conf],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for_port(own, process, "nginx")
        yield f"https://127.0.0.1:{own}"
    finally:
        if process and process.poll() is None:
            process.terminate()
            process.wait(timeout=10)
        shutil.rmtree(tmp, ignore_errors=True)


def request(url, data=None, headers=None):
    """Status and body of a plain HTTP request, redirects not followed."""
    class Stay(urllib.request.HTTPRedirectHandler):
        def redirect_request(self, *args):
            return None
    req = urllib.request.Request(url, data=data.encode() if data else None, headers=headers or {})
    try:
        with urllib.request.build_opener(Stay).open(req, timeout=10) as r:
            return r.status, r.read().decode("utf-8", "replace"), r.headers
    except urllib.error.HTTPError as e:
        return e.code, e.read().decode("utf-8", "replace"), e.headers


class Client:
    """A browser without a screen: keeps the cookies, fills in the forms."""

    def __init__(self, url):
        self.url = url
        self.cookies = {}

    def get(self, path, data=None):
        header = "; ".join(f"{k}={v}" for k, v in self.cookies.items())
        status, body, headers = request(self.url + path, data, {"Cookie": header} if header else {})
        for cookie in headers.get_all("Set-Cookie") or []:
            name, value = cookie.split(";")[0].split("=", 1)
            self.cookies[name] = value
        return status, body

    def token(self, body):
        return re.search(r'name="token" value="([0-9a-f]+)"', body).group(1)

    def login(self, login, password):
        _, body = self.get("/")
        return self.get("/anmelden", urllib.parse.urlencode(
            {"token": self.token(body), "login": login, "passwort": password}))[0]
