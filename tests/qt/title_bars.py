"""The program's own title bars on the screen, read from a screenshot of the whole X display.

usage: title_bars.py find [SKIP_Y [HEIGHT]]
                                       prints "x y width height" of the first bar from the top whose
                                       top edge is not on row SKIP_Y (of HEIGHT, where given), or
                                       nothing
       title_bars.py boxes X Y W H     prints which boxes the bar shows: minimise maximise close
       title_bars.py tint X Y W H      prints how many pixels of the icon square at the left end of
                                       the bar "x y w h" have a colour (are not grey): none while
                                       its window is inactive, when Qt greys the icon
       title_bars.py kwin [SKIP_Y]     as find, for the bar KWin draws (Breeze's #eff0f1), and
                                       leaving out a bar whose top is up to 2 rows off SKIP_Y
       title_bars.py kwin_boxes X Y W H
                                       prints each box of KWin's bar, from the left, as
                                       "name:x:y" with the centre to press it at
       title_bars.py weston_panel      prints "up" once weston's panel is drawn across the top of
                                       its window (at the top left of the display), else nothing

A bar is a run of at least 200 pixels of the desktop's window colour (Qt's default palette,
#efefef), 16 to 60 rows high down its right end, where it ends in a line of one other colour. Only
its right end is sure (on the left another window's bar may join it), and the boxes are found
from there. Its boxes are
squares at its right end, side = height - 2 * (height // 5), close last, each one margin
(height // 5) from the next; three squares are looked at, and a box is shown where its square has
pixels of another colour: a flat line is minimise, the last square close, any other maximise.
"""
import subprocess
import sys

BAR = bytes((0xEF, 0xEF, 0xEF))
# The colour of Breeze's title bars as KWin draws them where no colour scheme names another.
BREEZE = bytes((0xEF, 0xF0, 0xF1))


def screen():
    geometry = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    size = next(l.split()[1] for l in geometry.splitlines() if "dimensions:" in l)
    width, height = (int(n) for n in size.split("x"))
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return raw, width, height


def pixel(raw, width, x, y):
    i = (y * width + x) * 3
    return raw[i:i + 3]


def find(skip_y, bar_height, colour=BAR, near=0):
    raw, width, height = screen()
    BAR = colour
    for y in range(height):
        row = raw[y * width * 3:(y + 1) * width * 3]
        start = 0
        while True:
            i = row.find(BAR * 200, start)
            if i < 0:
                break
            if i % 3:
                start = i + 1
                continue
            x = i // 3
            end = x
            while end < width and pixel(raw, width, end, y) == BAR:
                end += 1
            # Measured at the run's right end, the window's own edge: on the left the run may
            # have begun on another window's bar beside it.
            edge = end - 2
            h = 0
            while y + h < height and pixel(raw, width, edge, y + h) == BAR:
                h += 1
            if bar_height:
                # A bar of a known height, whatever lies above it (another window's bar, say).
                top = h == bar_height - 1
            else:
                # As high as a bar is (twice a line of text), not a run between words or a body.
                top = (y == 0 or pixel(raw, width, edge, y - 1) != BAR) and 16 <= h <= 60
            # Its bottom line is one colour, unlike a line of text.
            if top and y + h < height:
                line = pixel(raw, width, edge, y + h)
                top = all(pixel(raw, width, lx, y + h) == line for lx in range(end - 50, end))
            if abs(y - skip_y) > near and top:
                print(x, y, end - x, h + 1)
                return
            start = end * 3
    return


def boxes(x, y, w, h):
    raw, width, _ = screen()
    margin = h // 5
    side = h - 2 * margin
    shown = []
    for n in (2, 1, 0):  # from the left; 0 is the last square
        right = x + w - margin - n * (side + margin)
        rows = {by for bx in range(right - side, right) for by in range(y + margin, y + margin + side)
                if pixel(raw, width, bx, by) != BAR}
        if not rows:
            continue
        # A minimise box is a flat line; the last square is close; anything else maximises.
        if max(rows) - min(rows) <= 3:
            shown.append("minimise")
        else:
            shown.append("close" if n == 0 else "maximise")
    print(" ".join(shown))


def tint(x, y, w, h):
    raw, width, _ = screen()
    margin = h // 5
    side = h - 2 * margin
    coloured = 0
    for px in range(x + margin, x + margin + side):
        for py in range(y + margin, y + margin + side):
            r, g, b = pixel(raw, width, px, py)
            coloured += max(r, g, b) - min(r, g, b) > 24
    print(coloured)


def kwin_boxes(x, y, w, h):
    """Breeze draws each box as a dark glyph on the bar: a chevron down (minimise), one up
    (maximise), a cross (close). A glyph is a run of columns in the bar's right part with a pixel
    darker than mid-grey, apart from the next by a gap; where its centre column's dark pixels lie
    names it: at its bottom minimise, at its top maximise, in its middle close."""
    raw, width, _ = screen()
    dark = lambda px, py: sum(pixel(raw, width, px, py)) < 3 * 0x80
    columns = [cx for cx in range(x + w - 150, x + w)
               if any(dark(cx, cy) for cy in range(y + 2, y + h - 2))]
    runs = []
    for cx in columns:
        if runs and cx - runs[-1][-1] <= 3:
            runs[-1].append(cx)
        else:
            runs.append([cx])
    shown = []
    for run in runs:
        rows = [cy for cx in run for cy in range(y + 2, y + h - 2) if dark(cx, cy)]
        top, bottom = min(rows), max(rows)
        centre = run[len(run) // 2]
        middle = [cy for cy in range(top, bottom + 1) if dark(centre, cy)]
        at = (sum(middle) / len(middle) - top) / max(1, bottom - top)
        name = "minimise" if at > 0.7 else "maximise" if at < 0.3 else "close"
        shown.append(f"{name}:{(run[0] + run[-1]) // 2}:{(top + bottom) // 2}")
    print(" ".join(shown))


def weston_panel():
    """weston's panel is a dark band along the top of its output, over its lighter background."""
    raw, width, _ = screen()
    if all(max(pixel(raw, width, x, 16)) < 0x40 for x in range(100, 800, 10)):
        print("up")


if sys.argv[1] == "weston_panel":
    weston_panel()
elif sys.argv[1] == "kwin":
    # Breeze's bar of an inactive window begins a row lower than an active one's.
    find(int(sys.argv[2]) if len(sys.argv) > 2 else -1, 0, BREEZE, 2)
elif sys.argv[1] == "kwin_boxes":
    kwin_boxes(*(int(a) for a in sys.argv[2:6]))
elif sys.argv[1] == "tint":
    tint(*(int(a) for a in sys.argv[2:6]))
elif sys.argv[1] == "find":
    find(int(sys.argv[2]) if len(sys.argv) > 2 else -1, int(sys.argv[3]) if len(sys.argv) > 3 else 0)
else:
    boxes(*(int(a) for a in sys.argv[2:6]))
