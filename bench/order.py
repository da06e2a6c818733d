"""Writes daten/velmor.order: the functions of the trainer that run from its
start through a typed exercise, one mangled name a line, for the linker to
place side by side. The kernel maps a program's pages in blocks of 64 KiB
as they are first touched; code that runs at every start, spread over the
whole program, would make nearly all of it resident.

Run after changes to what starts up or types, from the tree's top:
    /usr/bin/python3 bench/order.py build/release/daten/velmor
A name the program no longer has is passed over by the linker."""

import os
import re
import sys
import tempfile

import drivers

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "daten", "velmor.order")


def session(binary, work, out):
    """The benchmark's path through the trainer under callgrind."""
    drv = drivers.Velmor(binary, work)
    s = drv.start(["valgrind", "-q", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out])
    try:
        s.wait_for(drv.first_screen, timeout=60, quiet=1.0, what="first screen")
        drv.to_main(s)
        drv.escape_round(s)
        drv.start_exercise(s)
        s.resize(81)
        s.settle(1.0)
        s.resize(80)
        s.settle(1.0)
        for _ in range(3):
            for ch in drivers.LINE:
                s.send(ch, quiet=0.3)
            drv.end_line(s)
        drv.leave_exercise(s)
        s.settle(1.0)
    finally:
        s.close()


def functions(out, binary):
    """Mangled names of the functions of binary that callgrind saw run."""
    objects, names, current, seen = {}, {}, None, set()
    with open(out, errors="replace") as f:
        for line in f:
            m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if m:
                if m.group(3):
                    objects[m.group(2)] = m.group(3)
                if m.group(1) == "ob":
                    current = objects[m.group(2)]
                continue
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if m:
                if m.group(3):
                    names[m.group(2)] = m.group(3)
                if m.group(1) == "fn" and current == binary:
                    seen.add(names[m.group(2)].split("'")[0])
    # Clones and parts keep their own names (.cold, .isra, .part): the
    # linker is given the symbols as the program has them.
    return sorted(n for n in seen if re.fullmatch(r"[A-Za-z_][\w.$]*", n))


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="order-") as work:
        out = os.path.join(work, "cg.out")
        session(binary, work, out)
        names = functions(out, binary)
    with open(OUT, "w") as f:
        f.write("".join(n + "\n" for n in names))
    print("%d functions in %s" % (len(names), os.path.relpath(OUT)), file=sys.stderr)


if __name__ == "__main__":
    main()
