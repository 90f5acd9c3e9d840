// The drawn loops as regions: their orientation, their nesting, and the
// cutting of domains with holes into simply connected parts.
#pragma once

// Run once the input is read, before the sides are discretized; the loops
// must not cross. A loop strictly inside a domain's loop, touching it
// nowhere, belongs to the innermost such domain: running clockwise it is a
// hole and leaves the domain table, running counter-clockwise it is an
// inclusion and its domain gets its loop, reversed, as a hole. Every other
// clockwise loop is reversed, each side keeping its ends, kind, circle and
// code, with the line "  domain D runs clockwise: meshed reversed". A
// domain with holes is then replaced in the table by parts cut from it
// (region_cuts.h) that keep its number; their cut sides are shared sides
// of code 0. Error 7, naming the domain, when a hole cannot be cut.
void orient_loops_and_place_holes();
