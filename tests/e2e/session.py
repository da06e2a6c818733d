"""What the end-to-end tests share beyond the harness: temporary folders
that go when a test ends, failed or not; velmor started in a folder with
the learner named and a lesson loaded; answering a box; leaving."""

import os
import shutil
import tempfile

from harness import Terminal, program


class Folder:
    """A temporary directory holding files (name -> bytes, or text written
    as UTF-8), removed with everything in it at the end of the with block,
    whatever permissions the test left on its directories."""

    def __init__(self, files=None, prefix="velmor-"):
        self.path = tempfile.mkdtemp(prefix=prefix)
        for name, data in (files or {}).items():
            self.write(name, data)

    def write(self, name, data):
        """Creates the file name with data; returns its path."""
        if isinstance(data, str):
            data = data.encode("utf-8")
        with open(self.file(name), "wb") as f:
            f.write(data)
        return self.file(name)

    def file(self, *parts):
        return os.path.join(self.path, *parts)

    def __fspath__(self):
        return self.path

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for root, dirs, _files in os.walk(self.path):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        shutil.rmtree(self.path, ignore_errors=True)


def enter(t, name="Erika Muster 7b", choose=("Down", "Enter"), listed=None,
          loaded="(Menü mit ESC)", timeout=5.0):
    """From the start: the learner's name, the lesson chosen by the keys
    choose once the file requester lists listed, and the screen showing
    loaded; timeout for each step. Returns the screen."""
    t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:", timeout=timeout)
    t.send(name)
    t.key("Enter")
    t.wait_for(" Wähle eine Datei! ", timeout=timeout)
    if listed:
        t.wait_for(listed, timeout=timeout)
    t.key(*choose)
    t.wait_for(" Wähle eine Datei! ", gone=True, timeout=timeout)
    return t.wait_for(loaded, timeout=timeout)


def start(build, folder, *args, env=None, **steps):
    """velmor with args in folder, taken by enter(**steps) to the loaded
    lesson; t.dir is the folder. The terminal closes if a step fails."""
    t = Terminal([program(build, "velmor"), *args], cwd=os.fspath(folder), env=env)
    t.dir = os.fspath(folder)
    try:
        enter(t, **steps)
    except BaseException:
        t.close()
        raise
    return t


def answer(t, text, *keys, gone=True, timeout=5.0):
    """Waits for text, presses keys (Enter when none are given) and, with
    gone, waits until the text has left the screen."""
    t.wait_for(text, timeout=timeout)
    t.key(*(keys or ("Enter",)))
    if gone:
        t.wait_for(text, gone=True, timeout=timeout)


def leave(t):
    """F8 and Enter on the question; velmor ends with 0."""
    t.key("F8")
    answer(t, " Programm-Ende ")
    assert t.wait_exit() == 0
