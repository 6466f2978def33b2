"""The program's own title bars on the screen, read from a screenshot of the whole X display.

usage: title_bars.py find [SKIP_Y [HEIGHT]]
                                       prints "x y width height" of the first bar from the top whose
                                       top edge is not on row SKIP_Y (of HEIGHT, where given), or
                                       nothing
       title_bars.py boxes X Y W H     prints which boxes the bar shows: minimise maximise close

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


def find(skip_y, bar_height):
    raw, width, height = screen()
    for y in range(1, height):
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
                top = pixel(raw, width, edge, y - 1) != BAR and 16 <= h <= 60
            # Its bottom line is one colour, unlike a line of text.
            if top and y + h < height:
                line = pixel(raw, width, edge, y + h)
                top = all(pixel(raw, width, lx, y + h) == line for lx in range(end - 50, end))
            if y != skip_y and top:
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


if sys.argv[1] == "find":
    find(int(sys.argv[2]) if len(sys.argv) > 2 else -1, int(sys.argv[3]) if len(sys.argv) > 3 else 0)
else:
    boxes(*(int(a) for a in sys.argv[2:6]))
