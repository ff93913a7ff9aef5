#!/usr/bin/env python3
"""Checks the layers of the tree and that every target's link list covers
what its files include.

usage: python3 cmake/check_link_lists.py [--direct] SOURCE_DIR WORK_DIR [CMAKE_ARG...]

Configures SOURCE_DIR afresh into WORK_DIR, a build tree of the check's own
(CMAKE_ARGs go to that configure: generator, compilers, options), and reads
its targets through CMake's file API and its link graph (cmake --graphviz).
It writes nothing outside WORK_DIR, and empties WORK_DIR only when an earlier
run of the check made it.  Exit 1 on any of:

- the layer table against docs/architecture.md: each unit of LAYERS stands
  in the page's table and each unit there in LAYERS, and a row names only
  units of rows above its own on the page (or of its own row, where the
  page says "`A/` uses `B/`");
- an include against the layer table (LAYERS below): a file of one unit
  includes a project file of a unit its row does not name.  An include is
  the project's when it resolves under the root, quoted ("X" beside the
  file, then from the root) or in angle brackets (<X> from the root), and
  every file an include reaches is read, whatever its ending;
- a foreign header (FOREIGN below: SDL, FFmpeg, the image and font
  libraries, the POSIX and Linux system headers) included outside the units
  its row allows;
- a link against it: a target links (or depends on) a library of such a
  unit;
- a cycle between libraries;
- an include not covered by the target's link list.  For each target: its
  sources and the headers it owns.  A header belongs to the target that lists
  it, else to the one that compiles its .cpp, else (header-only) to the
  library whose sources share its folder (a compiled one before a
  header-only target, which owns what it lists); the header-only helpers of
  programs belong to none, and their includes count as their includer's.
  Every project header a target's files include ("folder/.../X.h" from the
  repository root) must belong to the target itself or to a library it
  links, directly or through what those link (add_dependencies edges do not
  count).  With --direct a static library must name the owner in its own
  link list (not only reach it through another library).

Prints each fault and, for every library and test program, the project
libraries it links.
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys

# The layers, lowest first.  A unit is a folder, or a file that stands apart
# from its folder; each row names the units whose files its own files may
# include and whose libraries its targets may link (a unit always may use
# itself and the units inside it; naming a folder names the units inside it,
# but for those set APART below).
# A unit not in the table is a fault: a new top-level folder gets its row.
# The rows stand in the order of docs/architecture.md's table, which the
# check holds them to.
LAYERS = {
    # Rectangles, points and sizes: one header, which includes nothing.
    "platform/geometry": [],
    # The host's services: the bottom of the platform layer.
    "platform/host": [],
    # Message boxes and dialogs: the backend that shows them with its
    # headless form, and the choice of backend.
    "platform/dialog": ["platform/geometry", "platform/host"],
    # Images and fonts: pixel formats, PNG files, bitmaps, fonts and font
    # files.
    "platform/image": ["platform/dialog", "platform/geometry", "platform/host"],
    # Windows and messages: the window devices a backend provides, input,
    # device contexts, frame capture.
    "platform/window": ["platform/image", "platform/dialog", "platform/geometry", "platform/host"],
    # Audio: the sound output a backend provides, the mixer, the soft
    # limiter, the rate converter, the WAVE writer.
    "platform/audio": ["platform/dialog", "platform/host"],
    # The folder itself holds no code: naming it names the units above.
    "platform": ["platform/audio", "platform/window", "platform/image", "platform/dialog", "platform/host",
                 "platform/geometry"],
    # The SDL backend and the movie player: only the programs link them (the
    # rest of the platform layer reaches them through the seams of the units
    # above and MovieBackend), so they stand APART: naming platform does not
    # name them.
    "platform/sdl": ["platform"],
    "platform/movie": ["platform"],
    # The SDL backend's dialog part as a module (libTavuSdlBackend.so), which
    # the pack library loads from its own folder when it opens a window or a
    # box (it links none of it; its build waits for the module).
    "platform/sdl/module": ["platform/sdl", "platform"],
    # The pack-file interface: one header, which includes nothing of the
    # project, and its header-only target.  The core's pack globals and the
    # unit parameter reader take the packs through it; the library behind it
    # (the rest of packfile/) stays above core.
    "packfile/IFileManager.h": [],
    # The entity type table: one header, which includes nothing of the
    # project, and its header-only target, below the rest of core.  The
    # core's parameter defaults, the sprite list and the entities take the
    # type numbers from it.
    "core/EntityTypeTable.h": [],
    "core": ["core/EntityTypeTable.h", "packfile/IFileManager.h", "platform/dialog", "platform/host"],
    "packfile": ["core", "platform/sdl/module", "platform/dialog", "platform/host"],
    "display": ["packfile", "core", "platform/window", "platform/image", "platform/dialog", "platform/geometry",
                "platform/host"],
    "sound": ["packfile", "core", "platform/audio", "platform/dialog", "platform/host"],
    # The sprites draw through the display engine's surfaces: the one edge
    # within a row of the page.
    "sprites": ["display", "core/EntityTypeTable.h", "packfile", "core", "platform/dialog", "platform/geometry",
                "platform/host"],
    "ai": ["packfile", "core", "platform/dialog", "platform/host"],
    "entities": ["display", "sound", "sprites", "ai", "packfile", "core", "platform/audio", "platform/window",
                 "platform/image", "platform/dialog", "platform/host"],
    "game": ["entities", "display", "sound", "sprites", "ai", "packfile", "core", "platform/sdl", "platform/movie",
             "platform"],
    # The patcher links none of the SDL backend: it loads the module from its
    # own folder when it shows its dialog or a box (its build waits for it).
    "patcher": ["game", "entities", "display", "sound", "sprites", "ai", "packfile", "core", "platform/sdl/module",
                "platform"],
    "tools": ["game", "entities", "display", "sound", "sprites", "ai", "packfile", "core", "platform/sdl",
              "platform"],
    # Tests, benchmarks and fuzz targets stand on everything; nothing stands
    # on them.
    "tests": ["tools", "patcher", "game", "entities", "display", "sound", "sprites", "ai", "packfile", "core",
              "platform/sdl", "platform/movie", "platform"],
    "bench": ["tools", "patcher", "game", "entities", "display", "sound", "sprites", "ai", "packfile", "core",
              "platform/sdl", "platform/movie", "platform"],
    "fuzz": ["tools", "patcher", "game", "entities", "display", "sound", "sprites", "ai", "packfile", "core",
             "platform/sdl", "platform/movie", "platform"],
}

# Units named only by their own name (or a name inside them): naming the
# folder they lie in does not name them.
APART = ("platform/sdl", "platform/movie")

# The foreign headers: what they are, the units that may include them (and
# the units inside those), and the include names, whole.  Only the platform
# layer knows the host and the libraries behind it: SDL only its backend,
# FFmpeg only the movie player.  Tests, benchmarks and fuzz targets may
# include any.  The standard C headers stand apart even where they declare
# POSIX names too (<signal.h>, <stdlib.h>): the header alone cannot tell.
FOREIGN = [
    ("SDL", ("platform/sdl",), r"SDL2?/.+|SDL(_\w+)?\.h|begin_code\.h|close_code\.h"),
    ("FFmpeg", ("platform/movie",),
     r"lib(avcodec|avdevice|avfilter|avformat|avutil|postproc|swresample|swscale)/.+"),
    ("libpng", ("platform",), r"png(conf|libconf)?\.h"),
    ("FreeType", ("platform",), r"ft2build\.h|freetype2?/.+"),
    ("zlib", ("platform",), r"zlib\.h|zconf\.h"),
    ("POSIX", ("platform",),
     r"(aio|cpio|dirent|dlfcn|fcntl|fmtmsg|fnmatch|ftw|glob|grp|iconv|langinfo|libgen|monetary|mqueue|ndbm|"
     r"netdb|nl_types|poll|pthread|pwd|regex|sched|search|semaphore|spawn|strings|stropts|syslog|tar|termios|"
     r"trace|ulimit|unistd|utime|utmpx|wordexp)\.h|(sys|arpa|net|netinet)/.+"),
    ("Linux", ("platform",),
     r"(linux|asm|asm-generic|bits|gnu)/.+|(alloca|byteswap|elf|endian|error|execinfo|features|link|malloc|"
     r"mcheck|mntent|paths|shadow|utmp)\.h"),
]
FOREIGN_ANYWHERE = ("tests", "bench", "fuzz")

CODE_EXTENSIONS = (".cpp", ".h", ".c", ".cc", ".hpp")
MARK = ".made-by-check_link_lists"


def unit_of(path):
    """The unit of a repository-relative path: its longest key in LAYERS."""
    best = None
    for key in LAYERS:
        if (path == key or path.startswith(key + "/")) and (best is None or len(key) > len(best)):
            best = key
    return best


def within(unit, key):
    return unit == key or unit.startswith(key + "/")


def names(key, b):
    """Whether naming `key` names the unit b: b is key or inside it, and not
    inside a unit set apart that key is not inside."""
    return within(b, key) and not any(within(b, s) and not within(key, s) for s in APART)


def may_use(a, b):
    return names(a, b) or any(names(key, b) for key in LAYERS[a])


def foreign(include):
    """The row of FOREIGN an include (as written) falls in, or None."""
    for row in FOREIGN:
        if re.fullmatch(row[2], include):
            return row
    return None


def may_include_foreign(a, row):
    return any(within(a, key) for key in row[1] + FOREIGN_ANYWHERE)


def strongly_connected(nodes, edges):
    """Tarjan's components of the graph, each as a sorted list."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []

    def visit(v):
        # Iterative, so a deep graph cannot overflow Python's stack.
        work = [(v, iter(sorted(edges.get(v, ()))))]
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        while work:
            node, children = work[-1]
            for w in children:
                if w not in nodes:
                    continue
                if w not in index:
                    index[w] = low[w] = len(index)
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                    break
                if w in on_stack:
                    low[node] = min(low[node], index[w])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    comp = []
                    while True:
                        w = stack.pop()
                        on_stack.discard(w)
                        comp.append(w)
                        if w == node:
                            break
                    out.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def check_table():
    """The table itself: every row names known units, and no unit stands on
    itself through others."""
    faults = []
    for a, uses in LAYERS.items():
        for b in uses:
            if b not in LAYERS:
                faults.append(f"layer table: {a} names {b}, which has no row")
    graph = {a: set(uses) for a, uses in LAYERS.items()}
    for comp in strongly_connected(set(LAYERS), graph):
        if len(comp) > 1:
            faults.append("layer table: a cycle between " + ", ".join(comp))
    return faults


PAGE = "docs/architecture.md"


def check_page(source):
    """The table against the page's: the table under its heading "Layers",
    whose first column names each row's units in backquotes, highest last;
    a row may name a unit of its own page row only where the page says
    "`A/` uses `B/`"."""
    try:
        text = open(os.path.join(source, PAGE), encoding="utf-8").read()
    except OSError as e:
        return [f"{PAGE}: cannot be read ({e.strerror}); it holds the layer table"]
    section = re.search(r"^## Layers\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    rows = []
    for line in (section.group(1) if section else "").splitlines():
        cells = line.split("|")
        if not line.startswith("|") or len(cells) < 3 or set(cells[1].strip()) <= set("-: "):
            continue
        rows.append([n.rstrip("/") for n in re.findall(r"`([^`]+)`", cells[1])])
    rows = rows[1:]  # the heading row
    if not rows:
        return [f"{PAGE}: no layer table under \"## Layers\""]
    faults, row_of = [], {}
    for i, units in enumerate(rows):
        for u in units:
            if u in row_of:
                faults.append(f"{PAGE}: {u} stands in two rows of the layer table")
            row_of[u] = i
    same_row = set(re.findall(r"`([^`]+?)/?` uses `([^`]+?)/?`", section.group(1)))
    for u in sorted(set(LAYERS) - set(row_of)):
        faults.append(f"{PAGE}: the layer table has no row for {u}, which LAYERS has")
    for u in sorted(set(row_of) - set(LAYERS)):
        faults.append(f"{PAGE}: the layer table names {u}, which LAYERS has no row for")
    for a, uses in LAYERS.items():
        for b in uses:
            if a not in row_of or b not in row_of:
                continue
            if row_of[b] > row_of[a]:
                faults.append(f"{PAGE}: LAYERS lets {a} use {b}, which stands after it in the layer table")
            elif row_of[b] == row_of[a] and (a, b) not in same_row:
                faults.append(f"{PAGE}: LAYERS lets {a} use {b}, of its own row, and the page does not say "
                              f"\"`{a}/` uses `{b}/`\"")
    return faults


def configure(source, work, cmake_args):
    if os.path.exists(work):
        if os.listdir(work) and not os.path.exists(os.path.join(work, MARK)):
            sys.exit(f"{work}: not empty and not made by this check; name a folder of its own")
        shutil.rmtree(work)
    os.makedirs(os.path.join(work, ".cmake/api/v1/query"))
    open(os.path.join(work, MARK), "w").close()
    open(os.path.join(work, ".cmake/api/v1/query/codemodel-v2"), "w").close()
    with open(os.path.join(work, "CMakeGraphVizOptions.cmake"), "w") as f:
        f.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    dot = os.path.join(work, "link-graph.dot")
    run = subprocess.run(["cmake", "-S", source, "-B", work, "--graphviz=" + dot] + cmake_args,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.stdout.write(run.stdout)
        sys.exit(f"configuring {source} into {work} failed")
    return dot


def main(argv):
    direct = "--direct" in argv
    rest = [a for a in argv if a != "--direct"]
    if len(rest) < 2 or rest[0].startswith("-") or rest[1].startswith("-"):
        sys.exit(__doc__.split("\n\n")[1])
    source, work, cmake_args = os.path.abspath(rest[0]), os.path.abspath(rest[1]), rest[2:]

    faults = check_table() + check_page(source)
    dot = configure(source, work, cmake_args)

    reply = os.path.join(work, ".cmake/api/v1/reply")
    index = json.load(open(sorted(glob.glob(os.path.join(reply, "index-*.json")))[-1]))
    codemodel = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
    root = codemodel["paths"]["source"]
    build = codemodel["paths"]["build"]

    def in_build_tree(path):
        full = os.path.normpath(os.path.join(root, path))
        return full == build or full.startswith(build + os.sep)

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
            if p.startswith("..") or in_build_tree(p):
                continue
            paths.append(p)
        sources[t["name"]] = paths

    # Edges: the "A -> B" comments of the graph, between the project's own
    # targets.  The graph also shows add_dependencies, which link nothing;
    # libraries linked by file (lib/libNAME.a) count as the target NAME.
    # `depends` keeps every edge to a library (the layers and the cycles);
    # `edges` only those to libraries a program links (the includes'
    # coverage).
    linkable = ("STATIC_LIBRARY", "INTERFACE_LIBRARY", "OBJECT_LIBRARY")
    libraries = linkable + ("SHARED_LIBRARY", "MODULE_LIBRARY")
    edges, depends = {}, {}
    for line in open(dot):
        m = re.search(r'// (.+) -> (.+)$', line)
        if not m:
            continue
        a, b = m.group(1).strip(), m.group(2).strip()
        fm = re.search(r'/lib(\w+)\.a$', b)
        if fm and fm.group(1) in sources:
            b = fm.group(1)
        if a not in kinds or b not in kinds:
            continue
        if kinds[b] in libraries:
            depends.setdefault(a, set()).add(b)
        if kinds[b] in linkable:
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

    # Who owns a header: the target that lists it, else the one that
    # compiles its .cpp, else (a header-only one) the static library of its
    # folder, or its interface library where it has no other; none for the
    # header-only helpers of programs
    # and object libraries, whose includes count as their includer's.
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
        # A header-only target owns the headers it lists; the folder's other
        # headers are the compiled library's where the folder has one.
        folder = by_folder.get(os.path.dirname(header), set())
        return {t for t in folder if kinds[t] != "INTERFACE_LIBRARY"} or folder

    include_re = re.compile(r'^\s*#\s*include\s*("([^"]+)"|<([^>]+)>)', re.M)
    include_cache = {}

    def in_tree(rel):
        return not rel.startswith("..") and os.path.isfile(os.path.join(root, rel))

    def read_includes(path):
        """What a file includes: the project files (repository-relative; a
        quoted name beside the file first, then from the repository root,
        one in angle brackets from the root, as the compiler finds them with
        the root on its include path), and the rest as written."""
        if path in include_cache:
            return include_cache[path]
        try:
            text = open(os.path.join(root, path), errors="replace").read()
        except OSError:
            text = ""
        here = os.path.dirname(path)
        project, outside = [], []
        for written, quoted, angled in include_re.findall(text):
            inc = quoted or angled
            beside = os.path.normpath(os.path.join(here, inc))
            from_root = os.path.normpath(inc)
            if quoted and in_tree(beside):
                project.append(beside)
            elif in_tree(from_root):
                project.append(from_root)
            else:
                outside.append(written)
        include_cache[path] = (project, outside)
        return include_cache[path]

    def includes_of(path):
        return read_includes(path)[0]

    # The layers of the includes: every code file of the tree (build trees
    # and hidden folders left out), whether a target names it or not, and
    # every file those include, whatever its ending.
    todo = []
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and
                         not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")) and
                         os.path.join(folder, d) != build)
        todo += [os.path.normpath(os.path.join(rel_folder, name)) for name in sorted(files)
                 if name.endswith(CODE_EXTENSIONS)]
    against, read = {}, set()
    todo.reverse()
    while todo:
        path = todo.pop()
        if path in read:
            continue
        read.add(path)
        a = unit_of(path)
        if a is None:
            against.setdefault(f"{path}: in no unit of the layer table", [])
            continue
        project, outside = read_includes(path)
        for inc in project:
            b = unit_of(inc)
            if b is None or not may_use(a, b):
                against.setdefault(f"{a} may not include {b or inc}", []).append(f"{path} includes {inc}")
            todo.append(inc)
        for inc in outside:
            row = foreign(inc[1:-1])
            if row and not may_include_foreign(a, row):
                against.setdefault(f"{a} may not include {row[0]} headers (only {', '.join(row[1])} may)",
                                   []).append(f"{path} includes {inc}")
    for what, where in sorted(against.items()):
        faults.append(what + ("" if not where else ":\n" + "\n".join("    " + w for w in where[:5])) +
                      (f"\n    ... {len(where) - 5} more" if len(where) > 5 else ""))

    # The layers of the links.
    unit_of_target = {}
    for t, paths in sources.items():
        units = sorted({unit_of(p) or p for p in paths})
        if len(units) > 1:
            faults.append(f"{t}: its sources lie in more than one unit ({', '.join(units)})")
        if units:
            unit_of_target[t] = units[0]
    for a in sorted(depends):
        for b in sorted(depends[a]):
            ua, ub = unit_of_target.get(a), unit_of_target.get(b)
            if ua and ub and ua in LAYERS and not may_use(ua, ub):
                faults.append(f"{a} ({ua}) may not link {b} ({ub})")

    # Cycles between libraries.
    libs = {t for t, k in kinds.items() if k in libraries}
    for comp in strongly_connected(libs, depends):
        if len(comp) > 1 or comp[0] in depends.get(comp[0], ()):
            faults.append("a cycle between libraries: " + " -> ".join(comp + [comp[0]]))

    # The includes' coverage by the link lists.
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
                if not own or t in own:
                    # A header-only helper, whose includes are the includer's,
                    # or a file of the target's own whatever its ending.
                    todo.append(inc)
                if own and not own & linked:
                    missing.setdefault(" or ".join(sorted(own)), []).append(f"{f} includes {inc}")
        for lib, where in sorted(missing.items()):
            lines = [f"{t}: does not link {lib}:"] + [f"    {w}" for w in where[:5]]
            if len(where) > 5:
                lines.append(f"    ... {len(where) - 5} more")
            faults.append("\n".join(lines))
        if t.startswith("tavu_") or t.endswith("_tests"):
            libs_linked = sorted(x for x in closure(t) if x.startswith("tavu_") or x == "VekFileManager")
            report.append(f"{t}: {' '.join(libs_linked)}")

    print("Link closures (project libraries):")
    print("\n".join(report))
    if faults:
        print(f"\n{len(faults)} fault(s):")
        print("\n".join(faults))
        return 1
    print("\nNo faults: the layers, the cycles and the link lists are as they should be.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
