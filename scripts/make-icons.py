#!/usr/bin/env python3
"""Writes the command panel's button pictures, data/icons/Image<N>.svg, and the tool rows' button
pictures, data/icons/<button>.svg, from small drawings."""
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
    3: "",  # drawn below
}


def letter(text, colour=INK, size=20, y=31):
    return (f'<text x="24" y="{y}" font-family="IPAGothic, sans-serif" font-size="{size}" font-weight="bold"'
            f' text-anchor="middle" fill="{colour}">{text}</text>')


def photo(fill="#9fd0f0"):
    return (f'<rect x="7" y="10" width="34" height="28" rx="2" fill="{fill}" stroke="#27406b" stroke-width="2"/>'
            '<circle cx="16" cy="18" r="3.5" fill="#ffd75e"/>'
            '<path d="M8 37 L19 25 L26 31 L33 24 L40 31 L40 37 Z" fill="#3fa34d"/>')


def frame(inner, outer="#c9a27a"):
    return (f'<rect x="6" y="8" width="36" height="32" fill="{outer}" stroke="#6b4a2b" stroke-width="2"/>' + inner)


def sheet(extra=""):
    return ('<path d="M12 6 L30 6 L38 14 L38 42 L12 42 Z" fill="#ffffff" stroke="#27406b" stroke-width="2.5"'
            ' stroke-linejoin="round"/><path d="M30 6 L30 14 L38 14" fill="none" stroke="#27406b" stroke-width="2"/>'
            + extra)


def clipboard(extra=""):
    return ('<rect x="10" y="9" width="28" height="33" rx="3" fill="#e9d3a8" stroke="#6b4a2b" stroke-width="2"/>'
            '<rect x="17" y="5" width="14" height="8" rx="2" fill="#8a97ad" stroke="#27406b" stroke-width="1.5"/>'
            + extra)


def cross(x, y, r=5, colour="#e8473f"):
    return (f'<line x1="{x-r}" y1="{y-r}" x2="{x+r}" y2="{y+r}" {stroke(colour, 3.5)}/>'
            f'<line x1="{x-r}" y1="{y+r}" x2="{x+r}" y2="{y-r}" {stroke(colour, 3.5)}/>')


def scanner(extra=""):
    return (f'<rect x="5" y="22" width="38" height="16" rx="3" {stroke(INK, 2.5, "#dfe7f3")}/>'
            f'<path d="M9 22 L15 10 L39 10 L39 22" {stroke(INK, 2)}/>'
            f'<line x1="9" y1="30" x2="39" y2="30" {stroke(ACCENT, 2.5)}/>' + extra)


def sliders():
    return (f'<line x1="8" y1="16" x2="40" y2="16" {stroke("#8a97ad", 3)}/><circle cx="30" cy="16" r="4.5" {stroke(INK, 2, "#ffd75e")}/>'
            f'<line x1="8" y1="32" x2="40" y2="32" {stroke("#8a97ad", 3)}/><circle cx="18" cy="32" r="4.5" {stroke(INK, 2, "#ffd75e")}/>')


def grid9(colours):
    out = ""
    for i, c in enumerate(colours):
        x, y = 8 + (i % 3) * 11, 8 + (i // 3) * 11
        out += f'<rect x="{x}" y="{y}" width="10" height="10" fill="{c}"/>'
    return out


def small_badge(body):
    return ('<circle cx="37" cy="37" r="8" fill="#ffffff" stroke="#e07b24" stroke-width="1.5"/>' + body)


# Tool-row buttons whose command is a panel button's take its picture.
SAME_AS_PANEL = {
    "OpenBtn": 29, "SaveBtn": 32, "sUndo": 28, "sbZoomIn": 25, "sbZoomOut": 33, "sbAuto1": 14, "sbAuto2": 13,
    "tb17": 12, "SpeedButton2": 34, "SpeedButton8": 11, "SpeedButton9": 10, "SpeedButton25": 6, "SpeedButton14": 7,
    "tb01": 27, "tb02": 26, "tb04": 23, "tb05": 24, "tb06": 22, "tb07": 21, "tb08": 16, "tb09": 15, "tb10": 20,
    "tb11": 19, "tb12": 18, "tb13": 17, "SpeedButton22": 2, "SpeedButton26": 4, "sbYUV": 5, "tb18": 9, "tb19": 30,
    "tb20": 31, "tb24": 36, "Image3": None,
}

TOOLS = {
    "SpeedButton1": grid9(["#9fd0f0", "#ffd75e", "#3fa34d", "#e8473f", "#9fd0f0", "#c9a27a", "#3b6fd4", "#dddddd", "#9fd0f0"]),
    "SpeedButton12": sheet('<rect x="16" y="20" width="18" height="16" fill="#e8473f" opacity="0.8"/>'),
    "SpeedButton13": sheet(letter("文", INK, 16, 35)),
    "SpeedButton18": (photo() + f'<path d="M40 8 A10 10 0 1 0 42 18" {stroke(ACCENT, 3)}/>'
                      f'<path d="M42 6 L42 14 L35 12" {stroke(ACCENT, 2.5)}/>'),
    "bClose": photo() + small_badge(cross(37, 37, 3.5)),
    "SpeedButton19": ICONS[32] + f'<path d="M30 40 L42 28 L45 31 L33 43 L29 44 Z" {stroke(ACCENT, 2, "#ffd75e")}/>',
    "SpeedButton47": scanner(f'<circle cx="36" cy="38" r="6" {stroke(ACCENT, 2, "#ffffff")}/>'),
    "SpeedButton10": scanner(f'<path d="M24 44 L24 34 M20 38 L24 44 L28 38" {stroke(ACCENT, 2.5)}/>'),
    "SpeedButton48": scanner('<rect x="28" y="35" width="12" height="9" fill="#ffffff" stroke="#27406b"/>'
                             '<rect x="31" y="32" width="12" height="9" fill="#ffffff" stroke="#27406b"/>'),
    "tb31": (f'<rect x="12" y="6" width="24" height="12" {stroke(INK, 2, "#ffffff")}/>'
             f'<rect x="5" y="18" width="38" height="16" rx="3" {stroke(INK, 2.5, "#9fb7de")}/>'
             f'<rect x="12" y="28" width="24" height="14" {stroke(INK, 2, "#ffffff")}/>'
             f'<line x1="16" y1="34" x2="32" y2="34" {stroke("#8a97ad", 1.5)}/>'),
    "CutBtn": (f'<circle cx="14" cy="36" r="5" {stroke()}/><circle cx="34" cy="36" r="5" {stroke()}/>'
               f'<path d="M17 32 L32 8 M31 32 L16 8" {stroke(INK, 3)}/>'),
    "CopyBtn": ('<rect x="8" y="6" width="22" height="28" fill="#dfe7f3" stroke="#27406b" stroke-width="2"/>'
                '<rect x="18" y="14" width="22" height="28" fill="#ffffff" stroke="#27406b" stroke-width="2"/>'
                f'<line x1="22" y1="22" x2="36" y2="22" {stroke("#8a97ad", 2)}/><line x1="22" y1="28" x2="36" y2="28" {stroke("#8a97ad", 2)}/>'),
    "PasteBtn": clipboard('<rect x="18" y="18" width="22" height="24" fill="#ffffff" stroke="#27406b" stroke-width="2"/>'
                          '<circle cx="24" cy="25" r="2.5" fill="#ffd75e"/><path d="M19 41 L26 32 L31 37 L39 29 L39 41 Z" fill="#3fa34d"/>'),
    "sbGousei": (photo() + '<rect x="22" y="22" width="20" height="18" fill="#ffffff" stroke="#e07b24" stroke-width="2"'
                 ' stroke-dasharray="3 2"/>' + f'<path d="M28 31 L36 31 M32 27 L32 35" {stroke(ACCENT, 2.5)}/>'),
    "SpeedButton21": clipboard(cross(24, 27, 7)),
    "SpeedButton20": ICONS[28] + small_badge(cross(37, 37, 3.5)),
    "SpeedButton16": f'<path d="M30 10 L14 24 L30 38" {stroke(INK, 4)}/>' + '<rect x="32" y="14" width="8" height="20" fill="#9fd0f0"/>',
    "SpeedButton17": f'<path d="M18 10 L34 24 L18 38" {stroke(INK, 4)}/>' + '<rect x="8" y="14" width="8" height="20" fill="#9fd0f0"/>',
    "sbFull": (f'<rect x="6" y="9" width="36" height="30" rx="2" {stroke(INK, 2.5, "#9fd0f0")}/>'
               f'<path d="M10 19 L10 13 L16 13 M32 13 L38 13 L38 19 M38 29 L38 35 L32 35 M16 35 L10 35 L10 29" {stroke(INK, 2.5)}/>'),
    "bPreviewArea": (photo() + '<rect x="18" y="16" width="16" height="14" fill="none" stroke="#e07b24" stroke-width="2.5"'
                     ' stroke-dasharray="3 2"/>'),
    "SpeedButton27": ICONS[12].replace("#e07b24", "#3b6fd4"),
    "sbGamma": grid9(["#555555", "#777777", "#999999", "#666666", "#888888", "#aaaaaa", "#777777", "#999999", "#bbbbbb"]),
    "SpeedButton33": gamma("-").replace(badge("-"), ""),
    "SpeedButton28": (letter("RGB", INK, 13, 20) + sliders().replace("16", "30").replace("32", "40")),
    "SpeedButton29": (letter("YUV", INK, 13, 20) + sliders().replace("16", "30").replace("32", "40")),
    "SpeedButton5": grid9(["#444444", "#666666", "#888888", "#555555", "#777777", "#999999", "#666666", "#888888", "#aaaaaa"]),
    "SpeedButton30": sun(5, 8),
    "SpeedButton6": grid9(["#222222", "#888888", "#eeeeee", "#444444", "#888888", "#cccccc", "#666666", "#888888", "#aaaaaa"]),
    "SpeedButton31": half_circle(),
    "SpeedButton7": grid9(["#b06060", "#c04040", "#e02020", "#909060", "#b0b040", "#d0d020", "#6060b0", "#4040c0", "#2020e0"]),
    "SpeedButton32": ('<path d="M14 10 C8 20 6 24 6 28 A8 8 0 0 0 22 28 C22 24 20 20 14 10 Z" fill="#e8473f"/>'
                      '<path d="M34 10 C28 20 26 24 26 28 A8 8 0 0 0 42 28 C42 24 40 20 34 10 Z" fill="#3b6fd4"/>'),
    "sbHistFunc": ("".join(f'<rect x="{6 + i * 5}" y="{40 - h}" width="4" height="{h}" fill="#8a97ad"/>'
                           for i, h in enumerate([6, 12, 20, 28, 22, 14, 8]))
                   + f'<path d="M6 40 L42 8" {stroke(ACCENT, 3)}/>'),
    "sbHist": "".join(f'<rect x="{6 + i * 5}" y="{40 - h}" width="4" height="{h}" fill="#27406b"/>'
                      for i, h in enumerate([6, 12, 20, 30, 22, 14, 8])),
    "SpeedButton3": (f'<rect x="6" y="6" width="28" height="28" {stroke("#8a97ad", 2)} stroke-dasharray="4 3"/>'
                     f'<rect x="6" y="22" width="12" height="12" {stroke(INK, 2.5, "#9fb7de")}/>'
                     f'<path d="M32 8 L20 20 M20 12 L20 20 L28 20" {stroke(ACCENT, 3)}/>' + letter("Ｑ", INK, 11, 45)),
    "SpeedButton4": (f'<rect x="6" y="22" width="12" height="12" {stroke(INK, 2.5, "#9fb7de")}/>'
                     f'<rect x="6" y="6" width="28" height="28" {stroke("#8a97ad", 2)} stroke-dasharray="4 3"/>'
                     f'<path d="M20 20 L32 8 M24 8 L32 8 L32 16" {stroke(ACCENT, 3)}/>' + letter("Ｑ", INK, 11, 45)),
    "tb16": ICONS[12].replace("#e07b24", "#3fa34d"),
    # Before and after: the photograph in its colours on the left, changed on the right.
    "sbCompare": ('<rect x="6" y="10" width="18" height="28" fill="#9fd0f0"/>'
                  '<path d="M6 38 L14 27 L24 33 L24 38 Z" fill="#3fa34d"/>'
                  '<rect x="24" y="10" width="18" height="28" fill="#e8d3a8"/>'
                  '<path d="M24 33 L32 26 L42 32 L42 38 L24 38 Z" fill="#a07c4a"/>'
                  f'<rect x="6" y="10" width="36" height="28" {stroke(INK, 2.5)}/>'
                  f'<line x1="24" y1="5" x2="24" y2="43" {stroke(ACCENT, 3)}/>'),
    "sbGuide": (f'<rect x="6" y="8" width="36" height="32" rx="3" fill="#008080"/>'
                f'<line x1="12" y1="17" x2="36" y2="17" {stroke("#ffffff", 2.5)}/><line x1="12" y1="24" x2="30" y2="24" {stroke("#ffffff", 2.5)}/>'
                f'<line x1="12" y1="31" x2="33" y2="31" {stroke("#ffffff", 2.5)}/>'),
    "sbTool": ('<rect x="5" y="10" width="38" height="10" fill="#dfe7f3" stroke="#27406b" stroke-width="2"/>'
               '<rect x="5" y="24" width="38" height="10" fill="#ffffff" stroke="#e07b24" stroke-width="2"/>'
               + letter("2", ACCENT, 10, 32)),
    "btnSai": (f'<path d="M10 38 C6 30 8 14 22 10 C36 6 44 18 38 26 C34 32 28 26 24 32 C20 38 14 42 10 38 Z" {stroke(INK, 2, "#f1dfc4")}/>'
               '<circle cx="18" cy="20" r="3" fill="#e8473f"/><circle cx="28" cy="16" r="3" fill="#3b6fd4"/>'
               '<circle cx="34" cy="22" r="2.5" fill="#3fa34d"/><circle cx="16" cy="30" r="2.5" fill="#ffd75e"/>'),
    "SpeedButton15": photo() + f'<rect x="3" y="6" width="42" height="36" rx="3" {stroke(ACCENT, 2)}/>',
    "tb03": (f'<path d="M12 24 A12 12 0 1 1 24 36" {stroke()}/><path d="M6 20 L12 26 L18 20" {stroke()}/>' + letter("180", ACCENT, 9, 28)),
    "SpeedButton24": (f'<rect x="12" y="12" width="22" height="22" transform="rotate(20 23 23)" {stroke(INK, 2.5, "#9fb7de")}/>'
                      f'<path d="M38 10 A18 18 0 0 1 40 30" {stroke(ACCENT, 2.5)}/>'),
    "SpeedButton34": grid9(["#e8473f", "#e8473f", "#3b6fd4", "#e8473f", "#3b6fd4", "#3b6fd4", "#ffd75e", "#ffd75e", "#3b6fd4"]) + badge("-"),
    "SpeedButton35": grid9(["#e8473f", "#f08040", "#ffd75e", "#a0d040", "#3fa34d", "#40c0c0", "#3b6fd4", "#8040c0", "#e040a0"]) + badge("+"),
    "tb14": ICONS[5] + letter("24", INK, 10, 45),
    "tb15": grid9(["#e8473f", "#3fa34d", "#3b6fd4"] * 3) + letter("256", INK, 10, 45),
    "SpeedButton23": ('<rect x="7" y="9" width="17" height="30" fill="#27406b"/><rect x="24" y="9" width="17" height="30" fill="#ffffff"'
                      ' stroke="#27406b" stroke-width="2"/><circle cx="15" cy="24" r="5" fill="#ffffff"/><circle cx="33" cy="24" r="5" fill="#27406b"/>'),
    "tb32": ('<circle cx="24" cy="24" r="15" fill="none" stroke="#e8473f" stroke-width="6" stroke-dasharray="16 100"/>'
             '<circle cx="24" cy="24" r="15" fill="none" stroke="#3fa34d" stroke-width="6" stroke-dasharray="0 31 16 100"/>'
             '<circle cx="24" cy="24" r="15" fill="none" stroke="#3b6fd4" stroke-width="6" stroke-dasharray="0 63 32 100"/>'
             f'<path d="M24 24 L34 14" {stroke(INK, 2.5)}/>'),
    "SpeedButton36": ICONS[9].replace('id="g"', 'id="d"').replace("url(#g)", "url(#d)").replace('stop-color="#ffffff" stop-opacity="0.7"', 'stop-color="#c9a27a" stop-opacity="0.7"'),
    "tb21": grid9(["#888888", "#888888", "#888888", "#888888", "#e8473f", "#888888", "#888888", "#888888", "#888888"]),
    "SpeedButton37": ('<rect x="7" y="9" width="34" height="30" fill="#9fb7de"/>'
                      + "".join(f'<rect x="{x}" y="{y}" width="2.5" height="2.5" fill="{c}"/>' for x, y, c in
                                [(10, 12, "#fff"), (18, 30, "#000"), (30, 15, "#fff"), (36, 33, "#000"), (14, 22, "#000"),
                                 (24, 20, "#fff"), (32, 26, "#000"), (20, 12, "#000"), (26, 34, "#fff"), (38, 20, "#fff")])),
    "tb22": frame('<rect x="12" y="14" width="24" height="20" fill="#9fd0f0"/>', "#dfe7f3"),
    "tb23": ('<rect x="6" y="8" width="36" height="32" fill="#dfe7f3" stroke="#6b4a2b" stroke-width="2"/>'
             '<ellipse cx="24" cy="24" rx="14" ry="11" fill="#9fd0f0"/>'),
    "tb25": ('<rect x="6" y="8" width="36" height="32" fill="#8a97ad"/><path d="M6 8 L42 8 L36 14 L12 14 L12 34 L6 40 Z" fill="#dfe7f3"/>'
             '<rect x="12" y="14" width="24" height="20" fill="#9fd0f0"/>'),
    "SpeedButton38": ('<rect x="6" y="8" width="36" height="32" fill="#c9a27a"/>'
                      '<path d="M12 16 Q16 12 20 16 T28 16 T36 16 L36 32 Q32 36 28 32 T20 32 T12 32 Z" fill="#9fd0f0"/>'),
    "SpeedButton39": ('<rect x="7" y="9" width="34" height="30" fill="#c9a27a"/>'
                      + "".join(f'<line x1="7" y1="{y}" x2="41" y2="{y}" stroke="#8a6a4a" stroke-width="1"/>' for y in range(12, 39, 4))),
    "tb26": ('<rect x="7" y="9" width="34" height="30" fill="#dfc9a8"/>'
             + "".join(f'<line x1="{x}" y1="9" x2="{x}" y2="39" stroke="#8a6a4a" stroke-width="1.2"/>' for x in range(10, 41, 4))
             + "".join(f'<line x1="7" y1="{y}" x2="41" y2="{y}" stroke="#8a6a4a" stroke-width="1.2"/>' for y in range(12, 39, 4))),
    "tb27": ('<rect x="7" y="9" width="34" height="30" fill="#efe3cf"/>'
             + "".join(f'<line x1="{x}" y1="9" x2="{x - 10}" y2="39" stroke="#b09a7a" stroke-width="0.8"/>' for x in range(14, 52, 3))),
    "SpeedButton40": grid9(["#3b6fd4", "#9fd0f0", "#3b6fd4", "#9fd0f0", "#ffd75e", "#9fd0f0", "#3fa34d", "#3fa34d", "#3fa34d"]),
    "SpeedButton41": ('<rect x="7" y="9" width="34" height="30" fill="#a0a0a0"/>'
                      '<path d="M14 32 L24 14 L34 32" fill="none" stroke="#ffffff" stroke-width="3"/>'
                      '<path d="M15 34 L25 16 L35 34" fill="none" stroke="#505050" stroke-width="2"/>'),
    "SpeedButton42": ('<rect x="7" y="9" width="34" height="30" fill="#111111"/>'
                      '<path d="M12 34 L20 18 L28 28 L36 14" fill="none" stroke="#ffffff" stroke-width="2"/>' + letter("1", ACCENT, 10, 20)),
    "SpeedButton43": ('<rect x="7" y="9" width="34" height="30" fill="#111111"/>'
                      '<circle cx="24" cy="26" r="9" fill="none" stroke="#ffffff" stroke-width="2"/>' + letter("2", ACCENT, 10, 20)),
    "SpeedButton44": "".join(f'<circle cx="24" cy="24" r="{r}" {stroke("#3b6fd4", 2)}/>' for r in (4, 9, 14, 19)),
    "SpeedButton45": f'<path d="M24 24 C24 20 30 20 30 24 C30 30 20 30 18 24 C16 16 30 12 35 22 C40 32 26 40 16 34 C8 28 10 14 20 10" {stroke("#3b6fd4", 2.5)}/>',
    "SpeedButton46": ('<rect x="7" y="9" width="34" height="30" fill="#9fd0f0"/>'
                      + "".join(f'<rect x="{x}" y="{y}" width="6" height="6" fill="#ffffff" opacity="0.55"/>'
                                for x, y in [(9, 11), (21, 11), (33, 11), (15, 19), (27, 19), (9, 27), (21, 27), (33, 27)])),
    "tb28": photo() + f'<rect x="15" y="16" width="18" height="16" {stroke(ACCENT, 2.5)}/>',
    "tb29": ('<rect x="6" y="8" width="36" height="32" fill="#dfe7f3" stroke="#27406b" stroke-width="2"/>'
             + "".join(f'<rect x="{x}" y="{y}" width="10" height="8" fill="#9fd0f0" stroke="#3b6fd4"/>'
                       for x in (9, 19, 29) for y in (11, 20, 29))),
    "tb30": photo() + f'<path d="M36 2 L36 14 M31 9 L36 14 L41 9" {stroke(ACCENT, 3)}/>',
    "SpeedButton49": ('<rect x="4" y="6" width="40" height="36" fill="#27406b"/><rect x="9" y="11" width="30" height="26" fill="#ffffff"/>'
                      '<rect x="12" y="14" width="24" height="20" fill="#9fd0f0"/>'),
}

# The panel's spare button opens and closes the menu and tool rows.
ICONS[3] = ('<rect x="8" y="10" width="32" height="6" rx="2" fill="#27406b"/>'
            '<rect x="8" y="21" width="32" height="6" rx="2" fill="#27406b"/>'
            '<rect x="8" y="32" width="32" height="6" rx="2" fill="#e07b24"/>')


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
    for name, number in SAME_AS_PANEL.items():
        if number is None:
            continue
        with open(os.path.join(OUT, f"{name}.svg"), "w", encoding="utf-8") as f:
            f.write(tile(ICONS[number]))
    for name, body in TOOLS.items():
        with open(os.path.join(OUT, f"{name}.svg"), "w", encoding="utf-8") as f:
            f.write(tile(body))
    with open(os.path.join(OUT, "kumirona.svg"), "w", encoding="utf-8") as f:
        f.write(tile(APP_ICON, fill="#f9fbff"))


if __name__ == "__main__":
    main()
