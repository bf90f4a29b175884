"""Small helpers for writing Hoardspire's SVG art.

The game rasterizes its art with SDL_image's nanosvg, which understands shapes, paths,
strokes, linear and radial gradients and opacity, but no text, filters, masks, patterns or
clip paths. Everything here stays inside that set. Shading is done the way the art
direction asks: a flat colour with a second, darker tone, made with a gradient whose two
stops sit close together (a soft edge between light and shade) over the shape's bounding
box, so any shape gets its two tones without a clip path.
"""

import math
import os

OUTLINE = "#2B1D14"
OUTLINE_W = 6.0

GOLD = "#F5B82E"
GOLD_HI = "#FFD966"
GOLD_SH = "#B7791F"
RED = "#D9483B"
STONE_BLUE = "#4FA3E0"
PARCHMENT = "#EAD7A4"
NAVY = "#1B2340"
GRASS = "#6DBE45"
TEXT_LIGHT = "#FFF6E0"


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(*(x + (y - x) * t for x, y in zip(ra, rb)))


def dark(c, f=0.22):
    """A shade of c: toward a warm dark brown rather than black, so shadows stay friendly."""
    return mix(c, "#3A2230", f)


def light(c, f=0.35):
    return mix(c, "#FFFDF2", f)


def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def pts(points):
    return " ".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in points)


class Svg:
    """One SVG document: gradient definitions (shared by key) and body elements."""

    def __init__(self, width, height, minx=0.0, miny=0.0, anchor=None, slice_=None, comments=()):
        self.width, self.height = width, height
        self.minx, self.miny = minx, miny
        self.anchor = anchor  # picture pixels, or None
        self.slice = slice_
        self.comments = list(comments)
        self.data = {}  # more data-* attributes of the root element, name -> numbers
        self.scale = 1.0  # of the drawing group opened by world_svg
        self.defs = []
        self.body = []
        self._grads = {}

    # --- gradients -------------------------------------------------------------------
    def _grad(self, key, text_fn):
        if key not in self._grads:
            gid = "g%d" % len(self._grads)
            self._grads[key] = gid
            self.defs.append(text_fn(gid))
        return "url(#%s)" % self._grads[key]

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100, user=False):
        """stops: [(offset 0..1, colour[, opacity])]; coordinates in % (or user units)."""
        key = ("lin", tuple(tuple(s) for s in stops), x1, y1, x2, y2, user)
        unit = "" if user else "%"
        extra = ' gradientUnits="userSpaceOnUse"' if user else ""

        def text(gid):
            st = "".join(
                '<stop offset="%s%%" stop-color="%s"%s/>'
                % (fmt(s[0] * 100.0), s[1], (' stop-opacity="%s"' % fmt(s[2])) if len(s) > 2 else "")
                for s in stops)
            return ('<linearGradient id="%s" x1="%s%s" y1="%s%s" x2="%s%s" y2="%s%s"%s>%s</linearGradient>'
                    % (gid, fmt(x1), unit, fmt(y1), unit, fmt(x2), unit, fmt(y2), unit, extra, st))
        return self._grad(key, text)

    def radial(self, stops, cx=50, cy=50, r=50, fx=None, fy=None, user=False):
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        key = ("rad", tuple(tuple(s) for s in stops), cx, cy, r, fx, fy, user)
        unit = "" if user else "%"
        extra = ' gradientUnits="userSpaceOnUse"' if user else ""

        def text(gid):
            st = "".join(
                '<stop offset="%s%%" stop-color="%s"%s/>'
                % (fmt(s[0] * 100.0), s[1], (' stop-opacity="%s"' % fmt(s[2])) if len(s) > 2 else "")
                for s in stops)
            return ('<radialGradient id="%s" cx="%s%s" cy="%s%s" r="%s%s" fx="%s%s" fy="%s%s"%s>%s</radialGradient>'
                    % (gid, fmt(cx), unit, fmt(cy), unit, fmt(r), unit, fmt(fx), unit, fmt(fy), unit, extra, st))
        return self._grad(key, text)

    def tone(self, base, shade=None, split=0.62, soft=0.05, direction="br"):
        """Two-tone fill: base on the lit side, shade past the split, with a soft edge.

        direction: where the shade lies — "br" (lower right, light from the upper left),
        "bl", "b" (below), "r" (right), "l" (left)."""
        shade = shade or dark(base)
        vec = {"br": (15, 0, 85, 100), "bl": (85, 0, 15, 100), "b": (0, 0, 0, 100),
               "r": (0, 0, 100, 0), "l": (100, 0, 0, 0), "t": (0, 100, 0, 0)}[direction]
        a, b = max(0.0, split - soft), min(1.0, split + soft)
        return self.linear([(0, base), (a, base), (b, shade), (1, shade)], *vec)

    def glow(self, colour, opacity=0.8):
        """Radial glow fading to nothing at its edge."""
        return self.radial([(0, colour, opacity), (0.45, colour, opacity * 0.55), (1, colour, 0)])

    # --- elements --------------------------------------------------------------------
    def raw(self, text):
        self.body.append(text)

    def comment(self, text):
        self.body.append("<!-- %s -->" % text.replace("--", "-"))

    @staticmethod
    def _style(fill, stroke, sw, opacity, extra):
        s = ' fill="%s"' % (fill if fill else "none")
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(float(sw)))
        if opacity is not None and opacity < 1:
            s += ' opacity="%s"' % fmt(float(opacity))
        for k, v in extra.items():
            s += ' %s="%s"' % (k.replace("_", "-"), v)
        return s

    def path(self, d, fill=None, stroke=OUTLINE, sw=OUTLINE_W, opacity=None, **extra):
        self.body.append('<path d="%s"%s/>' % (d, self._style(fill, stroke, sw, opacity, extra)))

    def poly(self, points, fill=None, stroke=OUTLINE, sw=OUTLINE_W, opacity=None, **extra):
        self.body.append('<polygon points="%s"%s/>' % (pts(points), self._style(fill, stroke, sw, opacity, extra)))

    def line(self, points, stroke=OUTLINE, sw=OUTLINE_W, opacity=None, **extra):
        self.body.append('<polyline points="%s"%s/>' % (pts(points), self._style(None, stroke, sw, opacity, extra)))

    def circle(self, cx, cy, r, fill=None, stroke=OUTLINE, sw=OUTLINE_W, opacity=None, **extra):
        self.body.append('<circle cx="%s" cy="%s" r="%s"%s/>' % (
            fmt(float(cx)), fmt(float(cy)), fmt(float(r)), self._style(fill, stroke, sw, opacity, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=OUTLINE, sw=OUTLINE_W, opacity=None, **extra):
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            fmt(float(cx)), fmt(float(cy)), fmt(float(rx)), fmt(float(ry)),
            self._style(fill, stroke, sw, opacity, extra)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=OUTLINE, sw=OUTLINE_W, opacity=None, **extra):
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (
            fmt(float(x)), fmt(float(y)), fmt(float(w)), fmt(float(h)), fmt(float(rx)),
            self._style(fill, stroke, sw, opacity, extra)))

    def open(self, transform=None, opacity=None):
        attrs = ""
        if transform:
            attrs += ' transform="%s"' % transform
        if opacity is not None:
            attrs += ' opacity="%s"' % fmt(float(opacity))
        self.body.append("<g%s>" % attrs)

    def close(self):
        self.body.append("</g>")

    # --- common bits -----------------------------------------------------------------
    def shadow(self, cx, cy, rx, ry, opacity=0.3):
        """Soft ground shadow under a standing model. The renderer draws it, not the picture:
        it stays on the ground while the model hops, hovers, lunges or topples. Recorded as
        data-shadow="cx cy rx ry opacity" in picture pixels from the anchor (y down)."""
        k = self.scale
        self.data["shadow"] = (cx * k, cy * k, rx * k, ry * k, opacity)

    def sparkle(self, x, y, r, colour="#FFFFFF", opacity=0.95):
        k = r * 0.22
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
            x, y - r, x + k, y - k, x + r, y, x + k, y + k, x, y + r, x - k, y + k, x - r, y, x - k, y - k, x, y - r))
        self.path(d, fill=colour, stroke=None, opacity=opacity)

    # --- output ----------------------------------------------------------------------
    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s"' % (
            fmt(float(self.width)), fmt(float(self.height)), fmt(float(self.minx)), fmt(float(self.miny)),
            fmt(float(self.width)), fmt(float(self.height)))
        if self.anchor is not None:
            head += ' data-anchor="%s %s"' % (fmt(float(self.anchor[0])), fmt(float(self.anchor[1])))
        if self.slice is not None:
            head += ' data-slice="%s"' % " ".join(fmt(float(v)) for v in self.slice)
        for name, values in self.data.items():
            head += ' data-%s="%s"' % (name, " ".join(fmt(float(v)) for v in values))
        out = [head + ">"]
        for c in self.comments:
            out.append("<!-- %s -->" % c.replace("--", "-"))
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.body)
        if getattr(self, "scaled", False):
            out.append("</g>")
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())


def world_svg(left, top, right, bottom, comments=(), scale=1.0):
    """A world model whose anchor (0, 0) is its feet / bottom centre; the frame runs from
    (left, top) to (right, bottom) in drawing units. With scale != 1 the drawing is wrapped
    in a scale group and the picture's frame (and pixel size) shrinks or grows with it."""
    left, top, right, bottom = left * scale, top * scale, right * scale, bottom * scale
    w, h = right - left, bottom - top
    svg = Svg(w, h, left, top, anchor=(-left, -top), comments=comments)
    if scale != 1.0:
        svg.open("scale(%s)" % fmt(float(scale)))
        svg.scaled = True
        svg.scale = scale
    return svg


def rot(x, y, deg):
    a = math.radians(deg)
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


def art_root():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "assets", "art"))


# The menu's entry tiles: a blue rounded tile with a gold inner line and a shine, the same
# for every entry, whichever generator draws its picture.
MENU_TILE = "#34508F"
MENU_TILE_SH = "#1E2C5A"


def menu_tile_frame(s, size=150, face=MENU_TILE, face2=MENU_TILE_SH, sw=5.0):
    s.rect(8, 12, size - 16, size - 16, rx=30, fill=dark(face2, 0.4), stroke=OUTLINE, sw=sw)
    s.rect(8, 6, size - 16, size - 16, rx=30, fill=s.radial([(0, light(face, 0.25)), (0.75, face), (1, face2)],
                                                           40, 30, 80), stroke=OUTLINE, sw=sw)
    s.rect(16, 14, size - 32, size - 32, rx=23, fill=None, stroke=GOLD, sw=4, opacity=0.9)
    s.path("M30,26 Q75,16 120,26", fill=None, stroke="#FFFFFF", sw=4, opacity=0.35)
