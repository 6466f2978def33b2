#!/usr/bin/env python3
"""Draws resources/background.png and resources/icon.png.

Both pictures are one emblem: a gear whose hub is a round window on a small landscape (sky, sun,
a mountain lit from the left, a grassy bank, water and grass blades), i.e. the things the game's
graphics settings change. Everything is computed here from signed distance functions, so the
output depends on nothing but this file and the Python standard library.

    python3 resources/make_pictures.py            # writes next to this script
    python3 resources/make_pictures.py OUT_DIR
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# PNG output


def write_png(path, width, height, rgba):
    """rgba: bytes of width*height*4, straight (not premultiplied) alpha.

    Colour type 6 at 8 bits per channel: plain RGBA that any loader takes as it is. No gAMA,
    sRGB or tIME chunk, so no loader applies a gamma correction and the file is byte-for-byte
    the same on every run.
    """

    def chunk(kind, data):
        body = kind + data
        crc = zlib.crc32(body) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + body + struct.pack(">I", crc)

    stride = width * 4
    raw = bytearray()
    for y in range(height):
        # Filter type 0 on every row: with flat colour areas it compresses better here than "Up".
        raw.append(0)
        raw.extend(rgba[y * stride : (y + 1) * stride])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# Signed distances in unit coordinates: (0, 0) is the top-left corner of the picture, (1, 1)
# the bottom-right one; negative inside.


def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_polygon(points):
    """Exact distance to a simple polygon (winding-number sign)."""
    n = len(points)

    def sdf(x, y):
        best = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = (wx * ex + wy * ey) / (ex * ex + ey * ey)
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            dx, dy = wx - ex * t, wy - ey * t
            d = dx * dx + dy * dy
            if d < best:
                best = d
            if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / ey:
                inside = not inside
            j = i
        d = math.sqrt(best)
        return -d if inside else d

    return sdf


def sd_gear(cx, cy, r_body, r_tip, teeth, base_half, tip_half):
    """A disc with trapezoidal teeth; the angle is folded onto one tooth so each sample costs
    one small polygon whatever the number of teeth."""
    sector = 2.0 * math.pi / teeth
    # The base starts inside the disc so the tooth joins it without a seam.
    root = r_body - 0.03
    tooth = sd_polygon(
        [(root, -base_half), (r_tip, -tip_half), (r_tip, tip_half), (root, base_half)]
    )

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx) + math.pi / 2.0  # a tooth points straight up
        a = (a + sector / 2.0) % sector - sector / 2.0
        return min(r - r_body, tooth(r * math.cos(a), r * math.sin(a)))

    return sdf


def sd_below_wave(level, amplitude, period, phase):
    """The region under y = level + amplitude * sin(...); the vertical distance is scaled by the
    curve's slope so edges stay one pixel soft."""
    k = 2.0 * math.pi / period

    def sdf(x, y):
        arg = k * x + phase
        surface = level + amplitude * math.sin(arg)
        slope = amplitude * k * math.cos(arg)
        return (surface - y) / math.sqrt(1.0 + slope * slope)

    return sdf


def sd_band(sdf, half_width):
    return lambda x, y: abs(sdf(x, y)) - half_width


def sd_intersect(*sdfs):
    return lambda x, y: max(f(x, y) for f in sdfs)


def sd_subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def blade(root_x, root_y, length, lean, width):
    """A grass blade: a quadratic curve from the root, tapering to a point."""
    tip_x, tip_y = root_x + lean, root_y - length
    ctrl_x, ctrl_y = root_x + lean * 0.1, root_y - length * 0.6
    steps = 8
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        u = 1.0 - t
        px = u * u * root_x + 2 * u * t * ctrl_x + t * t * tip_x
        py = u * u * root_y + 2 * u * t * ctrl_y + t * t * tip_y
        tx = 2 * u * (ctrl_x - root_x) + 2 * t * (tip_x - ctrl_x)
        ty = 2 * u * (ctrl_y - root_y) + 2 * t * (tip_y - ctrl_y)
        norm = math.hypot(tx, ty)
        nx, ny = -ty / norm, tx / norm
        half = width * 0.5 * (1.0 - t)
        left.append((px + nx * half, py + ny * half))
        right.append((px - nx * half, py - ny * half))
    return sd_polygon(left + right[::-1][1:])


# ---------------------------------------------------------------------------------------------
# Raster


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied

    def fill(self, sdf, colour, box=(0.0, 0.0, 1.0, 1.0), opacity=1.0):
        """Paints the inside of sdf. Coverage comes from the distance at the pixel centre, one
        pixel of ramp: cheap analytic anti-aliasing. colour is (r, g, b) in 0..1 or a function
        of (x, y) returning one."""
        n = self.size
        x0 = max(0, int(box[0] * n) - 2)
        y0 = max(0, int(box[1] * n) - 2)
        x1 = min(n, int(box[2] * n) + 3)
        y1 = min(n, int(box[3] * n) + 3)
        shade = colour if callable(colour) else (lambda _x, _y, c=colour: c)
        for py in range(y0, y1):
            y = (py + 0.5) / n
            row = py * n
            for px in range(x0, x1):
                x = (px + 0.5) / n
                cover = 0.5 - sdf(x, y) * n
                if cover <= 0.0:
                    continue
                a = (1.0 if cover >= 1.0 else cover) * opacity
                r, g, b = shade(x, y)
                p = self.pixels[row + px]
                keep = 1.0 - a
                p[0] = r * a + p[0] * keep
                p[1] = g * a + p[1] * keep
                p[2] = b * a + p[2] * keep
                p[3] = a + p[3] * keep

    def to_rgba(self, opacity=1.0):
        out = bytearray()
        for r, g, b, a in self.pixels:
            if a <= 0.0:
                out.extend(b"\0\0\0\0")
                continue
            out.extend(
                (
                    round(min(1.0, r / a) * 255),
                    round(min(1.0, g / a) * 255),
                    round(min(1.0, b / a) * 255),
                    round(min(1.0, a * opacity) * 255),
                )
            )
        return bytes(out)


def rgb(hex_colour):
    v = int(hex_colour.lstrip("#"), 16)
    return ((v >> 16) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0)


def mix(a, b, t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---------------------------------------------------------------------------------------------
# The emblem


def draw_emblem(canvas, style):
    s = style
    c = 0.5
    window_r = s["window_r"]

    gear = sd_subtract(
        sd_gear(c, c, s["body_r"], s["tip_r"], s["teeth"], s["tooth_base"], s["tooth_tip"]),
        sd_circle(c, c, s["ring_inner_r"]),
    )
    ring_top, ring_bottom = rgb(s["ring_light"]), rgb(s["ring_dark"])
    canvas.fill(gear, lambda x, y: mix(ring_top, ring_bottom, (y - 0.05) / 0.9))

    window = sd_circle(c, c, window_r)
    top = c - window_r

    def clip(sdf):
        return sd_intersect(sdf, window)

    box = (c - window_r, c - window_r, c + window_r, c + window_r)

    sky_top, sky_low = rgb(s["sky_top"]), rgb(s["sky_low"])
    canvas.fill(window, lambda x, y: mix(sky_top, sky_low, (y - top) / (window_r * 1.2)), box)

    sun_x, sun_y = c + 0.10, c - 0.14
    if s["sun_halo"]:
        canvas.fill(clip(sd_circle(sun_x, sun_y, 0.10)), rgb(s["sun"]), box, opacity=0.25)
    canvas.fill(clip(sd_circle(sun_x, sun_y, 0.07)), rgb(s["sun"]), box)

    # One mountain lit from the upper left: the right-hand face is in shadow.
    peak = (c - 0.06, c - 0.13)
    # The feet reach below the waterline so no sky shows between the mountains and the water.
    foot_l, foot_r = (c - 0.36, c + 0.21), (c + 0.29, c + 0.21)
    mid = (c - 0.01, c + 0.21)
    canvas.fill(clip(sd_polygon([foot_l, peak, mid])), rgb(s["rock_lit"]), box)
    canvas.fill(clip(sd_polygon([peak, foot_r, mid])), rgb(s["rock_shade"]), box)
    # A lower, paler ridge to the right, drawn over the main peak's shadowed foot.
    shoulder_peak = (c + 0.17, c - 0.02)
    canvas.fill(
        clip(sd_polygon([(c + 0.02, c + 0.21), shoulder_peak, (c + 0.42, c + 0.21)])),
        rgb(s["rock_far"]),
        box,
    )
    # Snow: the top of the main peak, cut with a zigzag.
    t = 0.32
    snow_l = (peak[0] + (foot_l[0] - peak[0]) * t, peak[1] + (foot_l[1] - peak[1]) * t)
    snow_r = (peak[0] + (foot_r[0] - peak[0]) * t, peak[1] + (foot_r[1] - peak[1]) * t)
    snow_base = snow_l[1]
    canvas.fill(
        clip(
            sd_polygon(
                [
                    snow_l,
                    peak,
                    snow_r,
                    (snow_r[0] - 0.04, snow_base - 0.02),
                    (peak[0] + 0.01, snow_base + 0.015),
                    (peak[0] - 0.04, snow_base - 0.02),
                ]
            )
        ),
        rgb(s["snow"]),
        box,
    )

    # Grassy bank, a wide low hill.
    grass_top, grass_low = rgb(s["grass_light"]), rgb(s["grass_dark"])
    canvas.fill(
        clip(sd_circle(c - 0.05, c + 0.62, 0.52)),
        lambda x, y: mix(grass_top, grass_low, (y - (c + 0.10)) / 0.12),
        box,
    )

    # Water with a wavy surface and one lighter ripple.
    water_level = c + 0.17
    water_top, water_low = rgb(s["water_light"]), rgb(s["water_dark"])
    canvas.fill(
        clip(sd_below_wave(water_level, 0.012, 0.13, 0.4)),
        lambda x, y: mix(water_top, water_low, (y - water_level) / 0.15),
        box,
    )
    if s["ripples"]:
        canvas.fill(
            clip(
                sd_intersect(
                    sd_band(sd_below_wave(water_level + 0.065, 0.008, 0.10, 1.7), 0.006),
                    sd_circle(c + 0.06, c + 0.24, 0.17),
                )
            ),
            rgb(s["ripple"]),
            box,
        )

    # Grass blades in the front left, overlapping the bank and the water.
    blade_colour = rgb(s["blade"])
    for root_x, length, lean, width in s["blades"]:
        canvas.fill(clip(blade(c + root_x, c + 0.33, length, lean, width)), blade_colour, box)


BACKGROUND = {
    "body_r": 0.415,
    "tip_r": 0.485,
    "teeth": 12,
    "tooth_base": 0.060,
    "tooth_tip": 0.040,
    "ring_inner_r": 0.345,
    "window_r": 0.32,
    "ring_light": "#a9c1dc",
    "ring_dark": "#7f9dc0",
    "sky_top": "#bcdcf5",
    "sky_low": "#f3f9ff",
    "sun": "#ffd36e",
    "sun_halo": True,
    "rock_lit": "#b9c6d8",
    "rock_shade": "#8fa2bd",
    "rock_far": "#c9d6e6",
    "snow": "#ffffff",
    "grass_light": "#b7e09a",
    "grass_dark": "#8cc872",
    "water_light": "#9ccbee",
    "water_dark": "#6aa9dc",
    "ripples": True,
    "ripple": "#d9edfb",
    "blade": "#5fae54",
    # (root offset from the centre, length, lean of the tip, width at the root): a tuft fanning out.
    "blades": [
        (-0.21, 0.17, -0.10, 0.040),
        (-0.18, 0.24, -0.04, 0.044),
        (-0.15, 0.27, 0.02, 0.046),
        (-0.12, 0.22, 0.08, 0.042),
        (-0.09, 0.15, 0.12, 0.036),
    ],
}

# Fewer, fatter teeth and blades and no fine details: at 16 x 16 only the gear outline, the sun,
# the mountain and the green/blue bands survive.
ICON = dict(
    BACKGROUND,
    body_r=0.405,
    tip_r=0.495,
    teeth=8,
    tooth_base=0.095,
    tooth_tip=0.070,
    ring_inner_r=0.305,
    window_r=0.305,
    ring_light="#4f7fb3",
    ring_dark="#274c78",
    sky_top="#6fb6ef",
    sky_low="#d9efff",
    sun="#ffc93c",
    sun_halo=False,
    rock_lit="#8c9cb3",
    rock_shade="#5d6f8a",
    rock_far="#a8b8cc",
    grass_light="#7fcb5a",
    grass_dark="#4fa43c",
    water_light="#4ea3e6",
    water_dark="#2f7fc4",
    ripples=False,
    blade="#2f8a34",
    blades=[
        (-0.19, 0.22, -0.07, 0.060),
        (-0.15, 0.27, 0.01, 0.065),
        (-0.11, 0.20, 0.09, 0.060),
    ],
)

# The window is white and the picture lies under black text: drawn at this opacity the emblem
# reads as a light watermark.
BACKGROUND_OPACITY = 0.45


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

    background = Canvas(600)
    draw_emblem(background, BACKGROUND)
    write_png(
        os.path.join(out_dir, "background.png"), 600, 600, background.to_rgba(BACKGROUND_OPACITY)
    )

    icon = Canvas(128)
    draw_emblem(icon, ICON)
    write_png(os.path.join(out_dir, "icon.png"), 128, 128, icon.to_rgba())


if __name__ == "__main__":
    main()
