#!/usr/bin/env python3
"""Meshes random domains through the Python module and through kirom-batch
and reports every case where the two differ.

Usage: PYTHONPATH=build /usr/bin/python3 scripts/python-vs-batch.py BATCH [COUNT] [SEED]

The cases are those of gen-domains.py (COUNT and SEED as there). Each is
meshed by BATCH from its files, and by kirom.mesh from domains in memory
(the contour file's loops as vertex lists), the parameter file's keywords
as options and the command line's --size-scale and --export-size as their
options; one case in three gives every vertex one size through size=, the
batch run the same size in its contour file, and one in four meshes on four
threads. Both write the mesh file, the contour dumps and .msh and .vtu
exports: their bytes, the outcome (status 0, 1 with its message number, or
3) and the console text must agree. Exits with status 1 when a case
differs, keeping those cases' folders.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

import kirom

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
gen = __import__("gen-domains")

EXPORTS = ["run.msh", "run.vtu"]
FLAGS = {
    "Statistics": ("statistics", True), "Renum": ("numbering", "frontal"), "Skyline": ("numbering", "skyline"),
    "NoSmooth": ("smoothing", "none"), "SmoothMod": ("smoothing", "modified"), "NoSimmetry": ("symmetry", False),
    "QuietContours": ("shared_sides", "stitch_quietly"), "FixContours": ("shared_sides", "keep"),
}
TOGGLES = {"FSmooth": "smooth_layer_nodes", "FCosmetics": "clean_layer_nodes", "NoDraw": "draw"}


def domains_of(text):
    """The loops of a contour file as the module's vertex lists (a radius
    on the vertex that starts the arc)."""
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    k, domains = 2, []
    for _ in range(int(lines[0])):
        points, radii = gen.parse_loop(lines[k:])
        domains.append([p + ((r,) if r is not None else ()) for p, r in zip(points, radii)])
        k += loop_length(lines[k:])
    return domains


def loop_length(block):
    """Lines of one loop: its count, n vertices and n sides."""
    n, k = int(block[0]), 1
    for i in range(n):
        k += 1
        if i > 0:
            k += 2 if block[k] == "arc" else 1
    return k + (2 if block[k] == "arc" else 1)


def options_of(par, args):
    """The module's options and submesh for a parameter file and batch arguments."""
    o, submesh = {"contour_files": True, "exports": list(EXPORTS)}, None
    toggles = {"smooth_layer_nodes": False, "clean_layer_nodes": False, "draw": True}
    for line in par.splitlines():
        word = line.split()
        if not word or line.startswith("#"):
            continue
        key = word[0]
        if key == "QuietContours" and o.get("shared_sides") == "keep":
            continue  # unjoined sides stay unjoined, quietly or not
        if key in FLAGS:
            o[FLAGS[key][0]] = FLAGS[key][1]
        elif key in TOGGLES:
            toggles[TOGGLES[key]] = not toggles[TOGGLES[key]]
        elif key == "Frontal":
            o["frontal_layers"] = o.get("frontal_layers", 0) + 1
        elif key == "CSmooth":
            o["constrained_smoothing"] = not o.get("constrained_smoothing", False)
            o["constraint_factor"] = float(word[1])
        elif key == "Output":
            o["mesh_file"] = word[1] if len(word) > 1 else "stdout"
        elif key == "Submesh":
            submesh = word[1]
        elif key == "Name":
            o.setdefault("code_names", {})[int(word[1])] = word[2]
        elif key == "Material":
            o.setdefault("domain_names", {})[int(word[1])] = word[2]
        elif key != "Contour":
            raise ValueError("no option for " + line)
    o.update(toggles)
    size_scale = None
    for i, a in enumerate(args):
        if a == "--size-scale":
            size_scale = float(args[i + 1])
        elif a == "--export-size":
            o["export_sizes"] = True
    return o, submesh, size_scale


def one_size(text, h):
    """The contour file with every vertex's size replaced by h."""
    out = []
    for line in text.splitlines():
        word = line.split()
        if len(word) == 4:
            word[2] = repr(h)
            line = " ".join(word)
        out.append(line)
    return "\n".join(out) + "\n"


def files_of(folder):
    names = [n for n in os.listdir(folder) if n.startswith("contour_") or n in ["run.inp"] + EXPORTS]
    return {n: open(os.path.join(folder, n), "rb").read() for n in sorted(names)}


def run_batch(batch, folder, args):
    r = subprocess.run([batch, "-j1", "-q", "--export", EXPORTS[0], "--export", EXPORTS[1]] + args,
                       cwd=folder, capture_output=True, timeout=600)
    number = None
    if r.returncode == 1:
        for line in r.stderr.decode(errors="replace").splitlines():
            if line.startswith(" Error:"):
                number = int(line.split()[1])
    return (r.returncode, number), r.stderr.decode(errors="replace"), files_of(folder)


def run_module(folder, domains, options, submesh, size, size_scale):
    previous = os.getcwd()
    os.chdir(folder)
    try:
        m = kirom.mesh(domains=domains, options=options, submesh=submesh, size=size, size_scale=size_scale)
        outcome, console = (0 if m.as_asked else 3, None), m.console
    except kirom.Error as e:
        outcome, console = (1, e.number), e.console
    finally:
        os.chdir(previous)
    return outcome, console, files_of(folder)


def compare(batch, case, rng):
    par = open(os.path.join(case, "run.par")).read()
    contour = open(os.path.join(case, "c.dat")).read()
    args = open(os.path.join(case, "args")).read().split()
    options, submesh, size_scale = options_of(par, args[:-1])
    if rng.random() < 0.25:
        options["threads"] = 4
    size = None
    if rng.random() < 1 / 3:
        xs = [v[0] for d in domains_of(contour) for v in d]
        ys = [v[1] for d in domains_of(contour) for v in d]
        extent = max(max(xs) - min(xs), max(ys) - min(ys))
        size = rng.choice([0.03, 0.05, 0.1, 0.2]) * rng.uniform(0.8, 1.25) * extent
        contour = one_size(contour, size)
    domains = domains_of(contour)
    work = {}
    for side in ("batch", "module"):
        work[side] = os.path.join(case, side)
        os.makedirs(work[side])
        for name in os.listdir(case):
            if os.path.isfile(os.path.join(case, name)):
                shutil.copy(os.path.join(case, name), work[side])
    with open(os.path.join(work["batch"], "c.dat"), "w") as f:
        f.write(contour)
    b = run_batch(batch, work["batch"], args)
    m = run_module(work["module"], domains, options, submesh, size, size_scale)
    problems = []
    if b[0] != m[0]:
        problems.append(f"outcome: batch {b[0]}, module {m[0]}")
    if b[1] != m[1]:
        problems.append("console text differs")
    for name in sorted(set(b[2]) | set(m[2])):
        if b[2].get(name) != m[2].get(name):
            problems.append(f"{name} differs")
    return problems, f"size={size} threads={options.get('threads', 1)} args={' '.join(args)}", b[0][0]


def main():
    batch = os.path.abspath(sys.argv[1])
    count = sys.argv[2] if len(sys.argv) > 2 else "60"
    seed = sys.argv[3] if len(sys.argv) > 3 else "1"
    root = tempfile.mkdtemp(prefix="kirom-python-vs-batch-")
    subprocess.run([sys.executable, os.path.join(HERE, "gen-domains.py"), root, count, seed], check=True)
    rng = random.Random(f"python vs batch {seed}")
    differ, outcomes = 0, {}
    cases = sorted(os.listdir(root))
    for name in cases:
        problems, how, outcome = compare(batch, os.path.join(root, name), rng)
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        if problems:
            differ += 1
            print(f"{name} ({how}): " + "; ".join(problems))
        else:
            shutil.rmtree(os.path.join(root, name))
    if not differ:
        shutil.rmtree(root)
    tally = ", ".join(f"{n} of status {s}" for s, n in sorted(outcomes.items()))
    kept = f"; the cases that differ are in {root}" if differ else ""
    print(f"{len(cases) - differ} agree, {differ} differ ({tally}{kept})")
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
