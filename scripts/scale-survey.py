#!/usr/bin/env python3
"""Meshes the same geometry in many units with two builds of kirom-batch.

Usage: scale-survey.py BASE_BATCH NEW_BATCH OUT_DIR [JOBS]

Inputs: every shipped example, and a square, an L-shape and the plate with
a hole at about 10^3, 10^4 and 10^5 elements. Each is meshed as it is and
with every coordinate, size and radius (submesh ones too) multiplied by
10^-6 .. 10^6, 10^9, 10^12, 2^-6, 2^-7 and 0.012, by both builds (with
--postscript, so that the hardcopy is compared too).

Checks, printed as a table and a summary:
  (a) a run that the base build meshes soundly (status 0, ".. Mesh valid",
      at least one element) gives the same status, console text and files
      with the new build;
  (b) every run of the new build ends with status 0 and a valid mesh whose
      element count is within 1 % of the new build's unscaled count.
The exit status is 1 when (a) fails anywhere; (b) only reports.
"""
import concurrent.futures
import os
import resource
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLES = ["frontal_plate", "grid3x3", "holed_plate", "holed_plate_submesh",
            "lshape", "nodes_on_submesh", "plate", "two_squares"]
# "1" is the input as written.
SCALES = ([("1", 1.0)] + [(f"1e{p}", float(f"1e{p}")) for p in [*range(-6, 0), *range(1, 7), 9, 12]]
          + [("2^-6", 2.0 ** -6), ("2^-7", 2.0 ** -7), ("0.012", 0.012)])
RUN = "Contour c.dat\nOutput c.inp\nNoDraw\n"


def square(h):
    return (f"1\n0\n4\n0 0 {h} 0\n1 0 {h} 0\nlin\n1 1 {h} 0\nlin\n0 1 {h} 0\nlin\nlin\n")


def lshape(h):
    return (f"1\n0\n6\n0 0 {h} 0\n2 0 {h} 0\nlin\n2 1 {h} 0\nlin\n1 1 {h} 0\nlin\n"
            f"1 2 {h} 0\nlin\n0 2 {h} 0\nlin\nlin\n")


def holed(inner, outer):
    with open(os.path.join(ROOT, "examples", "holed_plate.dat")) as f:
        text = f.read()
    return text.replace(" 0.15 ", f" {inner} ").replace(" 0.4 ", f" {outer} ")


# Element sizes for about 10^3, 10^4 and 10^5 elements.
SHAPES = {
    "square1e3": square(0.03125), "square1e4": square(0.01), "square1e5": square(0.00316),
    "lshape1e3": lshape(0.055), "lshape1e4": lshape(0.0174), "lshape1e5": lshape(0.0055),
    "holed1e3": holed(0.0636, 0.1697), "holed1e4": holed(0.0201, 0.0537),
    "holed1e5": holed(0.00636, 0.01697),
}


def scaled(word, f):
    return repr(float(word) * f)


def scale_line(line, count, skip, f):
    words = line.split()
    return " ".join(scaled(w, f) if skip <= i < skip + count else w for i, w in enumerate(words))


def scale_contour(text, f):
    lines = text.splitlines()
    out, i = [], 0

    def kind():
        nonlocal i
        arc = lines[i].startswith("arc")
        out.append(lines[i])
        i += 1
        if arc:
            out.append(scale_line(lines[i], 1, 0, f))
            i += 1

    domains = int(lines[0].split()[0])
    out += lines[0:2]
    i = 2
    for _ in range(domains):
        n = int(lines[i].split()[0])
        out.append(lines[i])
        i += 1
        for v in range(n):
            out.append(scale_line(lines[i], 3, 0, f))
            i += 1
            if v > 0:
                kind()
        if i < len(lines) and (lines[i].startswith("lin") or lines[i].startswith("arc")):
            kind()
    out += lines[i:]
    return "\n".join(out) + "\n"


def scale_submesh(text, f):
    lines = text.splitlines()
    nodes = int(lines[0].split()[0])
    return "\n".join(scale_line(l, 3, 1, f) if 2 <= k < 2 + nodes else l
                     for k, l in enumerate(lines)) + "\n"


def inputs_of(name):
    """The parameter file's name and {file name: text} of an input."""
    if name in SHAPES:
        return "c.par", {"c.par": RUN, "c.dat": SHAPES[name]}
    par = name + ".par"
    files = {}
    with open(os.path.join(ROOT, "examples", par)) as f:
        files[par] = f.read()
    for line in files[par].splitlines():
        words = line.split()
        if len(words) >= 2 and words[0][:4] in ("Cont", "Subm"):
            with open(os.path.join(ROOT, "examples", words[1])) as f:
                files[words[1]] = f.read()
    return par, files


def submesh_names(par_text):
    return {w[1] for w in (l.split() for l in par_text.splitlines()) if len(w) >= 2 and w[0][:4] == "Subm"}


def prepare(out, name, label, f):
    """Writes the case's input files into out/inputs/NAME@LABEL."""
    folder = os.path.join(out, "inputs", f"{name}@{label}")
    par, files = inputs_of(name)
    subs = submesh_names(files[par])
    os.makedirs(folder, exist_ok=True)
    for file, text in files.items():
        if label != "1" and file != par:
            text = scale_submesh(text, f) if file in subs else scale_contour(text, f)
        with open(os.path.join(folder, file), "w") as o:
            o.write(text)
    return folder, par


# Address space for one run: the program's 4 GiB stack reservation and 4 GiB
# more, so that a run whose memory use runs away stops soon.
ADDRESS_SPACE = 8 << 30


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


def run(batch, build, folder, par, out):
    """Runs one build on a copy of the inputs; returns (status, seconds, run folder)."""
    where = os.path.join(out, build, os.path.basename(folder))
    shutil.rmtree(where, ignore_errors=True)
    shutil.copytree(folder, where)
    start = time.monotonic()
    with open(os.path.join(where, "stdout.txt"), "w") as o, open(os.path.join(where, "stderr.txt"), "w") as e:
        try:
            status = subprocess.run([batch, "--postscript", par], cwd=where, stdin=subprocess.DEVNULL,
                                    stdout=o, stderr=e, timeout=900, preexec_fn=limit_memory).returncode
        except subprocess.TimeoutExpired:
            status = "timeout"
    seconds = time.monotonic() - start
    with open(os.path.join(where, "status.txt"), "w") as s:
        s.write(f"{status}\n")
    return status, seconds, where


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def elements(where):
    """The element count of the mesh file (the run's only .inp file)."""
    mesh = [n for n in os.listdir(where) if n.endswith(".inp")]
    lines = read(os.path.join(where, mesh[0])).splitlines() if mesh else []
    if len(lines) < 2:
        return 0
    m = re.match(rb"\s*\d+\s+(\d+)", lines[1])
    return int(m.group(1)) if m else 0


def valid(status, where):
    return status == 0 and b"\n.. Mesh valid" in b"\n" + read(os.path.join(where, "stderr.txt"))


def same_bytes(a, b):
    names = sorted(os.listdir(a))
    return names == sorted(os.listdir(b)) and all(read(os.path.join(a, n)) == read(os.path.join(b, n))
                                                  for n in names)


def main():
    base, new, out = (os.path.abspath(a) for a in sys.argv[1:4])
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 4
    names = EXAMPLES + list(SHAPES)
    cases = [(n, label, f) for n in names for label, f in SCALES]
    folders = {(n, label): prepare(out, n, label, f) for n, label, f in cases}
    results = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(run, batch, build, *folders[(n, label)], out): (build, n, label)
                   for n, label, _ in cases for build, batch in (("base", base), ("new", new))}
        for fut in concurrent.futures.as_completed(futures):
            results[futures[fut]] = fut.result()

    sound = same = 0
    differ, failing = [], []
    print(f"{'input':22} {'scale':6} {'base':>6} {'new':>6} {'elements':>9} {'unscaled':>9} "
          f"{'base s':>7} {'new s':>7}  bytes")
    for n in names:
        reference = elements(results[("new", n, "1")][2])
        for label, _ in SCALES:
            bs, bt, bw = results[("base", n, label)]
            ns, nt, nw = results[("new", n, label)]
            count = elements(nw)
            base_sound = valid(bs, bw) and elements(bw) > 0
            verdict = "-"
            if base_sound:
                sound += 1
                if same_bytes(bw, nw):
                    same += 1
                    verdict = "same"
                else:
                    verdict = "DIFFER"
                    differ.append(f"{n}@{label}")
            within = abs(count - reference) <= reference / 100
            if not (valid(ns, nw) and count > 0 and within):
                failing.append(f"{n}@{label}: status {ns}, {count} elements (unscaled {reference})"
                               + ("" if valid(ns, nw) else ", not valid"))
            print(f"{n:22} {label:6} {bs!s:>6} {ns!s:>6} {count:9} {reference:9} {bt:7.2f} {nt:7.2f}  "
                  f"{verdict}")
    total = len(cases)
    print(f"\n(a) {sound} of {total} runs sound with the base build; {same} give the same bytes, "
          f"{len(differ)} differ{': ' + ', '.join(differ) if differ else ''}")
    print(f"(b) {total - len(failing)} of {total} runs of the new build: status 0, valid, elements within 1 %")
    for line in failing:
        print("    not: " + line)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
