#!/usr/bin/env python3
"""Draws the program's built-in pictures into resources/*.png.

Pure Python 3 (zlib and struct only): a small PNG writer and a rasteriser
for filled polygons, circles and strokes, anti-aliased by supersampling.
The world map is drawn from Natural Earth's 1:110m land polygons (public
domain), read only here, when the pictures are made:

    python3 resources/make_pictures.py [path/to/land-110m.geojson]

Without the GeoJSON file every picture but "defaultmap" is redrawn.
"""

import json
import math
import os
import random
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_LAND = "/work/shared/data/naturalearth/land-110m.geojson"


# ---- PNG writer --------------------------------------------------------------

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(rows, bpp):
    """Chooses per row the filter with the smallest sum of absolute values."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        n = len(row)
        left = bytes(bpp) + row[:-bpp]
        upleft = bytes(bpp) + prev[:-bpp]
        candidates = [
            bytes(row),
            bytes((row[i] - left[i]) & 255 for i in range(n)),
            bytes((row[i] - prev[i]) & 255 for i in range(n)),
            bytes((row[i] - ((left[i] + prev[i]) >> 1)) & 255 for i in range(n)),
            bytes((row[i] - _paeth(left[i], prev[i], upleft[i])) & 255 for i in range(n)),
        ]
        best = min(range(5), key=lambda k: sum(v if v < 128 else 256 - v for v in candidates[k]))
        out.append(best)
        out += candidates[best]
        prev = row
    return bytes(out)


def write_png(path, image):
    """Writes RGB when every pixel is opaque, else RGBA (8 bits a channel)."""
    w, h = image.w, image.h
    opaque = all(a >= 0.998 for a in image.a)
    bpp = 3 if opaque else 4
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            i = y * w + x
            px = [image.r[i], image.g[i], image.b[i]]
            if not opaque:
                px.append(image.a[i])
            row += bytes(max(0, min(255, int(v * 255 + 0.5))) for v in px)
        rows.append(bytes(row))
    raw = _filter_rows(rows, bpp)
    header = struct.pack(">IIBBBBB", w, h, 8, 2 if opaque else 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


# ---- Rasteriser --------------------------------------------------------------

class Image:
    """Straight (not premultiplied) RGBA in floats 0..1, row by row."""

    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        n = w * h
        r, g, b = (c / 255.0 for c in colour[:3])
        a = colour[3] / 255.0 if len(colour) > 3 else 1.0
        self.r, self.g, self.b, self.a = [r] * n, [g] * n, [b] * n, [a] * n

    def fill(self, colour_at):
        """Sets every pixel to colour_at(x, y) (0..255 tuples, centre of pixel)."""
        for y in range(self.h):
            for x in range(self.w):
                c = colour_at(x + 0.5, y + 0.5)
                i = y * self.w + x
                self.r[i], self.g[i], self.b[i] = c[0] / 255.0, c[1] / 255.0, c[2] / 255.0
                self.a[i] = c[3] / 255.0 if len(c) > 3 else 1.0

    def paint(self, coverage, colour, opacity=1.0):
        """Composites a colour (tuple or function of x, y) over the image
        through a coverage mask (floats 0..1, one a pixel)."""
        w = self.w
        func = colour if callable(colour) else None
        for i, cov in enumerate(coverage):
            if cov <= 0.0:
                continue
            c = func((i % w) + 0.5, (i // w) + 0.5) if func else colour
            sa = cov * opacity * (c[3] / 255.0 if len(c) > 3 else 1.0)
            if sa <= 0.0:
                continue
            da = self.a[i]
            oa = sa + da * (1.0 - sa)
            k = da * (1.0 - sa)
            self.r[i] = (c[0] / 255.0 * sa + self.r[i] * k) / oa
            self.g[i] = (c[1] / 255.0 * sa + self.g[i] * k) / oa
            self.b[i] = (c[2] / 255.0 * sa + self.b[i] * k) / oa
            self.a[i] = oa


def coverage(w, h, polygons, ss=4):
    """Anti-aliased coverage of the union of polygons. Each polygon is a list
    of rings (lists of (x, y) in pixels), filled with the even-odd rule, so
    inner rings are holes. ss x ss samples a pixel."""
    W, H = w * ss, h * ss
    rows = [None] * H
    for poly in polygons:
        crossings = {}
        for ring in poly:
            n = len(ring)
            for k in range(n):
                x0, y0 = ring[k]
                x1, y1 = ring[(k + 1) % n]
                x0, y0, x1, y1 = x0 * ss, y0 * ss, x1 * ss, y1 * ss
                if y0 == y1:
                    continue
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                j0 = max(0, math.ceil(y0 - 0.5))
                j1 = min(H, math.ceil(y1 - 0.5))
                if j0 >= j1:
                    continue
                dxdy = (x1 - x0) / (y1 - y0)
                x = x0 + (j0 + 0.5 - y0) * dxdy
                for j in range(j0, j1):
                    crossings.setdefault(j, []).append(x)
                    x += dxdy
        for j, xs in crossings.items():
            xs.sort()
            row = rows[j]
            if row is None:
                row = rows[j] = bytearray(W)
            for a, b in zip(xs[0::2], xs[1::2]):
                i0 = max(0, math.ceil(a - 0.5))
                i1 = min(W, math.ceil(b - 0.5))
                if i1 > i0:
                    row[i0:i1] = b"\x01" * (i1 - i0)
    cov = [0.0] * (w * h)
    scale = 1.0 / (ss * ss)
    for y in range(h):
        band = [r for r in rows[y * ss:(y + 1) * ss] if r is not None]
        if not band:
            continue
        base = y * w
        for x in range(w):
            s = 0
            for r in band:
                s += sum(r[x * ss:(x + 1) * ss])
            if s:
                cov[base + x] = s * scale
    return cov


def circle(cx, cy, r, steps=None):
    steps = steps or max(24, int(r * 6))
    return [(cx + r * math.cos(2 * math.pi * k / steps), cy + r * math.sin(2 * math.pi * k / steps))
            for k in range(steps)]


def ellipse(cx, cy, rx, ry, angle=0.0, steps=96):
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def stroke(points, width, closed=False):
    """A polyline as polygons: a quad a segment and a disc at every joint."""
    half = width / 2.0
    pts = list(points) + ([points[0]] if closed else [])
    polys = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        if length == 0:
            continue
        nx, ny = -dy / length * half, dx / length * half
        polys.append([[(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                       (x0 - nx, y0 - ny)]])
    for (x, y) in pts:
        polys.append([circle(x, y, half, 12)])
    return polys


def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def soft_blobs(w, h, blobs):
    """Soft-edged coverage from Gaussian blobs (cx, cy, rx, ry, weight)."""
    cov = [0.0] * (w * h)
    for cx, cy, rx, ry, weight in blobs:
        x0, x1 = max(0, int(cx - 3 * rx)), min(w, int(cx + 3 * rx) + 1)
        y0, y1 = max(0, int(cy - 3 * ry)), min(h, int(cy + 3 * ry) + 1)
        for y in range(y0, y1):
            dy = ((y + 0.5 - cy) / ry) ** 2
            base = y * w
            for x in range(x0, x1):
                d = ((x + 0.5 - cx) / rx) ** 2 + dy
                if d < 9:
                    cov[base + x] += weight * math.exp(-d)
    return [1.0 - math.exp(-c) for c in cov]


# ---- The pictures ------------------------------------------------------------

def program_icon(size):
    """A dark blue disc with the earth's limb, an orbit and a satellite."""
    s = size / 48.0
    img = Image(size, size)
    disc = coverage(size, size, [[circle(24 * s, 24 * s, 23 * s)]])
    img.paint(disc, lambda x, y: mix((40, 90, 170), (8, 22, 60), y / size))
    earth = [c for c in circle(24 * s, 62 * s, 30 * s)]
    inside = coverage(size, size, [[earth]])
    img.paint([min(a, b) for a, b in zip(inside, disc)],
              lambda x, y: mix((70, 170, 90), (30, 110, 60), (y - 32 * s) / (16 * s)))
    orbit = stroke(ellipse(24 * s, 22 * s, 19 * s, 8 * s, -0.45), 2.2 * s, closed=True)
    img.paint([min(a, b) for a, b in zip(coverage(size, size, orbit), disc)], (235, 240, 255))
    # The satellite: a body with two panels, on the orbit's upper right.
    sx, sy = 36.5 * s, 11.5 * s
    panels = [[[(sx - 9 * s, sy - 2 * s), (sx - 3 * s, sy - 2 * s), (sx - 3 * s, sy + 2 * s),
                (sx - 9 * s, sy + 2 * s)]],
              [[(sx + 3 * s, sy - 2 * s), (sx + 9 * s, sy - 2 * s), (sx + 9 * s, sy + 2 * s),
                (sx + 3 * s, sy + 2 * s)]]]
    img.paint(coverage(size, size, panels), (90, 200, 255))
    img.paint(coverage(size, size, [[circle(sx, sy, 3 * s)]]), (255, 215, 40))
    return img


def skerrow_logo():
    """The maker's mark, 60 x 62: a skerry (a rock in the sea) under a star."""
    w, h = 60, 62
    img = Image(w, h)
    shield = [(4, 4), (56, 4), (56, 34), (30, 58), (4, 34)]
    sc = coverage(w, h, [[shield]])
    img.paint(sc, lambda x, y: mix((20, 70, 110), (8, 30, 60), y / h))
    rock = [(12, 40), (22, 22), (30, 28), (38, 18), (50, 40)]
    img.paint([min(a, b) for a, b in zip(coverage(w, h, [[rock]]), sc)],
              lambda x, y: mix((170, 160, 140), (90, 80, 70), (y - 18) / 22))
    for k, yy in enumerate((42, 48)):
        wave = [(6 + t, yy + 2.2 * math.sin((t + 4 * k) / 3.2)) for t in range(0, 49, 2)]
        img.paint([min(a, b) for a, b in zip(coverage(w, h, stroke(wave, 2.2)), sc)],
                  (200, 235, 255))
    star = []
    for k in range(10):
        r = 6.5 if k % 2 == 0 else 2.6
        t = -math.pi / 2 + k * math.pi / 5
        star.append((30 + r * math.cos(t), 12.5 + r * math.sin(t)))
    img.paint(coverage(w, h, [[star]]), (255, 220, 60))
    img.paint(coverage(w, h, stroke(shield, 2.0, closed=True)), (230, 200, 90))
    return img


def about_background():
    """Night sky over the earth's limb, dark enough for yellow and blue text."""
    w, h = 400, 300
    img = Image(w, h)
    img.fill(lambda x, y: mix((6, 10, 36), (18, 34, 80), y / h))
    rnd = random.Random(7)
    stars = []
    for _ in range(70):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.8)
        stars.append([circle(x, y, rnd.uniform(0.4, 1.1), 10)])
    img.paint(coverage(w, h, stars), (235, 235, 255), 0.8)
    glow = soft_blobs(w, h, [(200, 560, 420, 300, 0.9)])
    img.paint(glow, (60, 120, 220), 0.45)
    limb = coverage(w, h, [[circle(200, 1150, 900, 720)]])
    img.paint(limb, lambda x, y: mix((30, 80, 150), (10, 30, 70), (y - 250) / 50))
    orbit = stroke(ellipse(200, 250, 260, 60, -0.12, 160), 1.2, closed=True)
    img.paint(coverage(w, h, orbit), (150, 190, 255), 0.35)
    return img


def sky_background():
    """The chart's built-in sky: blue above, hazy near the horizon, a few
    thin clouds. Stretched to the chart, so it keeps to soft shapes."""
    w, h = 640, 400
    img = Image(w, h)
    img.fill(lambda x, y: mix((70, 130, 205), (205, 228, 245), (y / h) ** 1.3))
    rnd = random.Random(3)
    blobs = []
    for cx, cy, spread in ((120, 85, 80), (430, 55, 110), (575, 175, 60), (260, 225, 90),
                           (70, 300, 50), (470, 290, 70)):
        for _ in range(int(spread / 5)):
            dx = rnd.gauss(0, spread / 2.2)
            blobs.append((cx + dx, cy + rnd.gauss(0, 5) - 6 * math.exp(-(dx / spread) ** 2),
                          rnd.uniform(12, 30), rnd.uniform(5, 10), 0.35))
    img.paint(soft_blobs(w, h, blobs), (255, 255, 255), 0.8)
    return img


def arrow(direction):
    """A 16 x 16 pan-button arrow pointing left, right, up or down."""
    size = 16
    shape = [(3, 8), (9, 2), (9, 5.5), (13.5, 5.5), (13.5, 10.5), (9, 10.5), (9, 14)]
    turn = {"left": 0, "up": 1, "right": 2, "down": 3}[direction]
    for _ in range(turn):  # a quarter turn clockwise about the centre
        shape = [(size - y, x) for x, y in shape]
    img = Image(size, size)
    img.paint(coverage(size, size, [[shape]]), (40, 60, 90))
    return img


def world_map(land_path):
    """The built-in 640 x 320 equirectangular earth: longitude -180 to 180
    across, latitude 90 to -90 down."""
    w, h = 640, 320
    with open(land_path, encoding="utf-8") as f:
        land = json.load(f)

    def to_pixels(ring, shift):
        return [((lon + shift + 180.0) / 360.0 * w, (90.0 - lat) / 180.0 * h) for lon, lat in ring]

    def unwrap(ring):
        """Makes a ring that crosses the antimeridian continuous in
        longitude; a ring around a pole is closed along the pole."""
        out = [tuple(ring[0])]
        offset = 0.0
        for (lon0, _), (lon1, lat1) in zip(ring, ring[1:]):
            if lon1 - lon0 > 180:
                offset -= 360
            elif lon1 - lon0 < -180:
                offset += 360
            out.append((lon1 + offset, lat1))
        if abs(out[-1][0] - out[0][0]) > 180:
            pole = -90.0 if min(p[1] for p in out) < 0 else 90.0
            out += [(out[-1][0], pole), (out[0][0], pole)]
        return out

    polygons, ice = [], []
    for feature in land["features"]:
        geom = feature["geometry"]
        parts = geom["coordinates"] if geom["type"] == "MultiPolygon" else [geom["coordinates"]]
        for part in parts:
            lons = [p[0] for p in part[0]]
            lats = [p[1] for p in part[0]]
            rings = [unwrap(ring) for ring in part]
            greenland = -75 < min(lons) and max(lons) < -10 and min(lats) > 58 and max(lats) > 80
            target = ice if greenland or max(lats) < -60 else polygons
            # A polygon that leaves -180..180 after unwrapping shows again
            # from the other edge of the map.
            for shift in (-360.0, 0.0, 360.0):
                moved = [to_pixels(ring, shift) for ring in rings]
                if any(0 < x < w for ring in moved for x, _ in ring):
                    target.append(moved)

    img = Image(w, h)
    img.fill(lambda x, y: mix((28, 78, 140), (14, 40, 86), abs(y / h - 0.5) * 2))

    def land_colour(x, y):
        lat = abs(90.0 - y / h * 180.0)
        if lat < 25:
            return mix((52, 128, 58), (96, 140, 68), lat / 25)
        if lat < 55:
            return mix((96, 140, 68), (108, 128, 78), (lat - 25) / 30)
        return mix((108, 128, 78), (160, 168, 146), (lat - 55) / 25)

    land_cov = coverage(w, h, polygons)
    ice_cov = coverage(w, h, ice)
    img.paint(land_cov, land_colour)
    img.paint(ice_cov, lambda x, y: mix((236, 242, 248), (214, 224, 236), (y / h)))
    return img


def main():
    land_path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_LAND
    pictures = {
        "programicon": lambda: program_icon(48),
        "programiconbmp": lambda: program_icon(32),
        "skerrow": skerrow_logo,
        "aboutback": about_background,
        "sky1": sky_background,
        "left": lambda: arrow("left"),
        "right": lambda: arrow("right"),
        "up": lambda: arrow("up"),
        "down": lambda: arrow("down"),
        # The desktop menu's icon, installed into the hicolor theme; kept out
        # of the embedded pictures by its folder.
        "desktop/pelorin": lambda: program_icon(256),
    }
    if os.path.exists(land_path):
        pictures["defaultmap"] = lambda: world_map(land_path)
    else:
        print("no land polygons at %s: defaultmap left as it is" % land_path)
    for name, make in pictures.items():
        image = make()
        size = write_png(os.path.join(HERE, name + ".png"), image)
        print("%-15s %4d x %-4d %7d bytes" % (name, image.w, image.h, size))


if __name__ == "__main__":
    main()
