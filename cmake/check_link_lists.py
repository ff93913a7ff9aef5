#!/usr/bin/env python3
"""Checks the layers of the tree and that every target's link list covers
what its files include.

usage: python3 cmake/check_link_lists.py [--direct] SOURCE_DIR WORK_DIR [CMAKE_ARG...]

Configures SOURCE_DIR afresh into WORK_DIR, a build tree of the check's own
(CMAKE_ARGs go to that configure: compilers and options).  Its generator is
Ninja Multi-Config with the configurations of CONFIGURATIONS, the README's
build (Release) first.  The check reads the targets through CMake's file API,
their links in every configuration (cmake --graphviz), and what the compiler
reads: it makes the sources and headers the build generates (each with only
the steps it stands on), then runs every compile command of the README's
build as the preprocessor alone (-M -H), and the nesting the compiler prints
gives what each file includes.  It writes nothing outside WORK_DIR, and
empties WORK_DIR only when an earlier run of the check made it.  Exit 1 on
any of:

- the layer table against docs/architecture.md: each unit of LAYERS stands
  in the page's table and each unit there in LAYERS, and a row names only
  units of rows above its own on the page (or of its own row, where the
  page says "`A/` uses `B/`");
- a file in no unit of the table, or in a row that holds no code (NO_CODE:
  a unit inside platform/ or tools/lib/ needs its own row);
- an include against the layer table (LAYERS below): a file of one unit
  includes a project file of a unit its row does not name.  What a file
  includes is what the compiler read from it, whatever led it there (a
  macro, #include_next, a target's include folders, a forced include, which
  counts as the source's own), together with every include directive of
  its text, found as the compiler finds it (a quoted name beside the file
  first, then along the include path of each compile command that read the
  file; a file no command read, along every command's).  Every code file of
  the tree is read, and every file an include reaches, whatever its ending;
  a file generated into the build tree counts in the unit of its folder
  there (build:core/X.h stands in core);
- a header from outside the project: outside BEYOND_STANDARD (platform,
  tests, benchmarks, fuzz targets) only the C++ standard library's
  (STANDARD); a foreign one (FOREIGN below: SDL, FFmpeg, the image and font
  libraries, the POSIX and Linux system headers) only in the units its row
  allows;
- an include the check cannot resolve: through a macro (but for those of
  MACRO_INCLUDES), or a name on no include path that the tables do not know;
  and a compile command the preprocessor fails on;
- a link against the table: a target links (or depends on) a library of
  such a unit, in any configuration;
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
  count), in some configuration.  With --direct a static library must name
  the owner in its own link list (not only reach it through another
  library).

Prints each fault and, for every library and test program, the project
libraries it links.

A new unit is a row of LAYERS (its folder, and the units its files may use),
in the order of the page's layer table, and a row of that table; the rows
of the units that may use it name it (or a folder it lies in).  A unit that
only the programs may name is set APART too; a folder split into units
that keeps no code of its own (platform/, tools/lib/) is in NO_CODE, its
row naming the units inside it; a foreign library is a row of FOREIGN.
"""
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

# The check writes nothing outside its build tree: no cache of its own module.
sys.dont_write_bytecode = True
from compiled_includes import (BUILD, CODE_EXTENSIONS, UNITY_BATCH, CompileCommand, Includes, Tree,  # noqa: E402
                               preprocess)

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
    # The tools' libraries, a folder each: the fixtures the tests link, each
    # on the layers it uses, and the data-set builder's modules on top.
    # In-memory file managers, pack images, scratch folders.
    "tools/lib/pack": ["packfile", "platform/host"],
    # Sound effects, music, MPEG audio frames, movie clips.
    "tools/lib/sound": ["tools/lib/pack", "platform/host"],
    # Pictures and the sprite and map writers: nothing of the game.
    "tools/lib/art": ["platform/image", "platform/host"],
    # Sprite sets, stage maps and scene art, by the sprite library's action
    # names and map types and the entities' type numbers.
    "tools/lib/sprites": ["tools/lib/art", "entities", "sprites"],
    # Pattern files and the bosses' script sources, by the type numbers.
    "tools/lib/scripts": ["entities"],
    # The data-set builder's registry and its text modules.
    "tools/lib/dataset-texts": ["tools/lib/scripts", "entities", "ai", "core"],
    # The data set's other modules, on the game's libraries but the game.
    "tools/lib/dataset": ["tools/lib/dataset-texts", "tools/lib/sprites", "tools/lib/scripts", "tools/lib/art",
                          "tools/lib/sound", "tools/lib/pack", "entities", "display", "sound", "sprites", "ai",
                          "packfile", "core", "platform/host"],
    # The folder itself holds no code (but the boss scripts' sources, which
    # the script library embeds): naming it names the units above.
    "tools/lib": ["tools/lib/dataset", "tools/lib/dataset-texts", "tools/lib/scripts", "tools/lib/sprites",
                  "tools/lib/art", "tools/lib/sound", "tools/lib/pack"],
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
# FFmpeg only the movie player; the test and benchmark libraries stay with
# the tests and the benchmarks.  Tests, benchmarks and fuzz targets may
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
    ("GoogleTest", ("tests",), r"(gtest|gmock)/.+"),
    ("Google Benchmark", ("bench",), r"benchmark/.+"),
]
FOREIGN_ANYWHERE = ("tests", "bench", "fuzz")

# Rows that hold no code of their own: a file that falls in one of them (in
# no unit inside it) is a fault, so a new unit inside the folder gets a row.
NO_CODE = ("platform", "tools/lib")

# The C++20 standard library's headers: the C++ library headers, the C++
# headers for the C library's facilities and the C headers the standard
# names.  Outside BEYOND_STANDARD, an include from outside the project is
# one of these.
STANDARD = frozenset("""
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
    condition_variable coroutine deque exception execution filesystem format forward_list fstream functional
    future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
    memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
    semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
    string_view strstream syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
    unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef cstdint
    cstdio cstdlib cstring ctime cuchar cwchar cwctype
    assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h
    signal.h stdalign.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h tgmath.h time.h uchar.h
    wchar.h wctype.h
""".split())
# The units (and those inside them) that may include headers from outside
# the project beyond the standard library's: the platform layer (the foreign
# ones only as FOREIGN allows), tests, benchmarks and fuzz targets.
BEYOND_STANDARD = ("platform",) + FOREIGN_ANYWHERE

# Includes through a macro that the check lets stand: the unit (and those
# inside it) and the macro's name.  FreeType names its headers by macros.
MACRO_INCLUDES = [
    ("platform/image", r"FT_\w+_H"),
]

# The configurations of the check's build tree.  The first is the README's
# build, whose compile commands the compiler reads; the links of every one
# count.
CONFIGURATIONS = ("Release", "Debug", "RelWithDebInfo", "MinSizeRel")

MARK = ".made-by-check_link_lists"


def unit_of(path):
    """The unit of a file's name (see Tree): its longest key in LAYERS."""
    if path.startswith(BUILD):
        path = path[len(BUILD):]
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
    """Configures SOURCE_DIR into WORK_DIR, with the queries of the file API
    and the link graph; returns the graph's file."""
    if os.path.exists(work):
        if os.listdir(work) and not os.path.exists(os.path.join(work, MARK)):
            sys.exit(f"{work}: not empty and not made by this check; name a folder of its own")
        shutil.rmtree(work)
    query = os.path.join(work, ".cmake/api/v1/query")
    os.makedirs(query)
    open(os.path.join(work, MARK), "w").close()
    for kind in ("codemodel-v2", "toolchains-v1"):
        open(os.path.join(query, kind), "w").close()
    with open(os.path.join(work, "CMakeGraphVizOptions.cmake"), "w") as f:
        f.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    dot = os.path.join(work, "link-graph.dot")
    # A multi-config tree: the graph holds the links of every configuration.
    generator = ["-G", "Ninja Multi-Config", "-DCMAKE_CONFIGURATION_TYPES=" + ";".join(CONFIGURATIONS),
                 "-DCMAKE_DEFAULT_BUILD_TYPE=" + CONFIGURATIONS[0], "-DCMAKE_BUILD_TYPE=" + CONFIGURATIONS[0],
                 "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"]
    run = subprocess.run(["cmake", "-S", source, "-B", work, "--graphviz=" + dot] + generator + cmake_args,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.stdout.write(run.stdout)
        sys.exit(f"configuring {source} into {work} failed")
    return dot


class Model:
    """The check's build tree as the file API shows it: each target's kind
    and sources (in every configuration), the generated sources of the first
    configuration and each compiler's own include folders."""

    def __init__(self, work):
        reply = os.path.join(work, ".cmake/api/v1/reply")
        index = json.load(open(sorted(glob.glob(os.path.join(reply, "index-*.json")))[-1]))
        codemodel = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
        toolchains = json.load(open(os.path.join(reply, index["reply"]["toolchains-v1"]["jsonFile"])))
        self.tree = Tree(codemodel["paths"]["source"], codemodel["paths"]["build"])
        self.build = self.tree.build
        self.kinds, self.sources, self.generated = {}, {}, []
        for config in codemodel["configurations"]:
            for t in config["targets"]:
                tj = json.load(open(os.path.join(reply, t["jsonFile"])))
                self.kinds[t["name"]] = tj["type"]
                keys = self.sources.setdefault(t["name"], [])
                for s in tj.get("sources", []):
                    full = os.path.join(self.tree.root, s["path"])
                    key = self.tree.key(full)
                    if key is None or UNITY_BATCH.search(full) or (
                            key.startswith(BUILD) and not key.endswith(CODE_EXTENSIONS)):
                        continue
                    if key not in keys:
                        keys.append(key)
                    if s.get("isGenerated") and config["name"] == CONFIGURATIONS[0] and key.startswith(BUILD):
                        self.generated.append(full)
        # The compilers' own include folders, by compiler and by language.
        self.implicit = {}
        for tc in toolchains["toolchains"]:
            dirs = tuple(tc["compiler"].get("implicit", {}).get("includeDirectories", []))
            self.implicit[tc["compiler"].get("path")] = dirs
            self.implicit[tc["language"]] = dirs
        self.make_program = cache_entry(work, "CMAKE_MAKE_PROGRAM") or "ninja"

    def implicit_dirs(self, compiler, source):
        if compiler in self.implicit:
            return self.implicit[compiler]
        return self.implicit.get("C" if source.endswith(".c") else "CXX", ())


def cache_entry(work, name):
    try:
        for line in open(os.path.join(work, "CMakeCache.txt")):
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def make_generated(model):
    """Makes the code files the build generates, as the build would, each
    with only the steps it stands on (ninja -t query, -t commands -s), not
    the libraries its target waits for.  Returns the faults."""
    ninja = [model.make_program, "-C", model.build, "-f", f"build-{CONFIGURATIONS[0]}.ninja", "-t"]
    faults, tried = [], set()

    def make(path):
        rel = os.path.relpath(path, model.build)
        if os.path.exists(path) or rel in tried:
            return
        tried.add(rel)
        query = subprocess.run(ninja + ["query", rel], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if query.returncode != 0:
            faults.append(f"{BUILD}{rel}: the build generates it, and ninja cannot say how: {query.stdout.strip()}")
            return
        section = None
        for line in query.stdout.splitlines():
            if not line.startswith("    "):
                section = line.strip().split(":")[0]
            elif section == "input" and not line.strip().startswith("||"):
                make(os.path.join(model.build, line.strip().lstrip("| ")))
        step = subprocess.run(ninja + ["commands", "-s", rel], stdout=subprocess.PIPE, text=True).stdout.strip()
        run = subprocess.run(step, shell=True, cwd=model.build, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True)
        if run.returncode != 0 or not os.path.exists(path):
            faults.append(f"{BUILD}{rel}: the build generates it, and its step failed:\n    {step}\n" +
                          "\n".join("    " + line for line in run.stdout.splitlines()[-5:]))

    for path in model.generated:
        make(path)
    return faults


def read_compile_commands(model):
    """The compile commands of the first configuration (a multi-config tree
    puts each configuration's objects in a folder of its name)."""
    object_of = re.compile(r"\.dir/" + re.escape(CONFIGURATIONS[0]) + "/")
    out, seen = [], set()
    for e in json.load(open(os.path.join(model.build, "compile_commands.json"))):
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        if "-o" not in args or not object_of.search(args[args.index("-o") + 1]):
            continue
        command = CompileCommand(e["directory"], args, e["file"], model.implicit_dirs(args[0], e["file"]))
        same = (command.source, tuple(command.preprocessor()))
        if same not in seen:
            seen.add(same)
            out.append(command)
    return out


def read_includes(model):
    """Runs the README's build's compile commands as the preprocessor and
    returns the Includes of the tree."""
    includes = Includes(model.tree)
    for reading in preprocess(read_compile_commands(model)):
        includes.add(*reading)
    return includes


def listing(what, where):
    """A fault and the first five places it stands."""
    return what + ("" if not where else ":\n" + "\n".join("    " + w for w in where[:5])) + (
        f"\n    ... {len(where) - 5} more" if len(where) > 5 else "")


def check_includes(includes, files):
    """The layers of the includes, from the given files on through every
    file they reach."""
    against = {}
    todo, read = sorted(set(files), reverse=True), set()
    while todo:
        key = todo.pop()
        if key in read:
            continue
        read.add(key)
        a = unit_of(key)
        if a is None:
            against.setdefault(f"{key}: in no unit of the layer table", [])
            continue
        if a in NO_CODE:
            against.setdefault(f"{key}: in {a}, whose row holds no code: a unit inside it needs its own row", [])
            continue
        project, outside, macros = includes.of(key)
        unresolved = [f"#{kind} {operand}" for kind, operand in macros
                      if not any(within(a, u) and re.fullmatch(m, operand) for u, m in MACRO_INCLUDES)]
        for inc in project:
            b = unit_of(inc)
            if b is None or not may_use(a, b):
                against.setdefault(f"{a} may not include {b or inc}", []).append(f"{key} includes {inc}")
            todo.append(inc)
        for shown, name, found in outside:
            row = foreign(name)
            if row:
                if not may_include_foreign(a, row):
                    against.setdefault(f"{a} may not include {row[0]} headers (only {', '.join(row[1])} may)",
                                       []).append(f"{key} includes {shown}")
            elif name in STANDARD:
                continue
            elif not found:
                unresolved.append(f"#include {shown}, on no include path")
            elif not any(within(a, u) for u in BEYOND_STANDARD):
                against.setdefault(f"{a} may include from outside the project only the C++ standard library's "
                                   f"headers, not {shown}", []).append(f"{key} includes {shown}")
        for what in unresolved:
            against.setdefault(f"{a}: includes the check cannot resolve", []).append(f"{key}: {what}")
    return [listing(what, where) for what, where in sorted(against.items())]


def read_links(dot, kinds, sources):
    """The links between the project's own targets: the "A -> B" comments
    of the graph.  The graph also shows add_dependencies, which link
    nothing; libraries linked by file (lib/libNAME.a) count as the target
    NAME.  Returns every edge to a library (`depends`: the layers and the
    cycles) and those to libraries a program links (`edges`: the includes'
    coverage)."""
    edges, depends = {}, {}
    for line in open(dot):
        m = re.search(r"// (.+) -> (.+)$", line)
        if not m:
            continue
        a, b = m.group(1).strip(), m.group(2).strip()
        fm = re.search(r"/lib(\w+)\.a$", b)
        if fm and fm.group(1) in sources:
            b = fm.group(1)
        if a not in kinds or b not in kinds:
            continue
        if kinds[b] in LIBRARIES:
            depends.setdefault(a, set()).add(b)
        if kinds[b] in LINKABLE:
            edges.setdefault(a, set()).add(b)
    return edges, depends


LINKABLE = ("STATIC_LIBRARY", "INTERFACE_LIBRARY", "OBJECT_LIBRARY")
LIBRARIES = LINKABLE + ("SHARED_LIBRARY", "MODULE_LIBRARY")


def check_links(model, depends):
    """The layers of the links, and each target's sources in one unit."""
    faults, unit_of_target = [], {}
    for t, keys in model.sources.items():
        units = sorted({unit_of(k) or k for k in keys})
        if len(units) > 1:
            faults.append(f"{t}: its sources lie in more than one unit ({', '.join(units)})")
        if units:
            unit_of_target[t] = units[0]
    for a in sorted(depends):
        for b in sorted(depends[a]):
            ua, ub = unit_of_target.get(a), unit_of_target.get(b)
            if ua and ub and ua in LAYERS and not may_use(ua, ub):
                faults.append(f"{a} ({ua}) may not link {b} ({ub})")
    return faults


def check_cycles(kinds, depends):
    libs = {t for t, k in kinds.items() if k in LIBRARIES}
    return ["a cycle between libraries: " + " -> ".join(comp + [comp[0]])
            for comp in strongly_connected(libs, depends)
            if len(comp) > 1 or comp[0] in depends.get(comp[0], ())]


class Owners:
    """Who owns a header: the target that lists it, else the one that
    compiles its .cpp, else (a header-only one) the static library of its
    folder, or its interface library where it has no other; none for the
    header-only helpers of programs and object libraries, whose includes
    count as their includer's."""

    OWNER_KINDS = ("STATIC_LIBRARY", "INTERFACE_LIBRARY", "SHARED_LIBRARY")

    def __init__(self, model):
        self.kinds = model.kinds
        self.by_file, self.by_stem, self.by_folder = {}, {}, {}
        for t, keys in model.sources.items():
            if model.kinds[t] == "UTILITY":
                continue
            for k in keys:
                self.by_file.setdefault(k, set()).add(t)
                if k.endswith(".cpp"):
                    self.by_stem.setdefault(os.path.splitext(k)[0], set()).add(t)
                if model.kinds[t] in self.OWNER_KINDS:
                    self.by_folder.setdefault(os.path.dirname(k), set()).add(t)

    def __call__(self, header):
        if header in self.by_file:
            return self.by_file[header]
        stem = os.path.splitext(header)[0]
        if stem in self.by_stem:
            return self.by_stem[stem]
        # A header-only target owns the headers it lists; the folder's other
        # headers are the compiled library's where the folder has one.
        folder = self.by_folder.get(os.path.dirname(header), set())
        return {t for t in folder if self.kinds[t] != "INTERFACE_LIBRARY"} or folder


def check_coverage(model, edges, includes, direct):
    """The includes' coverage by the link lists; returns the faults and,
    for every library and test program, the project libraries it links."""
    owners = Owners(model)

    def closure(t):
        seen, todo = set(), [t]
        while todo:
            for y in edges.get(todo.pop(), ()):
                if y not in seen:
                    seen.add(y)
                    todo.append(y)
        return seen

    faults, report = [], []
    for t in sorted(model.sources):
        if model.kinds[t] == "UTILITY":
            continue
        files = list(model.sources[t])
        # The headers the target owns: those in its source folders that it
        # owns alone or by their .cpp.
        for folder in {os.path.dirname(k) for k in model.sources[t] if not k.startswith(BUILD)}:
            for h in glob.glob(os.path.join(model.tree.root, folder, "*.h")):
                rel = os.path.relpath(h, model.tree.root)
                if t in owners(rel) and rel not in files:
                    files.append(rel)
        linked = (edges.get(t, set()) if direct and model.kinds[t] == "STATIC_LIBRARY" else closure(t)) | {t}
        missing, seen, todo = {}, set(), list(files)
        while todo:
            f = todo.pop()
            if f in seen:
                continue
            seen.add(f)
            for inc in includes.of(f)[0]:
                own = owners(inc)
                if not own or t in own:
                    # A header-only helper, whose includes are the includer's,
                    # or a file of the target's own whatever its ending.
                    todo.append(inc)
                if own and not own & linked:
                    missing.setdefault(" or ".join(sorted(own)), []).append(f"{f} includes {inc}")
        faults += [listing(f"{t}: does not link {lib}", where) for lib, where in sorted(missing.items())]
        if t.startswith("tavu_") or t.endswith("_tests"):
            libs_linked = sorted(x for x in closure(t) if x.startswith("tavu_") or x == "VekFileManager")
            report.append(f"{t}: {' '.join(libs_linked)}")
    return faults, report


def parse_args(argv):
    direct = "--direct" in argv
    rest = [a for a in argv if a != "--direct"]
    if len(rest) < 2 or rest[0].startswith("-") or rest[1].startswith("-") or any(
            a == "-G" or a.startswith("-G") for a in rest[2:]):
        sys.exit(__doc__.split("\n\n")[1] + "\n(the check chooses its generator itself: no -G)")
    return direct, os.path.abspath(rest[0]), os.path.abspath(rest[1]), rest[2:]


def main(argv):
    direct, source, work, cmake_args = parse_args(argv)
    faults = check_table() + check_page(source)
    dot = configure(source, work, cmake_args)
    model = Model(work)
    faults += make_generated(model)
    includes = read_includes(model)
    faults += includes.faults
    sources = {k for keys in model.sources.values() for k in keys}
    faults += check_includes(includes, set(model.tree.code_files()) | includes.entered() | sources)
    edges, depends = read_links(dot, model.kinds, model.sources)
    faults += check_links(model, depends) + check_cycles(model.kinds, depends)
    coverage, report = check_coverage(model, edges, includes, direct)
    faults += coverage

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
