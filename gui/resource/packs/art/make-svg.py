#!/usr/bin/env python3
"""Writes the SVG sources of the packed pictures (art/res/*.svg, art/theme/gui/*.svg).

One flat style: white surfaces, 1px neutral borders, one blue accent (#3b8cff to #2563eb, the
product icon's blue). regenerate.sh renders the sources into the PNG files beside them.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

ACCENT_TOP, ACCENT_BOTTOM = "#3b8cff", "#2563eb"
HOVER_TOP, HOVER_BOTTOM = "#5ea1ff", "#3b7df2"
PRESS_TOP, PRESS_BOTTOM = "#2563eb", "#1e50cc"
ACCENT_DISABLED = "#c3d3ee"
INK = "#3a444a"          # text colour of the windows (58, 68, 74)
GLYPH = "#6b7482"        # window-control glyphs
GLYPH_MUTED = "#a0a7b2"
BORDER = "#d3d8df"
BORDER_HOVER = "#9cc0fb"
BORDER_DISABLED = "#e3e6ea"
FILL_DISABLED = "#f4f5f7"
CONTROL_HOVER = "#e9eef5"
CONTROL_DOWN = "#dbe3ee"
LATIN = "Liberation Sans"
CJK = "WenQuanYi Micro Hei"


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def vgrad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient>')


def hgrad(gid, left, right):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="{left}"/><stop offset="1" stop-color="{right}"/>'
            f'</linearGradient>')


def framed(w, h, fill, stroke, radius=3):
    """A 1px outlined box on the pixel grid."""
    return svg(w, h, f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{radius}" '
                     f'fill="{fill}" stroke="{stroke}"/>')


def accent_box(w, h, top, bottom, radius=4):
    return svg(w, h, f'<rect width="{w}" height="{h}" rx="{radius}" fill="url(#g)"/>',
               vgrad("g", top, bottom))


def flat_box(w, h, colour, radius=4):
    return svg(w, h, f'<rect width="{w}" height="{h}" rx="{radius}" fill="{colour}"/>')


def logo(size, x=0, y=0):
    """The product mark: the blue rounded square with the white V."""
    s = size / 256.0
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<rect x="8" y="8" width="240" height="240" rx="56" fill="url(#logo)"/>'
            f'<path d="M70 74 L128 186 L186 74" fill="none" stroke="#ffffff" '
            f'stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/></g>')


LOGO_DEFS = vgrad("logo", ACCENT_TOP, ACCENT_BOTTOM)


def cross(cx, cy, half, colour, width):
    a, b = cx - half, cx + half
    c, d = cy - half, cy + half
    return (f'<path d="M{a} {c} L{b} {d} M{b} {c} L{a} {d}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round" fill="none"/>')


def control(w, h, glyph, state):
    """A title-bar control: glyph on a plate that shows on hover and press."""
    plate = {"normal": "none", "hover": CONTROL_HOVER, "down": CONTROL_DOWN}[state]
    ink = INK if state != "normal" else GLYPH
    body = f'<rect width="{w}" height="{h}" fill="{plate}"/>' + glyph(w, h, ink)
    return svg(w, h, body)


def glyph_close(w, h, ink):
    return cross(w / 2, h / 2, 4, ink, 1.2)


def glyph_min(w, h, ink):
    x0 = w / 2 - 5
    return f'<rect x="{x0}" y="{h / 2}" width="10" height="1" fill="{ink}"/>'


def glyph_max(w, h, ink):
    x0, y0 = w / 2 - 5 + 0.5, h / 2 - 5 + 0.5
    return f'<rect x="{x0}" y="{y0}" width="9" height="9" fill="none" stroke="{ink}"/>'


def glyph_restore(w, h, ink):
    x0, y0 = w / 2 - 5 + 0.5, h / 2 - 3 + 0.5
    return (f'<rect x="{x0}" y="{y0}" width="7" height="7" fill="none" stroke="{ink}"/>'
            f'<path d="M{x0 + 2} {y0 - 2} H{x0 + 9} V{y0 + 5}" fill="none" stroke="{ink}"/>')


def small_close(state):
    """The 16px close button of the uninstaller's windows."""
    if state == "disable":
        return svg(16, 16, cross(8, 8, 3.5, "#d3d8df", 1.5))
    plate = {"normal": "none", "hover": "#e8f1ff", "down": "#d3e4ff"}[state]
    ink = {"normal": GLYPH_MUTED, "hover": ACCENT_BOTTOM, "down": PRESS_BOTTOM}[state]
    return svg(16, 16, f'<circle cx="8" cy="8" r="8" fill="{plate}"/>' + cross(8, 8, 3.5, ink, 1.5))


def check_mark(size, colour):
    k = size / 16.0
    return (f'<path d="M{4.2 * k} {8.3 * k} L{6.9 * k} {10.9 * k} L{11.8 * k} {5.4 * k}" '
            f'fill="none" stroke="{colour}" stroke-width="{1.7 * k}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def checkbox_empty(state, size=16):
    fill, stroke = {"normal": ("#ffffff", "#b8c0cc"), "hover": ("#ffffff", ACCENT_TOP),
                    "pressdown": ("#e6efff", ACCENT_BOTTOM),
                    "disable": (FILL_DISABLED, BORDER_DISABLED)}[state]
    return svg(size, size, f'<rect x="1.5" y="1.5" width="{size - 3}" height="{size - 3}" '
                           f'rx="2.5" fill="{fill}" stroke="{stroke}"/>')


def checkbox_checked(state, size=16):
    top, bottom = {"normal": (ACCENT_TOP, ACCENT_BOTTOM), "hover": (HOVER_TOP, HOVER_BOTTOM),
                   "pressdown": (PRESS_TOP, PRESS_BOTTOM),
                   "disable": (ACCENT_DISABLED, ACCENT_DISABLED)}[state]
    inset = 1 if size == 16 else 0
    body = (f'<rect x="{inset}" y="{inset}" width="{size - 2 * inset}" '
            f'height="{size - 2 * inset}" rx="3" fill="url(#g)"/>' + check_mark(size, "#ffffff"))
    return svg(size, size, body, vgrad("g", top, bottom))


def secondary_button(w, h, state, radius=3.5):
    fill, stroke = {"normal": ("#ffffff", BORDER), "hover": ("#f4f8ff", ACCENT_TOP),
                    "down": ("#e4eeff", ACCENT_BOTTOM), "focus": ("#ffffff", ACCENT_TOP),
                    "disable": (FILL_DISABLED, BORDER_DISABLED)}[state]
    return framed(w, h, fill, stroke, radius)


def edit_box(w, h, state):
    fill, stroke = {"normal": ("#ffffff", BORDER), "hover": ("#ffffff", BORDER_HOVER),
                    "focus": ("#ffffff", ACCENT_TOP), "pressdown": ("#ffffff", ACCENT_BOTTOM),
                    "disable": (FILL_DISABLED, BORDER_DISABLED)}[state]
    return framed(w, h, fill, stroke, 3)


def shadow():
    """Soft drop shadow for the 12px nine-grid window border.

    The window's content starts 8px in with 5px rounded corners; the shadow fades from there to
    transparent at the outer edge, and a faint 1px line marks the content's own edge. Edges are
    straight gradients and corners radial ones, so the edge tiles stretch without steps; the
    inside stays transparent because the border is drawn over the content.
    """
    size, inset, radius = 66, 8, 5
    ramp = [(0.0, 0.16), (0.2, 0.11), (0.45, 0.055), (0.7, 0.02), (1.0, 0.0)]

    def stops(scale=1.0, start=0.0):
        return "".join(f'<stop offset="{start + o * (1 - start):.4f}" stop-color="#0b1f3f" '
                       f'stop-opacity="{a * scale:.4f}"/>' for o, a in ramp)

    far = size - inset
    defs = (f'<linearGradient id="top" x1="0" y1="{inset}" x2="0" y2="0" '
            f'gradientUnits="userSpaceOnUse">{stops()}</linearGradient>'
            f'<linearGradient id="bottom" x1="0" y1="{far}" x2="0" y2="{size}" '
            f'gradientUnits="userSpaceOnUse">{stops()}</linearGradient>'
            f'<linearGradient id="left" x1="{inset}" y1="0" x2="0" y2="0" '
            f'gradientUnits="userSpaceOnUse">{stops()}</linearGradient>'
            f'<linearGradient id="right" x1="{far}" y1="0" x2="{size}" y2="0" '
            f'gradientUnits="userSpaceOnUse">{stops()}</linearGradient>')
    corner_reach = inset + radius
    start = radius / corner_reach
    centres = {"tl": (corner_reach, corner_reach), "tr": (size - corner_reach, corner_reach),
               "bl": (corner_reach, size - corner_reach),
               "br": (size - corner_reach, size - corner_reach)}
    for name, (cx, cy) in centres.items():
        defs += (f'<radialGradient id="{name}" cx="{cx}" cy="{cy}" r="{corner_reach}" '
                 f'gradientUnits="userSpaceOnUse"><stop offset="0" stop-opacity="0"/>'
                 f'<stop offset="{start - 0.001:.4f}" stop-opacity="0"/>{stops(1.0, start)}'
                 f'</radialGradient>')
    c = corner_reach
    body = [
        f'<rect x="{c}" y="0" width="{size - 2 * c}" height="{inset}" fill="url(#top)"/>',
        f'<rect x="{c}" y="{far}" width="{size - 2 * c}" height="{inset}" fill="url(#bottom)"/>',
        f'<rect x="0" y="{c}" width="{inset}" height="{size - 2 * c}" fill="url(#left)"/>',
        f'<rect x="{far}" y="{c}" width="{inset}" height="{size - 2 * c}" fill="url(#right)"/>',
        f'<rect x="0" y="0" width="{c}" height="{c}" fill="url(#tl)"/>',
        f'<rect x="{size - c}" y="0" width="{c}" height="{c}" fill="url(#tr)"/>',
        f'<rect x="0" y="{size - c}" width="{c}" height="{c}" fill="url(#bl)"/>',
        f'<rect x="{size - c}" y="{size - c}" width="{c}" height="{c}" fill="url(#br)"/>',
        f'<rect x="{inset + 0.5}" y="{inset + 0.5}" width="{size - 2 * inset - 1}" '
        f'height="{size - 2 * inset - 1}" rx="{radius - 0.5}" fill="none" stroke="#0b1f3f" '
        f'stroke-opacity="0.10"/>',
    ]
    return svg(size, size, "\n".join(body), defs)


def background():
    """The progress window: white, with a light blue wash and two quiet discs at the top."""
    w, h = 520, 326
    defs = (f'<linearGradient id="wash" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#eaf2ff"/><stop offset="1" stop-color="#ffffff"/>'
            f'</linearGradient>')
    body = (f'<rect width="{w}" height="{h}" fill="#ffffff"/>'
            f'<rect width="{w}" height="190" fill="url(#wash)"/>'
            f'<circle cx="478" cy="-18" r="128" fill="{ACCENT_TOP}" fill-opacity="0.06"/>'
            f'<circle cx="540" cy="92" r="84" fill="{ACCENT_TOP}" fill-opacity="0.05"/>'
            f'<circle cx="-40" cy="300" r="90" fill="{ACCENT_TOP}" fill-opacity="0.03"/>')
    return svg(w, h, body, defs)


def product_picture():
    """Mark and name of the product, centred in 236 x 42."""
    body = (logo(42, 38, 0) +
            f'<text x="92" y="32" font-family="{LATIN}" font-size="30" font-weight="bold" '
            f'fill="#24303c" letter-spacing="0.5">Velora</text>')
    return svg(236, 42, body, LOGO_DEFS)


def title_picture():
    body = (logo(16) +
            f'<text x="22" y="12.5" font-family="{CJK}" font-size="12" fill="{INK}">'
            f'Velora 卸载程序</text>')
    return svg(152, 16, body, LOGO_DEFS)


def retry_icon():
    body = (f'<circle cx="32" cy="32" r="30" fill="#eaf2ff"/>'
            f'<path d="M44.1 23 A15 15 0 1 0 47 32" fill="none" stroke="url(#g)" '
            f'stroke-width="4.5" stroke-linecap="round"/>'
            f'<path d="M47.5 14.5 L47.6 25.6 L36.6 24.2 Z" fill="{ACCENT_TOP}" '
            f'stroke="{ACCENT_TOP}" stroke-width="1.5" stroke-linejoin="round"/>')
    return svg(64, 64, body, vgrad("g", ACCENT_TOP, ACCENT_BOTTOM))


def notice_icon():
    body = (f'<circle cx="8" cy="8" r="7.5" fill="url(#g)"/>'
            f'<rect x="7.25" y="7" width="1.5" height="5" rx="0.75" fill="#ffffff"/>'
            f'<circle cx="8" cy="4.75" r="1" fill="#ffffff"/>')
    return svg(16, 16, body, vgrad("g", ACCENT_TOP, ACCENT_BOTTOM))


def mask(w, h):
    return svg(w, h, f'<rect width="{w}" height="{h}" rx="6" fill="#0b1f3f" fill-opacity="0.35"/>')


def bar(w, h, paint, defs=""):
    return svg(w, h, f'<rect width="{w}" height="{h}" rx="{min(w, h) / 2}" fill="{paint}"/>', defs)


def app_pictures():
    p = {}
    p["button_click"] = accent_box(37, 30, PRESS_TOP, PRESS_BOTTOM)
    p["button_hover"] = accent_box(37, 30, HOVER_TOP, HOVER_BOTTOM)
    p["button_normal"] = accent_box(37, 30, ACCENT_TOP, ACCENT_BOTTOM)
    p["button_disable"] = flat_box(37, 30, ACCENT_DISABLED)
    for state in ("hover", "normal", "down", "disable"):
        p["close_" + state] = small_close(state)
    p["background"] = background()
    p["retry_icon"] = retry_icon()
    p["progressbar"] = bar(24, 2, "url(#g)", hgrad("g", ACCENT_TOP, ACCENT_BOTTOM))
    p["progressbar_bk"] = bar(34, 2, "#e3e8ef")
    p["install_normal"] = product_picture()
    p["title"] = title_picture()
    for state in ("disable", "down", "hover", "normal"):
        p["cancel_" + state] = secondary_button(39, 30, state)
    return p


def theme_pictures():
    p = {}
    for name, state in (("hover", "hover"), ("normal", "normal"), ("pushed", "down")):
        p["btn_4word_" + name] = secondary_button(60, 20, state, 3)
    for name, state in (("disable", "disable"), ("focus", "focus"), ("hover", "hover"),
                        ("normal", "normal"), ("pressdown", "down")):
        p["button_" + name] = secondary_button(15, 22, state, 3)
    for state in ("disable", "hover", "normal", "pressdown"):
        p["checkbox_default_" + state] = checkbox_empty(state)
        p["checkbox_selected_" + state] = checkbox_checked(state)
    p["checkbox_normal"] = checkbox_empty("normal")
    p["checkbox_selected"] = checkbox_checked("normal", 14)
    for state in ("down", "hover", "normal"):
        p["close_" + state] = control(44, 22, glyph_close, state)
        p["max_" + state] = control(28, 22, glyph_max, state)
        p["min_" + state] = control(28, 22, glyph_min, state)
        p["restore_" + state] = control(28, 22, glyph_restore, state)
    for state in ("disable", "focus", "hover", "pressdown"):
        p["edit_" + state] = edit_box(17, 24, state)
    p["edit_normal"] = edit_box(28, 16, "normal")
    p["head"] = svg(40, 40, logo(40), LOGO_DEFS)
    p["icon_background_hover"] = flat_box(20, 20, CONTROL_HOVER)
    p["icon_background_pressdown"] = flat_box(20, 20, CONTROL_DOWN)
    p["icon_notice"] = notice_icon()
    p["icon"] = svg(16, 16, logo(16), LOGO_DEFS)
    p["mask_dialog"] = mask(225, 225)
    p["mask_mainframe"] = mask(210, 510)
    p["mask_popup"] = mask(150, 150)
    p["shadow"] = shadow()
    p["slider_normal"] = bar(2, 48, "#c3cad4")
    p["slider_hover"] = bar(2, 48, "#98a2b0")
    p["slider_pressdown"] = bar(2, 48, ACCENT_TOP)
    p["scroll_bk"] = svg(10, 11, '<rect width="10" height="11" fill="#f1f3f6"/>')
    return p


def write(folder, pictures):
    os.makedirs(folder, exist_ok=True)
    for name, text in pictures.items():
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    write(os.path.join(HERE, "res"), app_pictures())
    write(os.path.join(HERE, "theme", "gui"), theme_pictures())
