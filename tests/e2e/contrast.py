"""The contrast of the cells tmux shows, in the palettes of
tests/palettes.tsv (the unit tests measure with the same), by the relative
luminance of the Web Content Accessibility Guidelines."""

import os

PALETTES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "palettes.tsv")


def palettes():
    """{name: 16 (r, g, b)} in the terminals' own order of colours."""
    rows = []
    with open(PALETTES_FILE, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                rows.append(line.rstrip("\n").split("\t"))
    names, colours = rows[0][1:], rows[1:]
    return {name: [tuple(int(c[k + 1][i:i + 2], 16) for i in (0, 2, 4)) for c in colours]
            for k, name in enumerate(names)}


def luminance(rgb):
    def linear(v):
        s = v / 255
        return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(palette, fg, bg):
    a, b = sorted((luminance(palette[fg]), luminance(palette[bg])))
    return (b + 0.05) / (a + 0.05)


def shown_colours(cell):
    """Foreground and background as the terminal shows them: bold brightens
    the eight basic colours, reverse swaps them; None where the terminal's
    own default stands."""
    fg, bg = cell.fg, cell.bg
    if cell.bold and fg is not None and fg < 8:
        fg += 8
    return (bg, fg) if cell.reverse else (fg, bg)


def is_graphic(ch):
    """Lines, blocks and shades, for which 3:1 is enough."""
    return "\u2500" <= ch <= "\u259f"


def poor_cells(screen):
    """The cells of screen (rows of harness Cells) whose letters read at
    less than 4.5:1 (graphics 3:1) in a palette, or in a default colour
    that depends on the terminal: "column,row 'c' palette ratio"."""
    poor = []
    for name, palette in palettes().items():
        for y, row in enumerate(screen, 1):
            for x, cell in enumerate(row, 1):
                if cell.ch in (" ", ""):
                    continue
                fg, bg = shown_colours(cell)
                if fg is None or bg is None:
                    poor.append(f"{x},{y} {cell.ch!r} default colour")
                    continue
                r = ratio(palette, fg, bg)
                if r < (3.0 if is_graphic(cell.ch) else 4.5):
                    poor.append(f"{x},{y} {cell.ch!r} {fg}/{bg} {name} {r:.2f}")
    return poor
