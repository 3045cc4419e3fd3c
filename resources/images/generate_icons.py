#!/usr/bin/env python3
"""Generate Kelvane's embedded image resources.

All artwork is drawn programmatically here (Python 3 standard library only):
shapes are described as signed distance functions (negative inside) in a
design coordinate space, then rasterised:

* XPM icons (32x32 and 16x16): a pixel takes the colour of the topmost layer
  whose shape covers the pixel centre (hard edges, transparent background).
* kelvane.png (128x128), kelvane_48.png, kelvane_256.png: RGBA with
  anti-aliased edges, the coverage of each layer being derived from the
  signed distance at the pixel centre.
* kelvane.svg: the same program icon as vector shapes.

Usage:  python3 generate_icons.py [output_dir]
        (default output directory: the directory of this script)
"""

import math
import os
import struct
import sys
import zlib

# --------------------------------------------------------------------------
# Palette: few colours, each bright fill paired with a dark outline shade so
# an icon reads both on a dark venue theme and on a light desktop theme.
# --------------------------------------------------------------------------
GREEN, GREEN_D = "#34C759", "#0F5223"
RED, RED_D = "#F2453D", "#6E120E"
BLUE, BLUE_D = "#3D8BFF", "#113A78"
AMBER, AMBER_D = "#FFB300", "#6B4500"
CYAN, CYAN_D = "#7FDBFF", "#0F5673"
WHITE, WHITE_D = "#F4F4F4", "#2B2B2B"
GREY, GREY_D = "#A7AFB8", "#363C44"
PINK = "#F28C9A"
WOOD = "#F3D9A4"
INK = "#2B2B2B"
NONE = None  # "erase" colour: makes pixels transparent again

OUT = 1.0  # outline width of 32 px icons (design units == pixels)


# --------------------------------------------------------------------------
# Signed distance functions (design units, y grows downwards)
# --------------------------------------------------------------------------
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def line(points, width):
    """Thick polyline with round caps and joins."""
    segs = list(zip(points[:-1], points[1:]))
    hw = width / 2.0

    def f(x, y):
        return min(_seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - hw
    return f


def polygon(points, radius=0.0):
    """Filled polygon (even-odd); radius > 0 grows it with rounded corners."""
    pts = list(points)
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            d = min(d, _seg_dist(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y):
                xi = ax + (y - ay) * (bx - ax) / (by - ay)
                if x < xi:
                    inside = not inside
        return (-d if inside else d) - radius
    return f


def rect(x0, y0, x1, y1, r=0.0):
    """Axis aligned box from (x0,y0) to (x1,y1) with corner radius r."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r

    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return f


def _pt_on(cx, cy, r, a_deg):
    a = math.radians(a_deg)
    return (cx + r * math.cos(a), cy - r * math.sin(a))


def arc(cx, cy, r, a0, a1, width):
    """Thick arc with round caps; angles in degrees, 0 = 3 o'clock,
    counter-clockwise (as seen on screen) from a0 to a1."""
    span = (a1 - a0) % 360.0 or 360.0
    p0, p1 = _pt_on(cx, cy, r, a0), _pt_on(cx, cy, r, a0 + span)
    hw = width / 2.0

    def f(x, y):
        ang = math.degrees(math.atan2(-(y - cy), x - cx))
        if (ang - a0) % 360.0 <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - hw
        return min(math.hypot(x - p0[0], y - p0[1]),
                   math.hypot(x - p1[0], y - p1[1])) - hw
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(f, amount):
    return lambda x, y: f(x, y) - amount


def stroke(f, width):
    """Outline of a shape as a band of the given width centred on its edge."""
    return lambda x, y: abs(f(x, y)) - width / 2.0


def rotate(f, deg, cx, cy):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)

    def g(x, y):  # inverse-rotate the sample point
        dx, dy = x - cx, y - cy
        return f(cx + c * dx - s * dy, cy + s * dx + c * dy)
    return g


# --------------------------------------------------------------------------
# Layers
# --------------------------------------------------------------------------
def solid(f, colour):
    return [(f, colour)]


def shape(f, fill, outline, width=OUT):
    """Filled shape with an outline of `width` around it."""
    return [(grow(f, width), outline), (f, fill)]


def knockout(f, margin=0.0):
    return [(grow(f, margin), NONE)]


# --------------------------------------------------------------------------
# Rasterisers / writers
# --------------------------------------------------------------------------
def render_hard(layers, size, units):
    k = units / float(size)
    img = [[None] * size for _ in range(size)]
    for f, colour in layers:
        for j in range(size):
            y = (j + 0.5) * k
            row = img[j]
            for i in range(size):
                if f((i + 0.5) * k, y) <= 0.0:
                    row[i] = colour
    return img


XPM_CHARS = ".#+@$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyz"


def write_xpm(path, name, img):
    size = len(img)
    colours = []
    for row in img:
        for c in row:
            if c is not None and c not in colours:
                colours.append(c)
    code = {None: " "}
    for idx, c in enumerate(colours):
        code[c] = XPM_CHARS[idx]
    lines = ["/* XPM */",
             "static const char *%s_xpm[] = {" % name,
             '"%d %d %d 1",' % (size, size, len(colours) + 1),
             '"  c None",']
    for c in colours:
        lines.append('"%s c %s",' % (code[c], c.upper()))
    rows = ['"%s"' % "".join(code[c] for c in row) for row in img]
    lines.append(",\n".join(rows))
    lines.append("};")
    with open(path, "w", encoding="ascii", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")


def _rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def render_smooth(layers, size, units):
    """Anti-aliased RGBA rendering (premultiplied 'over' compositing).
    A layer colour is a '#RRGGBB' string, None (erase) or a callable
    (x, y) -> '#RRGGBB' / (r, g, b) in 0..1 for gradients."""
    k = units / float(size)
    px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for f, colour in layers:
        for j in range(size):
            y = (j + 0.5) * k
            row = px[j]
            for i in range(size):
                x = (i + 0.5) * k
                cov = max(0.0, min(1.0, 0.5 - f(x, y) / k))
                if cov <= 0.0:
                    continue
                r, g, b, a = row[i]
                if colour is None:
                    row[i] = (r * (1 - cov), g * (1 - cov), b * (1 - cov), a * (1 - cov))
                    continue
                c = colour(x, y) if callable(colour) else colour
                cr, cg, cb = _rgb(c) if isinstance(c, str) else c
                row[i] = (cr * cov + r * (1 - cov), cg * cov + g * (1 - cov),
                          cb * cov + b * (1 - cov), cov + a * (1 - cov))
    return px


def write_png(path, px):
    h, w = len(px), len(px[0])
    raw = bytearray()
    for row in px:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            if a > 0:
                r, g, b = r / a, g / a, b / a  # un-premultiply
            raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(png)


# --------------------------------------------------------------------------
# Reusable glyphs
# --------------------------------------------------------------------------
def power_glyph(cx, cy, r, width):
    """IEC power symbol: broken ring with a bar through the gap."""
    ring = arc(cx, cy, r, 128, 52, width)
    bar = line([(cx, cy - r - 1.5), (cx, cy - 0.5)], width)
    return union(ring, bar)


def arrow_head(tip, direction, length, half_width):
    dx, dy = direction
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    return polygon([tip, (bx - dy * half_width, by + dx * half_width),
                    (bx + dy * half_width, by - dx * half_width)])


def arc_arrow_head(cx, cy, r, a_end, ahead_deg, half_width):
    """Arrow head continuing a counter-clockwise arc that ends at a_end."""
    tip = _pt_on(cx, cy, r, a_end + ahead_deg)
    base = _pt_on(cx, cy, r, a_end - 2)
    dx, dy = tip[0] - base[0], tip[1] - base[1]
    n = math.hypot(dx, dy)
    return arrow_head(tip, (dx, dy), n, half_width)


def flag(pole_x, direction, top, bottom, flag_w, flag_h, width):
    """Pole with a triangular pennant at the top pointing in `direction`
    (+1 right, -1 left)."""
    pole = line([(pole_x, top), (pole_x, bottom)], width)
    fx = pole_x
    pennant = polygon([(fx, top - width / 2.0 + 0.5),
                       (fx + direction * flag_w, top + flag_h / 2.0),
                       (fx, top + flag_h)], 0.5)
    return union(pole, pennant)


def clock_face(cx, cy, r, rim, hands_colour=INK):
    """A small clock: coloured rim, white face, two hands."""
    layers = []
    layers += solid(circle(cx, cy, r + OUT), BLUE_D)
    layers += solid(circle(cx, cy, r), BLUE)
    layers += solid(circle(cx, cy, r - rim), WHITE)
    hw = max(1.6, r * 0.2)
    layers += solid(line([(cx, cy - (r - rim) * 0.78), (cx, cy),
                          (cx + (r - rim) * 0.6, cy + (r - rim) * 0.25)], hw),
                    hands_colour)
    return layers


def square_wave(x0, widths, y_hi, y_lo, width, start_high=True):
    """Square wave with crisp (mitred) corners; widths are the pulse lengths."""
    hw = width / 2.0
    parts = []
    x = x0
    level = y_hi if start_high else y_lo
    for i, wdt in enumerate(widths):
        parts.append(rect(x - hw, level - hw, x + wdt + hw, level + hw))
        x += wdt
        if i < len(widths) - 1:
            other = y_lo if level == y_hi else y_hi
            parts.append(rect(x - hw, min(level, other) - hw, x + hw, max(level, other) + hw))
            level = other
    return union(*parts)


# --------------------------------------------------------------------------
# Icon designs (32 x 32 design units unless stated)
# --------------------------------------------------------------------------
def icon_play():
    return shape(polygon([(10, 6.5), (10, 25.5), (25, 16)], 1.5), GREEN, GREEN_D)


def icon_pause():
    bars = union(rect(7.5, 6, 13.5, 26, 1.5), rect(18.5, 6, 24.5, 26, 1.5))
    return shape(bars, AMBER, AMBER_D)


def icon_stop():
    return shape(rect(7, 7, 25, 25, 2.5), RED, RED_D)


def icon_reset():
    bar = rect(4, 7, 8, 25, 1)
    t1 = polygon([(10, 16), (18, 8), (18, 24)], 1)
    t2 = polygon([(19, 16), (27, 8), (27, 24)], 1)
    return shape(union(bar, t1, t2), BLUE, BLUE_D)


def icon_freeze():
    c = 16.0
    parts = []
    for k in range(6):
        a = 90 + 60 * k
        tip = _pt_on(c, c, 12.5, a)
        parts.append(line([(c, c), tip], 2.6))
        mid = _pt_on(c, c, 7.5, a)
        for side in (-45, 45):
            parts.append(line([mid, _pt_on(mid[0], mid[1], 4.2, a + side)], 2.2))
    flake = union(*parts)
    return shape(flake, CYAN, CYAN_D)


def icon_clock():
    c = 16.0
    layers = []
    layers += solid(circle(c, c, 14.5), BLUE_D)
    layers += solid(circle(c, c, 13.5), BLUE)
    layers += solid(circle(c, c, 10.5), WHITE)
    for a in (0, 90, 180, 270):
        p0, p1 = _pt_on(c, c, 9.8, a), _pt_on(c, c, 7.6, a)
        layers += solid(line([p0, p1], 1.6), GREY_D)
    layers += solid(line([(c, c), (c, 7.8)], 2.2), INK)          # minute hand
    layers += solid(line([(c, c), _pt_on(c, c, 6.0, -30)], 2.6), INK)  # hour
    layers += solid(circle(c, c, 1.8), RED)
    return layers


def icon_edit():
    # pencil pointing to the bottom-left; built along a local axis then placed
    tip = (4.5, 27.5)
    ux, uy = 1 / math.sqrt(2), -1 / math.sqrt(2)   # along the pencil
    nx, ny = 1 / math.sqrt(2), 1 / math.sqrt(2)    # across the pencil
    hw = 4.4

    def P(u, v):
        return (tip[0] + u * ux + v * nx, tip[1] + u * uy + v * ny)

    def band(u0, u1):
        return polygon([P(u0, -hw), P(u1, -hw), P(u1, hw), P(u0, hw)])

    whole = union(polygon([P(0, 0), P(8, -hw), P(31, -hw), P(31, hw), P(8, hw)], 0.6))
    cone = polygon([P(0, 0), P(8, -hw), P(8, hw)])
    lead = polygon([P(0, 0), P(3.2, -hw * 0.4), P(3.2, hw * 0.4)], 0.4)
    layers = []
    layers += solid(grow(whole, OUT), AMBER_D)
    layers += solid(intersect(whole, band(8, 23)), AMBER)
    layers += solid(intersect(whole, band(-2, 8)), WOOD)
    layers += solid(intersect(whole, cone, lead), INK)
    layers += solid(intersect(whole, band(23, 26.5)), GREY)
    layers += solid(intersect(whole, band(26.5, 40)), PINK)
    layers += solid(line([P(8, -hw), P(8, hw)], 1.0), AMBER_D)
    layers += solid(line([P(23, -hw), P(23, hw)], 1.0), GREY_D)
    layers += solid(line([P(8, 0), P(23, 0)], 1.0), AMBER_D)
    return layers


def _page():
    body = polygon([(6.5, 3.5), (18.5, 3.5), (25.5, 10.5), (25.5, 28.5), (6.5, 28.5)])
    fold = polygon([(18.5, 3.5), (18.5, 10.5), (25.5, 10.5)])
    layers = shape(body, WHITE, WHITE_D)
    layers += solid(grow(fold, 0.5), WHITE_D)
    layers += solid(grow(fold, -0.5), GREY)
    return layers


def icon_filenew():
    layers = _page()
    for y in (15, 19):
        layers += solid(line([(10, y), (21, y)], 1.2), GREY)
    plus = union(line([(23, 19), (23, 29)], 3.2), line([(18, 24), (28, 24)], 3.2))
    layers += knockout(plus, 2.0)
    layers += shape(plus, GREEN, GREEN_D)
    return layers


def icon_fileopen():
    back = polygon([(3, 7), (11, 7), (13.5, 10), (26, 10), (26, 26.5), (3, 26.5)], 0.5)
    sheet = rect(6.5, 12, 22.5, 20, 0)
    front = polygon([(8, 15), (30.5, 15), (26, 26.5), (3, 26.5)], 0.5)
    layers = shape(back, "#D08A00", AMBER_D)
    layers += shape(sheet, WHITE, WHITE_D)
    layers += shape(front, AMBER, AMBER_D)
    return layers


def icon_filesave():
    body = polygon([(4.5, 4.5), (24, 4.5), (27.5, 8), (27.5, 27.5), (4.5, 27.5)], 1.0)
    layers = shape(body, BLUE, BLUE_D)
    layers += shape(rect(9.5, 4.5, 22.5, 12.5, 0.5), GREY, BLUE_D)
    layers += solid(rect(18, 6.5, 20.5, 11, 0), BLUE_D)
    layers += shape(rect(8.5, 16.5, 23.5, 27.5, 0.5), WHITE, BLUE_D)
    for y in (20, 23.5):
        layers += solid(line([(11, y), (21, y)], 1.0), GREY)
    return layers


def _power(fill, dark):
    layers = shape(circle(16, 16, 14), fill, dark)
    layers += shape(power_glyph(16, 16.8, 7.3, 3.0), WHITE, dark, 0.0)
    return layers


def icon_on():
    return _power(GREEN, GREEN_D)


def icon_off():
    return _power(RED, RED_D)


def icon_check_update():
    c, r, w = 16.0, 11.0, 3.2
    a1 = arc(c, c, r, 30, 150, w)
    a2 = arc(c, c, r, 210, 330, w)
    # arrow heads continuing counter-clockwise at the arc ends
    h1 = arc_arrow_head(c, c, r, 150, 24, 4.8)
    h2 = arc_arrow_head(c, c, r, 330, 24, 4.8)
    ring = union(a1, a2, h1, h2)
    layers = shape(ring, BLUE, BLUE_D)
    down = union(line([(c, 9.5), (c, 17)], 3.0), polygon([(c - 5, 15.5), (c + 5, 15.5), (c, 22)], 0.5))
    layers += shape(down, GREEN, GREEN_D)
    return layers


def icon_help():
    layers = shape(circle(16, 16, 14), BLUE, BLUE_D)
    q = union(arc(16, 12.2, 4.6, -62, 180, 3.4),
              line([_pt_on(16, 12.2, 4.6, -62), (16, 18.2), (16, 19.8)], 3.4))
    layers += solid(q, WHITE)
    layers += solid(circle(16, 24.6, 2.1), WHITE)
    return layers


def _timeline(x0, x1):
    return shape(line([(x0, 26), (x1, 26)], 2.4), GREY, GREY_D)


def icon_tc_start():
    layers = _timeline(7, 28)
    layers += shape(flag(7.5, +1, 5, 28, 14, 11, 3.0), GREEN, GREEN_D)
    return layers


def icon_tc_end():
    layers = _timeline(4, 25)
    layers += shape(flag(24.5, -1, 5, 28, 14, 11, 3.0), RED, RED_D)
    return layers


def icon_tc_start_end():
    layers = _timeline(6, 26)
    layers += shape(flag(5.5, +1, 5, 28, 9.5, 10, 3.0), GREEN, GREEN_D)
    layers += shape(flag(26.5, -1, 5, 28, 9.5, 10, 3.0), RED, RED_D)
    return layers


def icon_add():
    plus = union(line([(16, 5.5), (16, 26.5)], 6), line([(5.5, 16), (26.5, 16)], 6))
    return shape(plus, GREEN, GREEN_D)


def icon_delete():
    return shape(line([(5.5, 16), (26.5, 16)], 6), RED, RED_D)


def _arrow_up():
    head = polygon([(16, 4.5), (27, 16), (5, 16)], 1.0)
    shaft = rect(12.5, 14, 19.5, 27.5, 1.0)
    return union(head, shaft)


def icon_shiftup():
    return shape(_arrow_up(), BLUE, BLUE_D)


def icon_shiftdown():
    up = _arrow_up()
    return shape(lambda x, y: up(x, 32 - y), BLUE, BLUE_D)


WAVE = [5, 4, 4, 5.5, 4, 4]


def icon_tc_wave():
    layers = []
    w = square_wave(3.25, WAVE, 9.5, 22.5, 2.5)
    layers += solid(w, "#22B04B")
    return layers


def icon_tc_wave_later():
    layers = []
    w = square_wave(3.25, WAVE, 4.5, 13.5, 2.5)
    layers += solid(w, "#E89E00")
    layers += knockout(circle(22.5, 23.5, 8.0), 1.5)
    layers += clock_face(22.5, 23.5, 7.5, 2.0)
    return layers


def icon_state_information():  # 16 x 16: "ok"
    layers = shape(circle(8, 8, 7.0), GREEN, GREEN_D, 0.9)
    layers += solid(line([(4.3, 8.3), (6.9, 10.9), (11.6, 5.6)], 2.2), WHITE)
    return layers


def icon_state_critical():  # 16 x 16
    layers = shape(circle(8, 8, 7.0), RED, RED_D, 0.9)
    layers += solid(union(line([(5.2, 5.2), (10.8, 10.8)], 2.2),
                          line([(10.8, 5.2), (5.2, 10.8)], 2.2)), WHITE)
    return layers


# --------------------------------------------------------------------------
# Program icon (128 x 128 design units), drawn from one geometry table both as
# anti-aliased PNGs and as the scalable SVG of the desktop icon theme.
# --------------------------------------------------------------------------
TILE = (4, 4, 124, 124, 26)
TILE_TOP, TILE_BOTTOM, TILE_EDGE = "#2A3A52", "#121923", "#3C5372"
CLOCK_C = (50.0, 78.0)
CLOCK_FACE = "#10161F"
TICK_COLOUR = "#5E718A"
WAVE_RADII, WAVE_ANGLES, WAVE_WIDTH = (50, 64), (12, 78), 9


def program_icon_parts():
    """(kind, geometry, colour) in painting order; colour None = tile gradient."""
    cx, cy = CLOCK_C
    parts = [("tile", TILE, None),
             ("tile_edge", TILE, TILE_EDGE)]
    # broadcast waves leaving the clock towards the top-right
    for r in WAVE_RADII:
        parts.append(("arc", (cx, cy, r, WAVE_ANGLES[0], WAVE_ANGLES[1], WAVE_WIDTH), CYAN))
    parts.append(("circle", (cx, cy, 38), AMBER))
    parts.append(("circle", (cx, cy, 28.5), CLOCK_FACE))
    for a in (0, 90, 180, 270):
        parts.append(("line", (_pt_on(cx, cy, 25, a), _pt_on(cx, cy, 20, a), 4.5), TICK_COLOUR))
    parts.append(("line", ((cx, cy), (cx, cy - 21), 7.5), WHITE))           # minute
    parts.append(("line", ((cx, cy), _pt_on(cx, cy, 15, -35), 9), WHITE))   # hour
    parts.append(("circle", (cx, cy, 6), AMBER))
    return parts


def program_icon():
    layers = []

    def tile_grad(x, y):
        t = y / 128.0
        top, bot = _rgb(TILE_TOP), _rgb(TILE_BOTTOM)
        return tuple(a + (b - a) * t for a, b in zip(top, bot))

    for kind, g, colour in program_icon_parts():
        if kind == "tile":
            layers += solid(rect(*g), tile_grad)
        elif kind == "tile_edge":
            layers += solid(stroke(grow(rect(*g), -1.5), 3), colour)
        elif kind == "arc":
            layers += solid(arc(*g), colour)
        elif kind == "circle":
            layers += solid(circle(*g), colour)
        elif kind == "line":
            layers += solid(line([g[0], g[1]], g[2]), colour)
    return layers


def _n(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def program_icon_svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">',
           '  <defs>',
           '    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="128" gradientUnits="userSpaceOnUse">',
           '      <stop offset="0" stop-color="%s"/>' % TILE_TOP,
           '      <stop offset="1" stop-color="%s"/>' % TILE_BOTTOM,
           '    </linearGradient>',
           '  </defs>']
    for kind, g, colour in program_icon_parts():
        if kind == "tile":
            x0, y0, x1, y1, r = g
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#tile)"/>'
                       % (_n(x0), _n(y0), _n(x1 - x0), _n(y1 - y0), _n(r)))
        elif kind == "tile_edge":
            x0, y0, x1, y1, r = g
            i = 1.5  # the band is centred 1.5 units inside the tile edge
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" '
                       'stroke="%s" stroke-width="3"/>'
                       % (_n(x0 + i), _n(y0 + i), _n(x1 - x0 - 2 * i), _n(y1 - y0 - 2 * i),
                          _n(r - i), colour))
        elif kind == "arc":
            cx, cy, r, a0, a1, w = g
            p0, p1 = _pt_on(cx, cy, r, a0), _pt_on(cx, cy, r, a1)
            large = 1 if (a1 - a0) % 360 > 180 else 0
            out.append('  <path d="M %s %s A %s %s 0 %d 0 %s %s" fill="none" stroke="%s" '
                       'stroke-width="%s" stroke-linecap="round"/>'
                       % (_n(p0[0]), _n(p0[1]), _n(r), _n(r), large, _n(p1[0]), _n(p1[1]),
                          colour, _n(w)))
        elif kind == "circle":
            cx, cy, r = g
            out.append('  <circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (_n(cx), _n(cy), _n(r), colour))
        elif kind == "line":
            a, b, w = g
            out.append('  <line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" '
                       'stroke-linecap="round"/>'
                       % (_n(a[0]), _n(a[1]), _n(b[0]), _n(b[1]), colour, _n(w)))
    out.append('</svg>')
    return "\n".join(out) + "\n"


# Sizes of the program icon: 128 is embedded, all go to the desktop icon theme.
PROGRAM_ICON_SIZES = (48, 128, 256)


ICONS_32 = [
    ("play", icon_play), ("pause", icon_pause), ("stop", icon_stop),
    ("reset", icon_reset), ("freeze", icon_freeze), ("clock", icon_clock),
    ("edit", icon_edit), ("filenew", icon_filenew), ("fileopen", icon_fileopen),
    ("filesave", icon_filesave), ("on", icon_on), ("off", icon_off),
    ("check_update", icon_check_update), ("helpHelp", icon_help),
    ("timecode_start", icon_tc_start), ("timecode_end", icon_tc_end),
    ("timecode_start_end", icon_tc_start_end), ("add", icon_add),
    ("delete", icon_delete), ("shiftup", icon_shiftup),
    ("shiftdown", icon_shiftdown), ("timecode_wave", icon_tc_wave),
    ("timecode_wave_later", icon_tc_wave_later),
]

ICONS_16 = [
    ("state_information", icon_state_information),
    ("state_critical", icon_state_critical),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, fn in ICONS_32:
        write_xpm(os.path.join(out, name + ".xpm"), name, render_hard(fn(), 32, 32))
    for name, fn in ICONS_16:
        write_xpm(os.path.join(out, name + ".xpm"), name, render_hard(fn(), 16, 16))
    for size in PROGRAM_ICON_SIZES:
        name = "kelvane.png" if size == 128 else "kelvane_%d.png" % size
        write_png(os.path.join(out, name), render_smooth(program_icon(), size, 128))
    with open(os.path.join(out, "kelvane.svg"), "w", encoding="ascii", newline="\n") as fh:
        fh.write(program_icon_svg())


if __name__ == "__main__":
    main()
