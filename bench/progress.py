"""The cost of the key hint: terminal bytes and changed cells per typed key
in the copy exercise with the coloured keyboard picture, without and with
the hint. Prints a Markdown table."""

import argparse
import os
import statistics
import tempfile

import drivers
from drivers import LINE, Velmor


def cells(screen):
    """Every cell of a pyte screen as (character, colours)."""
    return {(x, y): (c.data, c.fg, c.bg)
            for y, row in screen.buffer.items() for x, c in row.items()}


def per_key(binary, hint):
    with tempfile.TemporaryDirectory(prefix="velmor-hint-") as d:
        drv = Velmor(binary, d)
        with open(os.path.join(d, "velmor.cfg"), "wb") as f:
            f.write(b"tastatur alles\r\nabschreiben an\r\n" + (b"tastenhilfe an\r\n" if hint else b""))
        s = drv.start()
        try:
            s.wait_for(drv.first_screen, what="name box")
            drv.to_main(s)
            drv.start_exercise(s)
            sizes, changed = [], []
            for ch in LINE:
                before = cells(s.screen)
                _, n = s.send(ch)
                after = cells(s.screen)
                sizes.append(n)
                changed.append(sum(1 for k in set(before) | set(after) if before.get(k) != after.get(k)))
            return statistics.mean(sizes), statistics.mean(changed)
        finally:
            s.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velmor", required=True)
    ap.add_argument("--cores", default="2,3", help="the cores the program runs on (taskset)")
    args = ap.parse_args()
    drivers.PIN[:] = ["taskset", "-c", args.cores]
    plain_bytes, plain_cells = per_key(args.velmor, False)
    hint_bytes, hint_cells = per_key(args.velmor, True)
    per_cell = plain_bytes / plain_cells
    print("| per typed key (%d keys of the drill line) | without hint | with hint | difference |" % len(LINE))
    print("| --- | --- | --- | --- |")
    print("| terminal bytes | %.1f | %.1f | %+.1f |" % (plain_bytes, hint_bytes, hint_bytes - plain_bytes))
    print("| changed cells | %.2f | %.2f | %+.2f |" % (plain_cells, hint_cells, hint_cells - plain_cells))
    print("| bytes per changed cell | %.1f | %.1f | |" % (per_cell, hint_bytes / hint_cells))
    print()
    print("Budget: two changed cells, %.1f bytes at the plain exercise's %.1f bytes a cell; "
          "the hint costs %.1f (%s)." % (2 * per_cell, per_cell, hint_bytes - plain_bytes,
                                          "within" if hint_bytes - plain_bytes <= 2 * per_cell else "over"))


if __name__ == "__main__":
    main()
