#!/usr/bin/env python3
"""Meshes the square plate of side 4 with a circular hole of radius 1 drawn
as a square and a clockwise circle, against the same plate cut by hand into
four domains (as examples/holed_plate.dat is), over a range of sizes.

Usage: PYTHONPATH=build /usr/bin/python3 scripts/hole-survey.py

For each outer size and hole size it prints the element counts, the mean
and largest element distortion and the smallest internal angle of both
meshes; the circle is drawn with vertices at 0, 90, 180 and 270 degrees.
"""
import math

import kirom


def drawn(outer, hole):
    square = [(-2, -2, outer, 1), (2, -2, outer, 1), (2, 2, outer, 1), (-2, 2, outer, 1)]
    circle = [(1, 0, hole, 2, -1), (0, -1, hole, 2, -1), (-1, 0, hole, 2, -1), (0, 1, hole, 2, -1)]
    return [square, circle]


def by_hand(outer, hole):
    quarters = []
    for k in range(4):
        a0 = -math.pi / 4 + k * math.pi / 2
        a1 = a0 + math.pi / 2
        r = 2 * math.sqrt(2)
        quarters.append([(math.cos(a0), math.sin(a0), hole, 0), (r * math.cos(a0), r * math.sin(a0), outer, 1),
                         (r * math.cos(a1), r * math.sin(a1), outer, 0), (math.cos(a1), math.sin(a1), hole, 2, -1)])
    return quarters


def measured(domains):
    m = kirom.mesh(domains=domains, options={"statistics": True, "draw": False})
    s = m.statistics
    return "%5d %6.3f %5.2f %5.1f" % (len(m.quads), s["distortion"]["mean"], s["distortion"]["max"], s["angles"]["min"])


def main():
    print("outer  hole | drawn: elems  mean   max  min angle | by hand: elems  mean   max  min angle | ratio")
    sizes = [(s, s) for s in (0.05, 0.08, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5)]
    sizes += [(0.3, 0.15), (0.4, 0.15), (0.3, 0.1), (0.2, 0.05)]
    for outer, hole in sizes:
        a, b = measured(drawn(outer, hole)), measured(by_hand(outer, hole))
        ratio = int(a.split()[0]) / int(b.split()[0])
        print("%5.2f %5.2f | %s | %s | %.3f" % (outer, hole, a, b, ratio))


if __name__ == "__main__":
    main()
