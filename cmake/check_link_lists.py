#!/usr/bin/env python3
"""Checks that every target's link list covers what its files include.

usage: python3 cmake/check_link_lists.py [--direct] BUILD_DIR   (a configured build tree)

For each target of the build tree (CMake's file API): its sources and the
headers it owns.  A header belongs to the target that lists it, else to
the one that compiles its .cpp, else (header-only) to the library whose
sources share its folder; the header-only helpers of programs belong to
none, and their includes count as their includer's.  Every project header
a target's files include ("folder/.../X.h" from the repository root) must
belong to the target itself or to a library it links, directly or through
what those link (cmake --graphviz; add_dependencies edges do not count).
Prints each include not covered and, for every library and test program,
the project libraries it links; exit 1 when an include is not covered.
With --direct a static library must name the owner in its own link list
(not only reach it through another library).
"""
import glob
import json
import os
import re
import subprocess
import sys

direct = "--direct" in sys.argv[1:]
build = os.path.abspath([a for a in sys.argv[1:] if a != "--direct"][0])
reply = os.path.join(build, ".cmake/api/v1/reply")
os.makedirs(os.path.join(build, ".cmake/api/v1/query"), exist_ok=True)
open(os.path.join(build, ".cmake/api/v1/query/codemodel-v2"), "a").close()
with open(os.path.join(build, "CMakeGraphVizOptions.cmake"), "w") as f:
    f.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
dot = os.path.join(build, "link-graph.dot")
subprocess.run(["cmake", "--graphviz=" + dot, "."], cwd=build, check=True, stdout=subprocess.DEVNULL)

index = json.load(open(sorted(glob.glob(os.path.join(reply, "index-*.json")))[-1]))
codemodel = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
root = codemodel["paths"]["source"]

sources = {}  # target -> repository-relative source paths
kinds = {}
for t in codemodel["configurations"][0]["targets"]:
    tj = json.load(open(os.path.join(reply, t["jsonFile"])))
    kinds[t["name"]] = tj["type"]
    paths = []
    for s in tj.get("sources", []):
        p = s["path"]
        if os.path.isabs(p):
            p = os.path.relpath(p, root)
        if p.startswith("build") or p.startswith(".."):
            continue
        paths.append(p)
    sources[t["name"]] = paths

# Link edges: the "A -> B" comments of the graph, to libraries only (the
# graph also shows add_dependencies, to programs and loaded libraries,
# which link nothing); libraries linked by file (lib/libNAME.a) count as
# the target NAME.
linkable = ("STATIC_LIBRARY", "INTERFACE_LIBRARY", "OBJECT_LIBRARY")
edges = {}
for line in open(dot):
    m = re.search(r'// (.+) -> (.+)$', line)
    if not m:
        continue
    a, b = m.group(1).strip(), m.group(2).strip()
    fm = re.search(r'/lib(\w+)\.a$', b)
    if fm and fm.group(1) in sources:
        b = fm.group(1)
    if b in kinds and kinds[b] not in linkable:
        continue
    edges.setdefault(a, set()).add(b)


def closure(t):
    seen, todo = set(), [t]
    while todo:
        x = todo.pop()
        for y in edges.get(x, ()):
            if y not in seen:
                seen.add(y)
                todo.append(y)
    return seen


# Who owns a header: the target that lists it, else the one that compiles
# its .cpp, else (a header-only one) the static or interface library of its
# folder; none for the header-only helpers of programs and object
# libraries, whose includes count as their includer's.
owner_kinds = ("STATIC_LIBRARY", "INTERFACE_LIBRARY", "SHARED_LIBRARY")
by_file, by_stem, by_folder = {}, {}, {}
for t, paths in sources.items():
    if kinds[t] == "UTILITY":
        continue
    for p in paths:
        by_file.setdefault(p, set()).add(t)
        if p.endswith(".cpp"):
            by_stem.setdefault(os.path.splitext(p)[0], set()).add(t)
        if kinds[t] in owner_kinds:
            by_folder.setdefault(os.path.dirname(p), set()).add(t)


def owners(header):
    if header in by_file:
        return by_file[header]
    stem = os.path.splitext(header)[0]
    if stem in by_stem:
        return by_stem[stem]
    return by_folder.get(os.path.dirname(header), set())


include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes_of(path):
    try:
        text = open(os.path.join(root, path), errors="replace").read()
    except OSError:
        return []
    here = os.path.dirname(path)
    out = []
    for inc in include_re.findall(text):
        if os.path.exists(os.path.join(root, inc)):
            out.append(inc)
        elif os.path.exists(os.path.join(root, here, inc)):
            out.append(os.path.normpath(os.path.join(here, inc)))
    return out


problems = 0
report = []
for t in sorted(sources):
    if kinds[t] in ("UTILITY",):
        continue
    files = list(sources[t])
    # The headers the target owns: those in its source folders that it
    # owns alone or by their .cpp.
    for folder in {os.path.dirname(p) for p in sources[t]}:
        for h in glob.glob(os.path.join(root, folder, "*.h")):
            rel = os.path.relpath(h, root)
            if t in owners(rel) and rel not in files:
                files.append(rel)
    if direct and kinds[t] == "STATIC_LIBRARY":
        linked = edges.get(t, set()) | {t}
    else:
        linked = closure(t) | {t}
    missing = {}
    seen = set()
    todo = list(files)
    while todo:
        f = todo.pop()
        if f in seen:
            continue
        seen.add(f)
        for inc in includes_of(f):
            own = owners(inc)
            if not own:
                todo.append(inc)  # a header-only helper: its includes are the includer's
            elif not own & linked:
                missing.setdefault(" or ".join(sorted(own)), []).append(f"{f} includes {inc}")
    for lib, where in sorted(missing.items()):
        problems += 1
        print(f"{t}: does not link {lib}:")
        for w in where[:5]:
            print(f"    {w}")
        if len(where) > 5:
            print(f"    ... {len(where) - 5} more")
    if t.startswith("tavu_") or t.endswith("_tests"):
        libs = sorted(x for x in closure(t) if x.startswith("tavu_") or x == "VekFileManager")
        report.append(f"{t}: {' '.join(libs)}")
print("\nLink closures (project libraries):")
print("\n".join(report))
sys.exit(1 if problems else 0)
