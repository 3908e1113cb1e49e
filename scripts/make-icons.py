#!/usr/bin/env python3
"""Writes the command panel's button pictures, data/icons/Image<N>.svg, from small drawings."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "icons")
INK = "#27406b"
ACCENT = "#e07b24"


def stroke(colour=INK, width=3, fill="none"):
    return f'fill="{fill}" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


def tile(body, fill="#ffffff"):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">'
        f'<rect x="1.5" y="1.5" width="45" height="45" rx="8" fill="{fill}" stroke="#b8c4d8" stroke-width="1.5"/>'
        f"{body}</svg>\n"
    )


def sun(r, rays):
    body = f'<circle cx="24" cy="24" r="{r}" {stroke(fill="#ffd75e")}/>'
    import math
    for i in range(rays):
        a = 2 * math.pi * i / rays
        x1, y1 = 24 + (r + 3) * math.cos(a), 24 + (r + 3) * math.sin(a)
        x2, y2 = 24 + (r + 8) * math.cos(a), 24 + (r + 8) * math.sin(a)
        body += f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" {stroke()}/>'
    return body


def badge(sign, x=38, y=38):
    line = f'<line x1="{x-4}" y1="{y}" x2="{x+4}" y2="{y}" {stroke(ACCENT, 3.5)}/>'
    if sign == "+":
        line += f'<line x1="{x}" y1="{y-4}" x2="{x}" y2="{y+4}" {stroke(ACCENT, 3.5)}/>'
    return f'<circle cx="{x}" cy="{y}" r="7.5" fill="#ffffff" stroke="{ACCENT}" stroke-width="1.5"/>' + line


def half_circle():
    return (f'<circle cx="22" cy="22" r="13" {stroke()}/>'
            '<path d="M22 9 A13 13 0 0 1 22 35 Z" fill="#27406b"/>')


def gamma(sign):
    return (f'<path d="M8 36 C16 36 18 12 34 10" {stroke()}/>'
            f'<path d="M8 36 L8 8 M8 36 L36 36" {stroke("#8a97ad", 2)}/>' + badge(sign))


def magnifier(sign):
    body = f'<circle cx="20" cy="20" r="11" {stroke()}/><line x1="28" y1="28" x2="39" y2="39" {stroke(INK, 5)}/>'
    body += f'<line x1="15" y1="20" x2="25" y2="20" {stroke()}/>'
    if sign == "+":
        body += f'<line x1="20" y1="15" x2="20" y2="25" {stroke()}/>'
    return body


def arrow_turn(left):
    if left:
        return (f'<path d="M34 30 A12 12 0 1 0 14 18" {stroke()}/>'
                f'<path d="M8 14 L14 20 L19 13" {stroke()}/>')
    return (f'<path d="M14 30 A12 12 0 1 1 34 18" {stroke()}/>'
            f'<path d="M40 14 L34 20 L29 13" {stroke()}/>')


def flip(vertical):
    if vertical:
        return (f'<path d="M10 20 L24 8 L38 20 Z" {stroke(INK, 2, "#9fb7de")}/>'
                f'<line x1="6" y1="24" x2="42" y2="24" {stroke(ACCENT, 2)} stroke-dasharray="3 3"/>'
                f'<path d="M10 28 L24 40 L38 28 Z" {stroke(INK, 2)}/>')
    return (f'<path d="M20 10 L8 24 L20 38 Z" {stroke(INK, 2, "#9fb7de")}/>'
            f'<line x1="24" y1="6" x2="24" y2="42" {stroke(ACCENT, 2)} stroke-dasharray="3 3"/>'
            f'<path d="M28 10 L40 24 L28 38 Z" {stroke(INK, 2)}/>')


def drops(sign):
    return ('<path d="M14 10 C8 20 6 24 6 28 A8 8 0 0 0 22 28 C22 24 20 20 14 10 Z" fill="#e8473f"/>'
            '<path d="M30 14 C25 22 23 25 23 29 A7 7 0 0 0 37 29 C37 25 35 22 30 14 Z" fill="#3fa34d"/>'
            + badge(sign))


def contrast(sign):
    return half_circle() + badge(sign)


def wand(colour):
    body = f'<line x1="10" y1="38" x2="30" y2="18" {stroke(INK, 4)}/>'
    body += f'<path d="M34 6 L36 12 L42 14 L36 16 L34 22 L32 16 L26 14 L32 12 Z" fill="{ACCENT}"/>'
    if colour:
        body += ('<circle cx="14" cy="12" r="4" fill="#e8473f"/><circle cx="22" cy="8" r="3" fill="#3fa34d"/>'
                 '<circle cx="40" cy="30" r="4" fill="#3b6fd4"/>')
    else:
        body += '<circle cx="14" cy="12" r="3" fill="#8a97ad"/><circle cx="40" cy="30" r="3" fill="#8a97ad"/>'
    return body


ICONS = {
    29: ('<path d="M6 14 L6 38 L40 38 L40 18 L22 18 L18 14 Z" fill="#ffd75e" stroke="#27406b" stroke-width="2.5"'
         ' stroke-linejoin="round"/><path d="M24 34 L24 22 M19 27 L24 22 L29 27" ' + stroke() + '/>'),
    32: ('<path d="M8 8 L34 8 L40 14 L40 40 L8 40 Z" fill="#9fb7de" stroke="#27406b" stroke-width="2.5"'
         ' stroke-linejoin="round"/><rect x="14" y="8" width="16" height="10" fill="#ffffff" stroke="#27406b"'
         ' stroke-width="2"/><rect x="13" y="26" width="22" height="14" fill="#ffffff" stroke="#27406b"'
         ' stroke-width="2"/>'),
    22: gamma("-"),
    21: gamma("+"),
    20: contrast("-"),
    19: contrast("+"),
    25: magnifier("+"),
    33: magnifier("-"),
    28: (f'<path d="M14 20 L34 20 A8 8 0 0 1 34 36 L20 36" {stroke()}/><path d="M20 12 L12 20 L20 28" {stroke()}/>'),
    38: (f'<path d="M34 20 L14 20 A8 8 0 0 0 14 36 L28 36" {stroke()}/><path d="M28 12 L36 20 L28 28" {stroke()}/>'),
    27: arrow_turn(True),
    26: arrow_turn(False),
    24: flip(True),
    23: flip(False),
    34: (f'<rect x="6" y="22" width="14" height="18" {stroke(INK, 2.5)}/>'
         f'<rect x="6" y="8" width="34" height="32" {stroke("#8a97ad", 2)} stroke-dasharray="4 3"/>'
         f'<path d="M22 26 L36 12 M28 12 L36 12 L36 20" {stroke(ACCENT, 3)}/>'),
    18: drops("-"),
    17: drops("+"),
    16: sun(6, 8).replace("#ffd75e", "#b59a45") + badge("-"),
    15: sun(6, 8) + badge("+"),
    12: ('<rect x="7" y="9" width="34" height="30" rx="3" fill="#dfe7f3"/>'
         + "".join(f'<circle cx="{x}" cy="{y}" r="1.6" fill="#8a97ad"/>'
                   for x, y in [(12, 14), (20, 30), (30, 17), (36, 33), (16, 24), (26, 35), (34, 24)])
         + f'<path d="M10 40 L22 28" {stroke(INK, 4)}/>'
         + '<path d="M30 6 L32 11 L37 13 L32 15 L30 20 L28 15 L23 13 L28 11 Z" fill="#e07b24"/>'),
    14: wand(False),
    13: wand(True),
    11: "".join(f'<path d="M24 {8 - d} L{40 + d} {38 + d / 2} L{8 - d} {38 + d / 2} Z" fill="#27406b"'
                f' fill-opacity="0.22"/>' for d in (6, 4, 2, 0, -2)),
    10: ('<path d="M24 8 L40 38 L8 38 Z" fill="#27406b"/>'
         '<path d="M24 8 L40 38 L8 38 Z" fill="none" stroke="#ffffff" stroke-width="1.2"/>'),
    2: ('<rect x="7" y="9" width="11" height="30" fill="#222222"/><rect x="18" y="9" width="11" height="30"'
        ' fill="#888888"/><rect x="29" y="9" width="12" height="30" fill="#dddddd"/>'
        '<rect x="7" y="9" width="34" height="30" fill="none" stroke="#27406b" stroke-width="2"/>'),
    4: ('<rect x="7" y="9" width="34" height="30" fill="#c9a27a" stroke="#6b4a2b" stroke-width="2"/>'
        '<circle cx="18" cy="19" r="4" fill="#f1dfc4"/><path d="M8 38 L20 26 L28 32 L34 24 L40 30 L40 38 Z"'
        ' fill="#7a5431"/>'),
    5: ('<circle cx="18" cy="18" r="10" fill="#e8473f" opacity="0.8"/><circle cx="30" cy="18" r="10"'
        ' fill="#3fa34d" opacity="0.8"/><circle cx="24" cy="29" r="10" fill="#3b6fd4" opacity="0.8"/>'),
    6: (f'<path d="M14 6 L14 34 L42 34" {stroke(INK, 3.5)}/><path d="M6 14 L34 14 L34 42" {stroke(ACCENT, 3.5)}/>'),
    7: ('<text x="24" y="35" font-family="IPAGothic, sans-serif" font-size="30" font-weight="bold"'
        ' text-anchor="middle" fill="#27406b">A</text>'
        f'<line x1="10" y1="40" x2="38" y2="40" {stroke(ACCENT, 2.5)}/>'),
    8: ('<path d="M8 10 L40 10 A4 4 0 0 1 44 14 L44 28 A4 4 0 0 1 40 32 L22 32 L13 40 L15 32 L8 32 A4 4 0 0 1'
        ' 4 28 L4 14 A4 4 0 0 1 8 10 Z" fill="#ffffff" stroke="#27406b" stroke-width="2.5"'
        ' stroke-linejoin="round"/><line x1="12" y1="18" x2="36" y2="18" ' + stroke(INK, 2) + '/>'
        '<line x1="12" y1="24" x2="28" y2="24" ' + stroke(INK, 2) + '/>'),
    9: ('<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/><stop offset="0.55"'
        ' stop-color="#ffffff" stop-opacity="0.7"/><stop offset="1" stop-color="#27406b" stop-opacity="0"/>'
        '</radialGradient></defs><rect x="7" y="9" width="34" height="30" fill="#7d93b8"/>'
        '<ellipse cx="24" cy="24" rx="15" ry="13" fill="url(#g)"/>'),
    30: ('<defs><radialGradient id="w" cx="0.5" cy="0.5" r="0.5"><stop offset="0.5" stop-color="#7d93b8"/><stop offset="1"'
         ' stop-color="#ffffff"/></radialGradient></defs><rect x="7" y="9" width="34" height="30" fill="url(#w)"'
         ' stroke="#b8c4d8"/>'),
    31: ('<path d="M24 6 A11 11 0 0 0 17 26 L17 32 L31 32 L31 26 A11 11 0 0 0 24 6 Z" fill="#ffd75e"'
         ' stroke="#27406b" stroke-width="2.5" stroke-linejoin="round"/>'
         f'<line x1="18" y1="37" x2="30" y2="37" {stroke()}/><line x1="20" y1="42" x2="28" y2="42" {stroke()}/>'),
    36: ('<defs><radialGradient id="f" cx="0.5" cy="0.5" r="0.5"><stop offset="0.45" stop-color="#7d93b8"/><stop offset="1"'
         ' stop-color="#000000"/></radialGradient></defs><rect x="6" y="8" width="36" height="32" fill="url(#f)"/>'),
    37: ('<rect x="6" y="8" width="36" height="32" fill="#c9a27a" stroke="#6b4a2b" stroke-width="2"/>'
         '<rect x="13" y="15" width="22" height="18" fill="#9fd0f0" stroke="#6b4a2b" stroke-width="1.5"/>'
         '<path d="M13 33 L21 24 L27 29 L35 21 L35 33 Z" fill="#3fa34d"/>'),
    3: "",
}


# The program's own icon: a photograph with a retouching sparkle.
APP_ICON = ('<rect x="5" y="9" width="38" height="30" rx="3" fill="#9fd0f0" stroke="#27406b" stroke-width="2.5"/>'
            '<circle cx="15" cy="18" r="4" fill="#ffd75e"/>'
            '<path d="M6 38 L19 24 L27 31 L34 23 L42 31 L42 38 Z" fill="#3fa34d"/>'
            '<path d="M37 3 L39.5 9.5 L46 12 L39.5 14.5 L37 21 L34.5 14.5 L28 12 L34.5 9.5 Z" fill="#e07b24"'
            ' stroke="#ffffff" stroke-width="1"/>')


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, body in ICONS.items():
        with open(os.path.join(OUT, f"Image{number}.svg"), "w", encoding="utf-8") as f:
            f.write(tile(body))
    with open(os.path.join(OUT, "kumirona.svg"), "w", encoding="utf-8") as f:
        f.write(tile(APP_ICON, fill="#f9fbff"))


if __name__ == "__main__":
    main()
