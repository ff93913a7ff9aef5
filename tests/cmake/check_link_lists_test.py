#!/usr/bin/env python3
"""The layer and link check (cmake/check_link_lists.py) on small made-up
trees: a sound one passes, and each fault put into it fails the check with
the fault named.

usage: check_link_lists_test.py CHECKER WORK_DIR [CMAKE_ARG...]
Every tree and its build tree are made under WORK_DIR, made anew.
"""
import os
import shutil
import subprocess
import sys
import unittest
from concurrent.futures import ThreadPoolExecutor

CHECKER, WORK, CMAKE_ARGS = None, None, []

# The sound tree: the bottom layers, the pack interface and a library above
# it, the AI and the game on top of them.
# The foreign headers stand where they may: the host's anywhere in the
# platform layer, SDL's in its backend, FreeType's (through its macros) in
# the image unit, X11's in the window unit, GoogleTest's in the tests.  The
# layer page is the tree's own (docs/architecture.md, read beside the
# checker).  Files no target lists are read as they stand.
HEADER = "#pragma once\n"
PAGE = "docs/architecture.md"
SOUND_TREE = {
    "platform/host/Clock.h": HEADER,
    "platform/host/Clock.cpp": '#include "platform/host/Clock.h"\n#include <unistd.h>\n#include <sys/stat.h>\n'
                               '#include <cstdio>\n#include <stdio.h>\n',
    "platform/sdl/Window.cpp": '#include "platform/host/Clock.h"\n#include <SDL.h>\n#include <unistd.h>\n',
    "platform/sdl/SdlScreen.h": '#pragma once\n#include <SDL.h>\n',
    "platform/image/Font.cpp": "#include <ft2build.h>\n#include FT_FREETYPE_H\n",
    "platform/window/X11Window.cpp": "#include <X11/Xlib.h>\n",
    "tests/core/RegistryTest.cpp": '#include <gtest/gtest.h>\n#include "core/Registry.h"\n',
    "packfile/IFileManager.h": HEADER,
    "packfile/Loader.h": '#pragma once\n#include "packfile/IFileManager.h"\n',
    "packfile/Loader.cpp": '#include "packfile/Loader.h"\n#include "core/Registry.h"\n',
    "core/Registry.h": '#pragma once\n#include "packfile/IFileManager.h"\n',
    "core/Registry.cpp": '#include "core/Registry.h"\n#include "platform/host/Clock.h"\n',
    "ai/Script.h": HEADER,
    "ai/Script.cpp": '#include "ai/Script.h"\n#include "core/Registry.h"\n',
    "game/Mission.h": HEADER,
    "game/Mission.cpp": '#include "game/Mission.h"\n#include "ai/Script.h"\n#include "packfile/Loader.h"\n',
    "CMakeLists.txt": """cmake_minimum_required(VERSION 3.20)
project(MadeUp LANGUAGES CXX)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/../outside)
add_library(tavu_platform STATIC platform/host/Clock.cpp)
target_include_directories(tavu_platform PUBLIC ${PROJECT_SOURCE_DIR})
add_library(tavu_platform_sdl STATIC platform/sdl/Window.cpp)
target_link_libraries(tavu_platform_sdl PUBLIC tavu_platform)
add_library(tavu_packfile_interface INTERFACE packfile/IFileManager.h)
add_library(tavu_core STATIC core/Registry.cpp)
target_link_libraries(tavu_core PUBLIC tavu_packfile_interface tavu_platform)
add_library(tavu_packfile STATIC packfile/Loader.cpp)
target_link_libraries(tavu_packfile PUBLIC tavu_packfile_interface tavu_core)
add_library(tavu_ai STATIC ai/Script.cpp)
target_link_libraries(tavu_ai PUBLIC tavu_core)
add_library(tavu_game STATIC game/Mission.cpp)
target_link_libraries(tavu_game PUBLIC tavu_ai tavu_packfile tavu_core)
""",
}
# Headers from outside the project, in a folder beside the tree that every
# target searches: stand-ins for the libraries' own.
OUTSIDE = {name: HEADER for name in ("SDL.h", "SDL2/SDL.h", "X11/Xlib.h", "alsa/asoundlib.h", "GL/gl.h",
                                     "gtest/gtest.h")}


def swap_rows(first, second):
    """The page with the layer-table rows that begin with these cells
    swapped."""
    def change(page):
        lines = page.split("\n")
        i = next(n for n, line in enumerate(lines) if line.startswith(first))
        j = next(n for n, line in enumerate(lines) if line.startswith(second))
        lines[i], lines[j] = lines[j], lines[i]
        return "\n".join(lines)
    return change


def replace(old, new):
    def change(text):
        assert old in text, old
        return text.replace(old, new, 1)
    return change


REGISTRY = '#include "core/Registry.h"\n'
MISSION = "${PROJECT_SOURCE_DIR}/game/Mission.h"
GAME_IN_CORE = "core may not include game:\n    "
BEYOND_THE_STANDARD = ("X11/Xlib.h", "alsa/asoundlib.h", "GL/gl.h", "threads.h", "getopt.h", "err.h")
DISPLAY = "add_library(tavu_display STATIC display/CScreen.cpp)\ntarget_link_libraries(tavu_display PUBLIC tavu_core)\n"
ENTITIES = {"entities/CEntity.h": HEADER, "entities/CEntity.cpp": '#include "entities/CEntity.h"\n' + REGISTRY}
ENTITIES_LIBRARY = "add_library(tavu_entities STATIC entities/CEntity.cpp)\n" \
                   "target_link_libraries(tavu_entities PUBLIC tavu_core)\n"

# Each case: what it changes (a file's new text or a change of its text, or
# lines added to the build file), whether the check passes, and what its
# output must say.
CASES = [
    ("sound", {}, "", 0, ["No faults"]),
    ("ai_includes_and_links_the_game",
     {"ai/Script.cpp": '#include "ai/Script.h"\n#include "core/Registry.h"\n#include "game/Mission.h"\n'},
     "target_link_libraries(tavu_ai PUBLIC tavu_game)\n", 1,
     ["ai may not include game:\n    ai/Script.cpp includes game/Mission.h",
      "tavu_ai (ai) may not link tavu_game (game)",
      "a cycle between libraries: tavu_ai -> tavu_game -> tavu_ai"]),
    ("ai_includes_the_game_unlinked",
     {"ai/Script.h": '#pragma once\n#include "game/Mission.h"\n'}, "", 1,
     ["ai may not include game:\n    ai/Script.h includes game/Mission.h",
      "tavu_ai: does not link tavu_game:\n    ai/Script.h includes game/Mission.h"]),
    ("core_includes_the_pack_library_not_its_interface",
     {"core/Registry.cpp": '#include "core/Registry.h"\n#include "packfile/Loader.h"\n'},
     "target_link_libraries(tavu_core PUBLIC tavu_packfile)\n", 1,
     ["core may not include packfile:\n    core/Registry.cpp includes packfile/Loader.h",
      "tavu_core (core) may not link tavu_packfile (packfile)",
      "a cycle between libraries: tavu_core -> tavu_packfile -> tavu_core"]),
    ("the_pack_interface_includes_its_library",
     {"packfile/IFileManager.h": '#pragma once\n#include "packfile/Loader.h"\n'}, "", 1,
     ["packfile/IFileManager.h may not include packfile:\n    packfile/IFileManager.h includes packfile/Loader.h"]),
    ("a_cycle_within_one_layer", {}, "target_link_libraries(tavu_platform PUBLIC tavu_platform_sdl)\n", 1,
     ["a cycle between libraries: tavu_platform -> tavu_platform_sdl -> tavu_platform"]),
    ("a_folder_outside_the_table", {"extras/Helper.cpp": '#include "core/Registry.h"\n'},
     "add_library(extras STATIC extras/Helper.cpp)\ntarget_link_libraries(extras PUBLIC tavu_core)\n", 1,
     ["extras/Helper.cpp: in no unit of the layer table"]),
    # The compiler finds a project header in angle brackets too: the root is
    # on every include path.
    ("an_upward_include_in_angle_brackets",
     {"core/Registry.cpp": '#include "core/Registry.h"\n#include <game/Mission.h>\n'}, "", 1,
     ["core may not include game:\n    core/Registry.cpp includes game/Mission.h",
      "tavu_core: does not link tavu_game:\n    core/Registry.cpp includes game/Mission.h"]),
    # A file of any ending that an include reaches is read.
    ("an_upward_include_through_an_inc_file",
     {"core/Registry.cpp": '#include "core/Registry.h"\n#include "core/RegistryTable.inc"\n',
      "core/RegistryTable.inc": '#include "game/Mission.h"\n'}, "", 1,
     ["core may not include game:\n    core/RegistryTable.inc includes game/Mission.h",
      "tavu_core: does not link tavu_game:\n    core/RegistryTable.inc includes game/Mission.h"]),
    # The foreign headers, in a folder they may not stand in.
    ("the_display_includes_sdl", {"display/CScreen.cpp": "#include <SDL.h>\n"},
     DISPLAY + "target_link_libraries(tavu_display PRIVATE SDL2)\n", 1,
     ["display may not include SDL headers (only platform/sdl may):\n    display/CScreen.cpp includes <SDL.h>"]),
    ("the_display_includes_sdl_by_its_folder", {"display/CScreen.cpp": "#include <SDL2/SDL.h>\n"}, DISPLAY, 1,
     ["display may not include SDL headers (only platform/sdl may):\n"
      "    display/CScreen.cpp includes <SDL2/SDL.h>"]),
    ("the_sound_includes_ffmpeg", {"sound/CGWave.cpp": "#include <libavcodec/avcodec.h>\n"}, "", 1,
     ["sound may not include FFmpeg headers (only platform/movie may):\n"
      "    sound/CGWave.cpp includes <libavcodec/avcodec.h>"]),
    ("the_core_includes_a_posix_header",
     {"core/Registry.cpp": '#include "core/Registry.h"\n#include <strings.h>\n'}, "", 1,
     ["core may not include POSIX headers (only platform may):\n    core/Registry.cpp includes <strings.h>"]),
    ("the_platform_includes_sdl_outside_its_backend",
     {"platform/host/Clock.cpp": '#include "platform/host/Clock.h"\n#include "SDL.h"\n'}, "", 1,
     ['platform/host may not include SDL headers (only platform/sdl may):\n    platform/host/Clock.cpp includes "SDL.h"']),
    # Naming the platform layer does not name the SDL backend.
    ("the_display_names_the_sdl_backend_through_the_platform",
     {"display/CScreen.cpp": '#include "platform/sdl/SdlScreen.h"\n'},
     DISPLAY + "target_link_libraries(tavu_display PUBLIC tavu_platform_sdl)\n", 1,
     ["display may not include platform/sdl:\n    display/CScreen.cpp includes platform/sdl/SdlScreen.h",
      "tavu_display (display) may not link tavu_platform_sdl (platform/sdl)"]),
    # The boxes and dialogs stand below the windows; the patcher loads the
    # SDL backend's module and links none of the backend.
    ("the_dialogs_include_the_windows",
     {"platform/window/Window.h": HEADER, "platform/dialog/MessageBox.cpp": '#include "platform/window/Window.h"\n'},
     "", 1,
     ["platform/dialog may not include platform/window:\n"
      "    platform/dialog/MessageBox.cpp includes platform/window/Window.h"]),
    ("the_patcher_links_the_sdl_backend", {"patcher/Main.cpp": "int main() { return 0; }\n"},
     "add_executable(TavuPatch patcher/Main.cpp)\ntarget_link_libraries(TavuPatch PRIVATE tavu_platform_sdl)\n", 1,
     ["TavuPatch (patcher) may not link tavu_platform_sdl (platform/sdl)"]),
    # The page's layer table and LAYERS drift apart.
    ("the_page_lacks_a_row", {PAGE: replace("`sprites/`, `ai/` |", "`sprites/` |")}, "", 1,
     [f"{PAGE}: the layer table has no row for ai, which LAYERS has"]),
    ("the_page_names_a_unit_the_table_lacks", {PAGE: replace("| `game/` |", "| `game/`, `extras/` |")}, "", 1,
     [f"{PAGE}: the layer table names extras, which LAYERS has no row for"]),
    ("the_page_puts_a_row_below_one_that_uses_it",
     {PAGE: swap_rows("| `core/` |", "| `packfile/IFileManager.h` |")}, "", 1,
     [f"{PAGE}: LAYERS lets core use packfile/IFileManager.h, which stands after it in the layer table"]),
    ("the_page_does_not_say_the_edge_within_a_row",
     {PAGE: replace("- `sprites/` uses `display/`,", "- The sprites use the display,")}, "", 1,
     [f"{PAGE}: LAYERS lets sprites use display, of its own row, and the page does not say"]),
    # What the compiler reads, where the text does not name it.
    ("an_include_through_a_macro",
     {"core/Registry.cpp": REGISTRY + '#define MISSION "game/Mission.h"\n#include MISSION\n'}, "", 1,
     [GAME_IN_CORE + "core/Registry.cpp includes game/Mission.h",
      "core: includes the check cannot resolve:\n    core/Registry.cpp: #include MISSION",
      "tavu_core: does not link tavu_game:\n    core/Registry.cpp includes game/Mission.h"]),
    ("an_include_next",
     {"core/Registry.cpp": REGISTRY + '#include "RegistryNext.h"\n',
      "core/RegistryNext.h": "#pragma once\n#include_next <game/Mission.h>\n"}, "", 1,
     [GAME_IN_CORE + "core/RegistryNext.h includes game/Mission.h"]),
    ("an_include_folder_of_the_target", {"core/Registry.cpp": REGISTRY + '#include "Mission.h"\n'},
     "target_include_directories(tavu_core PRIVATE ${PROJECT_SOURCE_DIR}/game)\n", 1,
     [GAME_IN_CORE + "core/Registry.cpp includes game/Mission.h",
      "tavu_core: does not link tavu_game:\n    core/Registry.cpp includes game/Mission.h"]),
    # A forced include, of the README's build (Release) whose compile
    # commands the check runs, in a unity batch: each source's.
    ("a_forced_include", {},
     f'set_target_properties(tavu_core PROPERTIES UNITY_BUILD ON)\n'
     f'target_compile_options(tavu_core PRIVATE "$<$<CONFIG:Release>:SHELL:-include {MISSION}>")\n', 1,
     [GAME_IN_CORE + "core/Registry.cpp includes game/Mission.h",
      "tavu_core: does not link tavu_game:\n    core/Registry.cpp includes game/Mission.h"]),
    # A source made by a step of the build, a header made when it is
    # configured.
    ("a_source_and_a_header_generated_into_the_build_tree",
     {"core/Generated.cpp.in": '#include "game/Mission.h"\n',
      "core/Settings.h.in": '#pragma once\n#include "game/Mission.h"\n',
      "core/Registry.cpp": REGISTRY + '#include "core/Settings.h"\n'},
     "add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/core/Generated.cpp\n"
     "  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/core/Generated.cpp.in core/Generated.cpp\n"
     "  DEPENDS ${PROJECT_SOURCE_DIR}/core/Generated.cpp.in)\n"
     "target_sources(tavu_core PRIVATE ${CMAKE_BINARY_DIR}/core/Generated.cpp)\n"
     "configure_file(core/Settings.h.in core/Settings.h COPYONLY)\n"
     "target_include_directories(tavu_core PRIVATE ${CMAKE_BINARY_DIR})\n", 1,
     [GAME_IN_CORE + "build:core/Generated.cpp includes game/Mission.h\n    build:core/Settings.h includes game/Mission.h",
      "tavu_core: does not link tavu_game:\n",
      "    build:core/Generated.cpp includes game/Mission.h\n", "    build:core/Settings.h includes game/Mission.h\n"]),
    # The links of every configuration, and the README's build type.
    ("links_of_another_configuration_and_of_the_release_build_type", {},
     "target_link_libraries(tavu_core PUBLIC $<$<CONFIG:Debug>:tavu_game>)\n"
     'if(CMAKE_BUILD_TYPE STREQUAL "Release")\n  target_link_libraries(tavu_ai PUBLIC tavu_game)\nendif()\n', 1,
     ["tavu_core (core) may not link tavu_game (game)", "tavu_ai (ai) may not link tavu_game (game)"]),
    # The platform folder holds no code: a new unit in it needs its row.
    ("units_of_the_platform_without_rows",
     {"platform/net/Socket.cpp": '#include "platform/host/Clock.h"\n', "platform/Common.h": HEADER}, "", 1,
     ["platform/net/Socket.cpp: in platform, whose row holds no code: a unit inside it needs its own row",
      "platform/Common.h: in platform, whose row holds no code: a unit inside it needs its own row"]),
    # A folder's units hold to their own rows, not to the folder's: of the
    # tools, the art fixtures include nothing of the game, the sprite
    # fixtures and tavu-tool the entities; the libraries' folder holds no
    # code of its own.
    ("a_tools_library_includes_and_links_beyond_its_row",
     {**ENTITIES, "tools/lib/art/CPicture.cpp": '#include "entities/CEntity.h"\n',
      "tools/lib/Loose.cpp": '#include "platform/host/Clock.h"\n'},
     ENTITIES_LIBRARY + "add_library(tavu_fixtures_art STATIC tools/lib/art/CPicture.cpp)\n"
     "target_link_libraries(tavu_fixtures_art PUBLIC tavu_entities)\n", 1,
     ["tools/lib/art may not include entities:\n    tools/lib/art/CPicture.cpp includes entities/CEntity.h",
      "tavu_fixtures_art (tools/lib/art) may not link tavu_entities (entities)",
      "tools/lib/Loose.cpp: in tools/lib, whose row holds no code: a unit inside it needs its own row"]),
    ("the_tools_and_their_sprite_fixtures_include_the_entities",
     {**ENTITIES, "tools/lib/sprites/CSpriteSet.cpp": '#include "entities/CEntity.h"\n',
      "tools/tavu-tool/main.cpp": '#include "entities/CEntity.h"\n'},
     ENTITIES_LIBRARY + "add_library(tavu_fixtures_sprites STATIC tools/lib/sprites/CSpriteSet.cpp)\n"
     "target_link_libraries(tavu_fixtures_sprites PUBLIC tavu_entities)\n"
     "add_executable(tavu-tool tools/tavu-tool/main.cpp)\n"
     "target_link_libraries(tavu-tool PRIVATE tavu_fixtures_sprites)\n", 0, ["No faults"]),
    # Outside the platform layer, tests, benchmarks and fuzz targets a header
    # from outside the project is the standard library's.
    ("product_code_includes_headers_beyond_the_standard_library",
     {"core/Extras.cpp": "".join(f"#include <{h}>\n" for h in BEYOND_THE_STANDARD),
      "ai/ScriptTest.cpp": "#include <gtest/gtest.h>\n"}, "", 1,
     [f"core may include from outside the project only the C++ standard library's headers, not <{h}>:\n"
      f"    core/Extras.cpp includes <{h}>" for h in BEYOND_THE_STANDARD] +
     ["ai may not include GoogleTest headers (only tests may):\n    ai/ScriptTest.cpp includes <gtest/gtest.h>"]),
    # A macro (but FreeType's in the image unit), a name on no include path,
    # a source the compiler cannot read.
    ("includes_the_check_cannot_resolve",
     {"platform/host/Legacy.cpp": "#include <windows.h>\n#include WINDOWS_H\n#include FT_FREETYPE_H\n",
      "platform/host/Broken.cpp": '#include "platform/host/Missing.h"\n'},
     "add_library(tavu_broken STATIC platform/host/Broken.cpp)\n", 1,
     ["platform/host: includes the check cannot resolve:\n",
      "    platform/host/Legacy.cpp: #include <windows.h>, on no include path\n",
      "    platform/host/Legacy.cpp: #include WINDOWS_H\n", "    platform/host/Legacy.cpp: #include FT_FREETYPE_H\n",
      '    platform/host/Broken.cpp: #include "platform/host/Missing.h", on no include path\n',
      "the preprocessor cannot read platform/host/Broken.cpp:"]),
]


def make_tree(name, files, cmake_lines):
    tree = os.path.join(WORK, name, "tree")
    os.makedirs(tree)
    with open(os.path.join(os.path.dirname(CHECKER), "..", PAGE), encoding="utf-8") as f:
        texts = {**SOUND_TREE, PAGE: f.read()}
    for path, change in files.items():
        texts[path] = change(texts[path]) if callable(change) else change
    # Each code file ends with its name: g++ takes two files of the same
    # bytes and time for one under #pragma once.
    outside = os.path.join(WORK, name, "outside")
    for full, text in [(os.path.join(tree, p), t) for p, t in texts.items()] + [
            (os.path.join(outside, p), t) for p, t in OUTSIDE.items()]:
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text + (cmake_lines if full.endswith("CMakeLists.txt") else "") +
                    (f"// {full}\n" if full.endswith((".h", ".cpp")) else ""))
    return tree


def run_case(case):
    name, files, cmake_lines, _, _ = case
    tree = make_tree(name, files, cmake_lines)
    run = subprocess.run([sys.executable, CHECKER, "--direct", tree, os.path.join(WORK, name, "build")] + CMAKE_ARGS,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
    return run.returncode, run.stdout


class CompilerReadings(unittest.TestCase):
    """What the preprocessor prints, read into each file's includes, without
    a compiler: a unity batch of two sources with a forced include, as g++
    and clang print them (clang names its sanitizers' list too)."""

    def test_each_file_gets_what_the_compiler_read_from_it(self):
        sys.path.insert(0, os.path.dirname(CHECKER))
        import compiled_includes as ci
        base = os.path.join(WORK, "readings")
        tree, build = os.path.join(base, "tree"), os.path.join(base, "build")
        batch = os.path.join(build, "CMakeFiles/tavu_core.dir/Unity/unity_0_cxx.cxx")
        texts = {os.path.join(tree, "core/A.cpp"): '#include "core/A.h"\n',
                 os.path.join(tree, "core/B.cpp"): "",
                 os.path.join(tree, "core/A.h"): HEADER,
                 os.path.join(tree, "core/Forced.h"): '#define GAME "game/G.h"\n#include GAME\n',
                 os.path.join(tree, "game/G.h"): HEADER,
                 batch: f'#include "{tree}/core/A.cpp"\n#include "{tree}/core/B.cpp"\n'}
        for path, text in texts.items():
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        command = ci.CompileCommand(build, ["c++", "-I" + tree, "-include", "core/Forced.h", "-o", "x.o", "-c", batch],
                                    batch, ())
        ignored = "/usr/lib/clang/share/asan_ignorelist.txt"
        nesting = f". {ignored}\n. {tree}/core/A.cpp\n.. {tree}/core/A.h\n. {tree}/core/B.cpp\n"
        rule = f"x.o: {ignored} {batch} \\\n {tree}/core/Forced.h {tree}/game/G.h {tree}/core/A.cpp \\\n" \
               f" {tree}/core/A.h {tree}/core/B.cpp\n"
        includes = ci.Includes(ci.Tree(tree, build))
        includes.add(command, 0, rule, nesting)
        for key, project, outside, macros in [
                ("core/A.cpp", ["core/A.h", "core/Forced.h"], [], []),
                ("core/B.cpp", ["core/Forced.h"], [], []),
                # What a forced include reads, the nesting does not show.
                ("core/Forced.h", ["game/G.h"], [], [("include", "GAME")])]:
            with self.subTest(key):
                self.assertEqual(includes.of(key), (project, outside, macros))
        self.assertEqual(includes.entered(), {"core/A.cpp", "core/A.h", "core/B.cpp", "core/Forced.h", "game/G.h"})


class MadeUpTrees(unittest.TestCase):
    def test_each_fault_fails_the_check_and_is_named(self):
        # The trees are configured side by side: each configure spends most
        # of its time probing the compiler.
        with ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(run_case, CASES))
        for (name, _, _, want_rc, says), (rc, out) in zip(CASES, results):
            with self.subTest(name):
                self.assertEqual(rc, want_rc, out)
                for text in says:
                    self.assertIn(text, out)

    def test_a_folder_the_check_did_not_make_is_left_alone(self):
        theirs = os.path.join(WORK, "not-the-checks")
        os.makedirs(theirs)
        open(os.path.join(theirs, "keep.txt"), "w").close()
        tree = make_tree("left-alone", {}, "")
        run = subprocess.run([sys.executable, CHECKER, tree, theirs] + CMAKE_ARGS,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("not made by this check", run.stdout)
        self.assertEqual(os.listdir(theirs), ["keep.txt"])


if __name__ == "__main__":
    CHECKER, WORK, CMAKE_ARGS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3:]
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    unittest.main(argv=[sys.argv[0], "-v"])
