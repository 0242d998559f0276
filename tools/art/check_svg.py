"""Checks that generated SVGs stay inside what nanosvg (SDL2_image) draws: a whitelist of elements
and attributes, explicit width/height matching the viewBox, every url(#id) defined, and gradient geometry in percentages (nanosvg takes a bare number in
bounding-box units for user units and paints the last stop only)."""
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
ELEMENTS = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
            "linearGradient", "radialGradient", "stop"}
ATTRIBUTES = {"width", "height", "viewBox", "transform", "opacity", "fill", "fill-opacity", "fill-rule",
              "stroke", "stroke-width", "stroke-opacity", "stroke-linejoin", "stroke-linecap", "stroke-dasharray",
              "stroke-miterlimit", "d", "x", "y", "rx", "ry", "cx", "cy", "r", "fx", "fy", "x1", "y1", "x2", "y2",
              "points", "id", "offset", "stop-color", "stop-opacity", "gradientUnits", "gradientTransform"}

GRADIENT_GEOMETRY = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}


def problems(text):
    """Every rule the SVG text breaks, as readable lines (empty when it is fine)."""
    found = []
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"not well-formed XML: {error}"]
    if root.tag != NS + "svg":
        return ["root element is not <svg>"]
    width, height, box = root.get("width"), root.get("height"), root.get("viewBox")
    if not (width and height and box):
        found.append("width, height and viewBox must all be given")
    elif box.split() != ["0", "0", width, height]:
        found.append(f"viewBox {box!r} does not match {width} x {height}")
    ids = {el.get("id") for el in root.iter() if el.get("id")}
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag not in ELEMENTS:
            found.append(f"element <{tag}> is not drawn by nanosvg")
        for name, value in el.attrib.items():
            if name not in ATTRIBUTES:
                found.append(f"attribute {name!r} on <{tag}>")
            if tag.endswith("Gradient") and name in GRADIENT_GEOMETRY and not value.endswith("%"):
                found.append(f"gradient {name}={value!r} must be a percentage for nanosvg")
            for ref in re.findall(r"url\(#([^)]+)\)", value):
                if ref not in ids:
                    found.append(f"url(#{ref}) is not defined")
    return found


def main(paths):
    bad = 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in problems(f.read()):
                print(f"{path}: {line}")
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
