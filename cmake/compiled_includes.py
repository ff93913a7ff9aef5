"""What the compiler reads: each file's includes as the preprocessor
finds them, for the layer check (check_link_lists.py).

The compile commands run as the preprocessor alone, printing what they read
as a make rule (-M) and the nesting of the files they read (-H); each file's
include directives are found along the include paths of the commands that
read it, so an include the nesting leaves out (a header already read) still
counts.
"""
import os
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor

CODE_EXTENSIONS = (".cpp", ".h", ".c", ".cc", ".hpp", ".cxx", ".inc")
# The name of a file generated into the build tree: the prefix and its path
# there.
BUILD = "build:"
# CMake's unity batches, which include a target's sources by their full
# paths: they stand for the sources they hold.
UNITY_BATCH = re.compile(r"/CMakeFiles/[^/]+\.dir/Unity/[^/]+$")


class Tree:
    """The names of the files the check meets: repository-relative in the
    source tree; BUILD and the path inside the build tree for one generated
    there; None outside both."""

    def __init__(self, root, build):
        self.root, self.build = os.path.realpath(root), os.path.realpath(build)
        self._keys = {}

    def key(self, path):
        if path not in self._keys:
            full = os.path.realpath(path)
            key = None
            if full.startswith(self.build + os.sep):
                key = BUILD + os.path.relpath(full, self.build)
            elif full.startswith(self.root + os.sep):
                key = os.path.relpath(full, self.root)
            self._keys[path] = key
        return self._keys[path]

    def path(self, key):
        if key.startswith(BUILD):
            return os.path.join(self.build, key[len(BUILD):])
        return os.path.join(self.root, key)

    def code_files(self):
        """Every code file of the source tree (build trees and hidden
        folders left out)."""
        out = []
        for folder, dirs, files in os.walk(self.root):
            rel = os.path.relpath(folder, self.root)
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and
                             not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")) and
                             os.path.realpath(os.path.join(folder, d)) != self.build)
            out += [os.path.normpath(os.path.join(rel, n)) for n in sorted(files) if n.endswith(CODE_EXTENSIONS)]
        return out

class CompileCommand:
    """One compile command of the README's build: where it runs, its
    arguments, its source, the include path it searches (the folders for
    quoted names alone, then those for every name) and the files it
    includes before the source (-include, -imacros)."""

    def __init__(self, cwd, args, source, implicit):
        self.cwd, self.args, self.source = cwd, args, os.path.normpath(os.path.join(cwd, source))
        quote, dirs, after, forced = [], [], [], []
        flags = (("-iquote", quote), ("-isystem", dirs), ("-idirafter", after), ("-I", dirs),
                 ("-include", forced), ("-imacros", forced))
        i = 0
        while i < len(args):
            for flag, into in flags:
                if args[i] == flag and i + 1 < len(args):
                    into.append(args[i + 1])
                    i += 1
                    break
                if args[i].startswith(flag) and len(args[i]) > len(flag) and args[i][len(flag)] != "-":
                    into.append(args[i][len(flag):])
                    break
            i += 1
        dirs += [d for d in implicit if d not in dirs] + after
        self.chain = (tuple(os.path.normpath(os.path.join(cwd, d)) for d in quote),
                      tuple(os.path.normpath(os.path.join(cwd, d)) for d in dirs))
        # A forced include is looked for in the working folder first, then
        # as a quoted name.
        self.forced = []
        for name in forced:
            for d in (cwd,) + self.chain[0] + self.chain[1]:
                full = os.path.normpath(os.path.join(d, name))
                if os.path.isfile(full):
                    self.forced.append(full)
                    break

    def preprocessor(self):
        """The command as the preprocessor alone, printing what it reads as
        a make rule (-M) and the nesting of what it reads from files (-H)."""
        out, skip = [], False
        for a in self.args:
            if skip:
                skip = False
            elif a in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
            elif a not in ("-c", "-MD", "-MMD"):
                out.append(a)
        return out + ["-M", "-H"]


def preprocess(commands):
    """Runs every command as the preprocessor, side by side: (command,
    exit status, the make rule, the nesting and any error)."""
    def run(command):
        r = subprocess.run(command.preprocessor(), cwd=command.cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True, errors="replace")
        return command, r.returncode, r.stdout, r.stderr

    with ThreadPoolExecutor(max_workers=max(1, min(3, len(os.sched_getaffinity(0))))) as pool:
        return list(pool.map(run, commands))


DIRECTIVE = re.compile(r"^[ \t]*#[ \t]*(include_next|include|import)\b[ \t]*(.*)$", re.M)
NESTING = re.compile(r"^(\.+) (.+)$")


def read_text(path):
    """A file's text, or none where it cannot be read."""
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def directives(text):
    """The include directives of a text: (include or include_next, the
    operand as written, the name inside its quotes or brackets, or None when
    a macro stands there)."""
    out = []
    for m in DIRECTIVE.finditer(text):
        kind, rest = ("include" if m.group(1) == "import" else m.group(1)), m.group(2)
        if rest[:1] in ('"', "<"):
            end = rest.find('"' if rest[0] == '"' else ">", 1)
            if end > 0:
                out.append((kind, rest[:end + 1], rest[1:end]))
                continue
        out.append((kind, re.split(r"//|/\*", rest)[0].strip(), None))
    return out


def rule_inputs(rule, cwd):
    """The files a make rule (-M) names after its target."""
    body = rule.replace("\\\n", " ").split(": ", 1)[-1] if ": " in rule else ""
    return {os.path.normpath(os.path.join(cwd, p.replace("\\ ", " ").replace("$$", "$")))
            for p in re.split(r"(?<!\\)\s+", body) if p}


def nesting(stderr, cwd):
    """What the preprocessor's -H lines say: (depth, file) in the order it
    read them."""
    for line in stderr.splitlines():
        m = NESTING.match(line)
        if m:
            yield len(m.group(1)), os.path.normpath(os.path.join(cwd, m.group(2)))


class Includes:
    """What each file includes: what the compiler read from it, in every
    compile command that read it, together with each include directive of
    its text, found as the compiler finds it along the include path of those
    commands.  of(key) gives the project files (their names, see Tree),
    the files from outside the project (as written, the name, whether it
    was found on an include path) and the directives through a macro
    (include or include_next, the operand)."""

    def __init__(self, tree):
        self.tree = tree
        self.read = {}  # name -> the files the compiler read from it
        self.chains = {}  # name -> the include paths of the commands that read it
        self.every_chain = set()
        self.faults = []
        self._cache, self._isfile = {}, {}

    def add(self, command, returncode, rule, stderr):
        """One command's reading (see preprocess)."""
        self.every_chain.add(command.chain)
        # A unity batch stands for its sources: what it reads itself beside
        # them is each source's.
        sources, named = [command.source], set()
        written = [name for _, _, name in directives(read_text(command.source)) if name]
        if UNITY_BATCH.search(command.source):
            sources = sorted({os.path.normpath(os.path.join(os.path.dirname(command.source), n)) for n in written})
        else:
            named = {os.sep + os.path.normpath(n) for n in written}
        for path in sources:
            self._entered(path, command)
        stack, heard = [command.source], set()
        for depth, path in nesting(stderr, command.cwd):
            stack = stack[:depth] + [None] * (depth - len(stack))
            parent = stack[depth - 1]
            stack.append(path)
            heard.add(path)
            self._entered(path, command)
            if parent == command.source:
                # clang shows its own inputs here too (the sanitizers' lists
                # of what they leave alone): a file from outside the project
                # that the source does not name is one.
                if path in sources or not (self.tree.key(path) or any(path.endswith(n) for n in named)):
                    continue
                self._read(sources, path)
            elif parent:
                self._read([parent], path)
        # The nesting leaves out what the command line makes it read: the
        # forced includes (each source's) and what they read (theirs, as far
        # as the rule tells; the text of each says more).  The compiler's own
        # first header is outside the project and left out.
        for path in command.forced:
            self._entered(path, command)
            self._read(sources, path)
        rest = rule_inputs(rule, command.cwd) - heard - {command.source} - set(sources) - set(command.forced)
        for path in sorted(rest):
            if self.tree.key(path):
                self._entered(path, command)
                self._read(command.forced or sources, path)
        if returncode != 0:
            said = [line for line in stderr.splitlines() if not NESTING.match(line)]
            first = next((line for line in said if "error" in line), said[0] if said else f"exit {returncode}")
            self.faults.append(f"the preprocessor cannot read {self.tree.key(command.source) or command.source}:"
                               f"\n    {first}")

    def _read(self, includers, path):
        for p in includers:
            key = self.tree.key(p)
            if key:
                self.read.setdefault(key, set()).add(path)

    def _entered(self, path, command):
        key = self.tree.key(path)
        if key:
            self.chains.setdefault(key, set()).add(command.chain)

    def entered(self):
        return set(self.chains)

    def isfile(self, path):
        if path not in self._isfile:
            self._isfile[path] = os.path.isfile(path)
        return self._isfile[path]

    def search(self, path, kind, quoted, name, chains):
        """Where the compiler finds a name included from the file at path,
        along each include path."""
        if os.path.isabs(name):
            return {name} if self.isfile(name) else set()
        found = set()
        for quote, dirs in chains:
            beside = [os.path.dirname(path)] if quoted and kind == "include" else []
            for d in beside + (list(quote) if quoted else []) + list(dirs):
                candidate = os.path.normpath(os.path.join(d, name))
                if self.isfile(candidate) and (kind == "include" or candidate != path):
                    found.add(candidate)
                    break
        return found

    def of(self, key):
        if key in self._cache:
            return self._cache[key]
        path = self.tree.path(key)
        text = read_text(path)
        chains = self.chains.get(key) or self.every_chain or {((), (self.tree.root,))}
        read = self.read.get(key, set())
        project, outside, macros, taken = [], [], [], set()

        def take(found, shown, name):
            if found in taken:
                return
            taken.add(found)
            k = self.tree.key(found)
            if k:
                project.append(k)
            else:
                outside.append((shown, name, True))

        for kind, operand, name in directives(text):
            if name is None:
                macros.append((kind, operand))
                continue
            tail = os.sep + os.path.normpath(name)
            found = {p for p in read if p.endswith(tail)} | self.search(path, kind, operand[0] == '"', name, chains)
            for f in sorted(found):
                take(f, operand, name)
            if not found and name not in taken:
                taken.add(name)
                outside.append((operand, name, False))
        # What the compiler read that no directive names as it stands.
        dirs = sorted({d for chain in chains for d in chain[0] + chain[1]}, key=len, reverse=True)
        for f in sorted(read - taken):
            if self.tree.key(f):
                take(f, None, None)
            else:
                d = next((d for d in dirs if f.startswith(d + os.sep)), None)
                name = os.path.relpath(f, d) if d else f
                take(f, f"<{name}>", name)
        self._cache[key] = (project, outside, macros)
        return self._cache[key]
        return self._cache[key]
