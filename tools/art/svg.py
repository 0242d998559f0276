"""A tiny SVG writer limited to what nanosvg (SDL2_image) rasterises.

Only presentation attributes are written (no CSS), gradients live in <defs> under generated ids, and
groups nest through a context manager so drawing helpers can place themselves with a transform.
"""
import contextlib
import pathlib


def num(value):
    """Short decimal text: the sprites are diffed in review, so no float noise."""
    if isinstance(value, float):
        text = f"{value:.2f}".rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text
    return str(value)


def attrs_text(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append(f'{name}="{num(value)}"')
    return " ".join(parts)


def percent(fraction):
    """Gradient geometry as a percentage: nanosvg reads a bare number in bounding-box units as user
    units, which collapses the gradient to its last stop."""
    return None if fraction is None else f"{num(float(fraction) * 100)}%"


def points_text(points):
    return " ".join(f"{num(float(x))},{num(float(y))}" for x, y in points)


class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self._defs = []
        self._stack = [[]]
        self._next_id = 0

    # Gradients ---------------------------------------------------------------------------------

    def _new_id(self, prefix):
        self._next_id += 1
        return f"{prefix}{self._next_id}"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, color = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else None
            out.append(f"<stop {attrs_text({'offset': float(offset), 'stop_color': color, 'stop_opacity': opacity})}/>")
        return "".join(out)

    def linear(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0):
        """A gradient across the shape's bounding box, top to bottom by default; returns the fill value."""
        gid = self._new_id("l")
        a = attrs_text({"id": gid, "x1": percent(x1), "y1": percent(y1), "x2": percent(x2), "y2": percent(y2)})
        self._defs.append(f"<linearGradient {a}>{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self._new_id("r")
        a = attrs_text({"id": gid, "cx": percent(cx), "cy": percent(cy), "r": percent(r), "fx": percent(fx),
                        "fy": percent(fy)})
        self._defs.append(f"<radialGradient {a}>{self._stops(stops)}</radialGradient>")
        return f"url(#{gid})"

    # Elements ----------------------------------------------------------------------------------

    def element(self, tag, **attrs):
        self._stack[-1].append(f"<{tag} {attrs_text(attrs)}/>")

    def rect(self, x, y, w, h, r=0, **attrs):
        self.element("rect", x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, **attrs)

    def circle(self, cx, cy, r, **attrs):
        self.element("circle", cx=cx, cy=cy, r=r, **attrs)

    def ellipse(self, cx, cy, rx, ry, **attrs):
        self.element("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **attrs)

    def line(self, x1, y1, x2, y2, **attrs):
        self.element("line", x1=x1, y1=y1, x2=x2, y2=y2, **attrs)

    def polygon(self, points, **attrs):
        self.element("polygon", points=points_text(points), **attrs)

    def polyline(self, points, **attrs):
        attrs.setdefault("fill", "none")
        self.element("polyline", points=points_text(points), **attrs)

    def path(self, d, **attrs):
        self.element("path", d=d, **attrs)

    @contextlib.contextmanager
    def group(self, transform=None, opacity=None):
        self._stack.append([])
        try:
            yield self
        finally:
            body = "".join(self._stack.pop())
            a = attrs_text({"transform": transform, "opacity": opacity})
            self._stack[-1].append(f"<g {a}>{body}</g>" if a else f"<g>{body}</g>")

    def box(self, x, y, size, unit=100.0, opacity=None):
        """A group in which a unit x unit square maps to `size` x `size` with its top-left at (x, y)."""
        return self.group(transform=f"translate({num(float(x))} {num(float(y))}) scale({num(size / unit)})",
                          opacity=opacity)

    def centred(self, cx, cy, size, unit=100.0, opacity=None, rotate=0.0, flip=False):
        """As `box`, centred on (cx, cy), optionally rotated (degrees) and mirrored left to right."""
        s = size / unit
        t = f"translate({num(float(cx))} {num(float(cy))})"
        if rotate:
            t += f" rotate({num(float(rotate))})"
        t += f" scale({num(-s if flip else s)} {num(s)}) translate({num(-unit / 2)} {num(-unit / 2)})"
        return self.group(transform=t, opacity=opacity)

    # Output ------------------------------------------------------------------------------------

    def text(self):
        assert len(self._stack) == 1, "unclosed group"
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">')
        defs = f"<defs>{''.join(self._defs)}</defs>" if self._defs else ""
        return head + defs + "".join(self._stack[0]) + "</svg>\n"

    def write(self, path):
        path = pathlib.Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(self.text(), encoding="utf-8")


def icon_sprite(size, draw, fill=1.0):
    """A square sprite of `size` with `draw(svg)` filling `fill` of it, centred."""
    s = Svg(size, size)
    with s.centred(size / 2, size / 2, size * fill):
        draw(s)
    return s
