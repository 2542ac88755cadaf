#!/usr/bin/env python3
"""Turns a terminal screen captured with its colours (tmux capture-pane -e -p) into one HTML
page that looks like an 80 x 25 colour terminal, for the screenshots of the README.

    python3 scripts/ansi-to-html.py "title" < screen.txt > screen.html
"""
import html
import re
import sys

# The sixteen colours as a VGA text screen shows them.
PALETTE = [
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
]
DEFAULT = PALETTE[7]
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def colour_of(codes, colour):
    values = [int(c) for c in codes.split(";") if c != ""] or [0]
    i = 0
    while i < len(values):
        v = values[i]
        if v in (0, 39):
            colour = DEFAULT
        elif 30 <= v <= 37:
            colour = PALETTE[v - 30]
        elif 90 <= v <= 97:
            colour = PALETTE[v - 90 + 8]
        elif v == 38 and i + 2 < len(values) and values[i + 1] == 5:
            colour = PALETTE[values[i + 2]] if values[i + 2] < 16 else DEFAULT
            i += 2
        i += 1
    return colour


def main():
    title = sys.argv[1] if len(sys.argv) > 1 else "korvel2"
    colour = DEFAULT
    out = []
    for line in sys.stdin.read().rstrip("\n").split("\n")[:25]:
        pos = 0
        for match in SGR.finditer(line):
            text = line[pos:match.start()]
            if text:
                out.append('<span style="color:%s">%s</span>' % (colour, html.escape(text)))
            colour = colour_of(match.group(1), colour)
            pos = match.end()
        text = line[pos:]
        if text:
            out.append('<span style="color:%s">%s</span>' % (colour, html.escape(text)))
        out.append("\n")
    sys.stdout.write(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title><style>\n"
        "html,body{margin:0;background:#000}\n"
        "pre{margin:0;padding:10px 12px;width:80ch;height:25lh;font:16px/20px 'DejaVu Sans Mono',monospace;"
        "color:%s;background:#000}\n"
        "</style></head><body><pre>%s</pre></body></html>\n" % (html.escape(title), DEFAULT, "".join(out)))


main()
