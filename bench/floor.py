"""The fewest bytes an update can take on xterm-256color: every changed
cell written, the cursor moved by the shortest move the terminal has
(absolute, relative, carriage return, backspace, and its cursor save and
restore: saved where the update starts, restoring also the attributes
then, or where the cursor passes its final place), only the attributes
that changed sent, as one combined sequence, and the colour state kept
between updates."""

COLOURS = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


def colour_param(name, base):
    """The ANSI parameter of a pyte colour name (base 30 or 40)."""
    if name == "default":
        return None
    bright = name.startswith("bright") or name.endswith("+")
    plain = (name[6:] if name.startswith("bright") else name).rstrip("+")
    if plain in COLOURS:
        return str(base + 60 * bright + COLOURS.index(plain))
    return "%d;5;1" % (base + 8)  # 256 colours: the shortest form counts


def pen(ch):
    """pyte shows a bright foreground (90-97) as bold in the plain colour;
    it is counted as the bright colour, one parameter."""
    fg = ch.fg + "+" if ch.bold and ch.fg in COLOURS else ch.fg
    return (fg, ch.bg, ch.bold and ch.fg not in COLOURS, getattr(ch, "blink", False), ch.reverse)


def sgr_bytes(old, new):
    """Bytes of the one sequence that changes the attributes old to new."""
    if old == new:
        return 0
    ofg, obg, obold, oblink, orev = old
    fg, bg, bold, blink, rev = new
    reset = (obold and not bold) or (oblink and not blink) or (orev and not rev) or \
        (fg == "default" and ofg != "default") or (bg == "default" and obg != "default")
    if reset:
        ofg = obg = "default"
        obold = oblink = orev = False
    params = ["0"] if reset else []
    params += [p for on, was, p in ((bold, obold, "1"), (blink, oblink, "5"), (rev, orev, "7")) if on and not was]
    if fg != ofg:
        params.append(colour_param(fg, 30))
    if bg != obg:
        params.append(colour_param(bg, 40))
    return 3 + len(";".join(p for p in params if p))


def csi(n, final):
    """Bytes of a cursor sequence with count n; a count of 1 is left out."""
    return 3 if n == 1 else len("\x1b[%d%s" % (n, final))


def column_bytes(fx, tx):
    """Bytes of the shortest move along a row from column fx to tx."""
    if fx == tx:
        return 0
    best = len("\x1b[%dG" % (tx + 1)) if tx else 3
    if tx > fx:
        best = min(best, csi(tx - fx, "C"))
    else:
        best = min(best, fx - tx, csi(fx - tx, "D"))
    return min(best, 1 + (csi(tx, "C") if tx else 0))  # carriage return first


def move_bytes(frm, to):
    if frm == to:
        return 0
    (fy, fx), (ty, tx) = frm, to
    best = len("\x1b[%d;%dH" % (ty + 1, tx + 1))
    vertical = 0 if fy == ty else min(csi(abs(ty - fy), "B" if ty > fy else "A"), len("\x1b[%dd" % (ty + 1)))
    return min(best, vertical + column_bytes(fx, tx))


def blank_key(ch):
    """What a blank shows: its background only."""
    return (ch.bg, ch.reverse) if ch.data == " " else None


def through(row, pos, x, state):
    """Bytes of writing the unchanged cells from pos to column x again,
    when they show in the attributes in force; None when they do not."""
    cells = row[pos[1]:x]
    if len(cells) > 8:
        return None
    p = state["pen"]
    for ch in cells:
        if not (pen(ch) == p or (ch.data == " " and (ch.bg, ch.reverse) == (p[1], p[4]))):
            return None
    return sum(len(ch.data.encode()) for ch in cells)


def changed_cells(before, after):
    """The cells (y, x) that an update has to write, in screen order."""
    out = []
    for y, (old_row, new_row) in enumerate(zip(before, after)):
        for x, (old, new) in enumerate(zip(old_row, new_row)):
            if (old.data, pen(old)) == (new.data, pen(new)):
                continue
            if blank_key(old) is not None and blank_key(old) == blank_key(new):
                continue
            out.append((y, x))
    return out


def write_cells(after, cells, cursor_from, cursor_to, state):
    """Bytes of writing cells in the order given, then placing the cursor;
    state is updated."""
    total, pos = 0, cursor_from
    passed = pos == cursor_to
    start_pen, saved = state["pen"], False
    for y, x in cells:
        new_row, new = after[y], after[y][x]
        move = move_bytes(pos, (y, x))
        if pos[0] == y and pos[1] < x:
            again = through(new_row, pos, x, state)
            if again is not None:
                move = min(move, again)
        want = pen(new)
        if new.data == " " and state["pen"][1] == want[1] and state["pen"][4] == want[4]:
            want = state["pen"]
        here = move + sgr_bytes(state["pen"], want)
        # Or back to the start by the restore (two bytes, the save at the
        # start two more once), which brings back the start's attributes.
        want_back = pen(new)
        if new.data == " " and start_pen[1] == want_back[1] and start_pen[4] == want_back[4]:
            want_back = start_pen
        back = 2 + (0 if saved else 2) + move_bytes(cursor_from, (y, x)) + sgr_bytes(start_pen, want_back)
        if back < here:
            total += back
            saved, want = True, want_back
        else:
            total += here
        state["pen"] = want
        total += len(new.data.encode())
        pos = (y, x + 1)
        passed = passed or pos == cursor_to
    # Where the cursor passed its final place, saving it there and
    # restoring it at the end takes two bytes each.
    back = move_bytes(pos, cursor_to)
    if total and passed:
        back = min(back, 4)
    # Or restored to the start and moved on from there.
    on = move_bytes(cursor_from, cursor_to)
    if cursor_from[0] == cursor_to[0] and cursor_from[1] < cursor_to[1]:
        again = through(after[cursor_from[0]], cursor_from, cursor_to[1], {"pen": start_pen})
        if again is not None:
            on = min(on, again)
    if total:
        back = min(back, 2 + (0 if saved else 2) + on)
    return total + back


def update(before, after, cursor_from, cursor_to, state):
    """Bytes from screen before to screen after (rows of pyte Chars);
    state holds the attributes in force and is updated. The cells go in
    screen order, or those from the cursor on along its row first (where
    the cursor can be saved on the way), whichever is shorter."""
    cells = changed_cells(before, after)
    here = [c for c in cells if c[0] == cursor_from[0] and c[1] >= cursor_from[1]]
    orders = [cells, here + [c for c in cells if c not in here]]
    best, best_state = None, None
    for order in orders:
        trial = dict(state)
        n = write_cells(after, order, cursor_from, cursor_to, trial)
        if best is None or n < best:
            best, best_state = n, trial
    state.update(best_state)
    return best


class _Blank:
    def __init__(self, bg):
        self.data, self.fg, self.bg, self.bold, self.blink, self.reverse = " ", "default", bg, False, False, False


def repaint(after, cursor_to):
    """Bytes of a full repaint: a clear in the background most blank cells
    have (the terminal erases in the current background), then every cell
    that differs from it. pyte erases without the background, so the cells
    it shows in the default background are the cleared ones."""
    counts = {}
    for row in after:
        for ch in row:
            if ch.data == " " and not ch.reverse and ch.bg != "default":
                counts[ch.bg] = counts.get(ch.bg, 0) + 1
    bg = max(counts, key=counts.get) if counts else "default"
    after = [[ch._replace(bg=bg) if ch.bg == "default" else ch for ch in row] for row in after]
    blank = [[_Blank(bg)] * len(row) for row in after]
    state = {"pen": ("default", bg, False, False, False)}
    clear = len("\x1b[H\x1b[2J") + sgr_bytes(("default", "default", False, False, False), state["pen"])
    return clear + write_cells(after, changed_cells(blank, after), (0, 0), cursor_to, state)
