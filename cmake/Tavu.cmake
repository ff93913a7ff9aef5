# Helpers shared by every subsystem's CMakeLists.

# tavu_subsystem(NAME [SOURCES_DIR dir] [DEPS lib...])
# Builds one static library tavu_NAME from every .cpp below the calling
# folder.  The repository root is the include root: "core/CObject.h".
function(tavu_subsystem name)
  cmake_parse_arguments(A "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    # A folder still being started: an empty library so dependants link.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp "")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp)
  endif()
  add_library(tavu_${name} STATIC ${srcs})
  target_include_directories(tavu_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(tavu_${name} PUBLIC ${A_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVU_GAME_LIBS tavu_${name})
endfunction()

# Game classes register themselves from static initialisers in translation
# units nothing references by name, so the game's libraries are linked whole:
# the linker must not drop any of their objects.
function(tavu_link_whole target)
  target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${ARGN} "-Wl,--no-whole-archive" ${ARGN})
endfunction()

# tavu_export_only(TARGET MAP): a shared library that exports only what its
# version script MAP names; its own code and the static libraries linked
# into it (the platform layer) stay hidden, so that two libraries in one
# process each keep their own copy.
function(tavu_export_only target map)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${map})
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--exclude-libs,ALL)
  # clang links its sanitizer runtimes into executables only, so a
  # sanitized library leaves those symbols to the program that loads it.
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (TAVU_SANITIZE OR TAVU_LIBFUZZER)))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# The temporary folder of this build tree's tests.
set(TAVU_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${TAVU_TEST_TMPDIR})

# The data set the end-to-end tests of this build tree share, made once by
# the test data.set (tests/support/make_data_set.sh) and kept read-only.
set(TAVU_TEST_DATA ${CMAKE_BINARY_DIR}/test-data)

# tavu_script_test(NAME SCRIPT [ARGS a...] [LABELS l...] [TIMEOUT s] [DATA]
# [PYTHON]): a test run by sh (by Python 3 with PYTHON), in a build tree of
# its own's temporary folder; DATA: on the shared data set (TAVU_TEST_DATA),
# after the test that makes it.  Exit code 77 means skipped (a tool the test
# needs is not installed).
function(tavu_script_test name)
  cmake_parse_arguments(A "DATA;PYTHON" "SCRIPT;TIMEOUT;COST" "ARGS;LABELS;ENV" ${ARGN})
  set(runner sh)
  if(A_PYTHON)
    set(runner ${Python3_EXECUTABLE})
  endif()
  add_test(NAME ${name} COMMAND ${runner} ${A_SCRIPT} ${A_ARGS})
  set(env "TMPDIR=${TAVU_TEST_TMPDIR}" ${A_ENV})
  if(A_DATA)
    list(APPEND env "TAVU_TEST_DATA=${TAVU_TEST_DATA}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED tavu_data)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 900)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT}
                       SKIP_RETURN_CODE 77)
  # COST: about how long it runs; CTest starts the costliest first, so on a
  # fresh tree (no timings of an earlier run yet) a long test does not start
  # last and keep the others waiting.
  if(A_COST)
    set_tests_properties(${name} PROPERTIES COST ${A_COST})
  endif()
endfunction()

option(TAVU_TEST_NO_OPT "Compile the test programs' own sources without optimisation" ON)

# Test sources per unity batch: fewer make a changed test file quicker to
# build again, more make the whole build cheaper.
set(TAVU_TEST_UNITY_BATCH 16 CACHE STRING "test sources per unity batch")

# How CTest runs the test programs: by default each program as one test, or
# as SHARDS tests that each run a share of its cases (GoogleTest's
# sharding), so a program starts a few times and not once for every case;
# with TAVU_TEST_EACH_CASE, every case as a test of its own (`ctest -R
# Suite.Case`; slower: every case starts the program afresh).
option(TAVU_TEST_EACH_CASE "Register every GoogleTest case as a CTest test" OFF)

# tavu_test(NAME LIBS lib... [SHARDS n] [DATA_CASES filter]) builds the test
# program NAME from every .cpp in the calling folder and registers it with
# CTest (label unit).  DATA_CASES: the cases (a GoogleTest filter) that read
# the build tree's shared data set; they run as one test of their own,
# NAME.data (label e2e), after the test that makes it.  TOGETHER short
# filter: cases that share costly files made once per process (a fixture's
# static) run as one test of their own, NAME.short (label unit), not spread
# over the shards.
function(tavu_test name)
  cmake_parse_arguments(A "" "SHARDS;DATA_CASES" "LIBS;TOGETHER" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TAVU_TEST_UNITY_BATCH})
  # The test programs' own code is compiled without optimisation: it runs
  # little next to the libraries it calls (built as the build type says), and
  # its many checks take half the time to compile.
  if(TAVU_TEST_NO_OPT)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  tavu_link_whole(${name} ${A_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TAVU_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TAVU_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    TAVU_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Each build tree's tests keep their scratch folders in its own
  # temporary folder (tests/support/ScratchDir.h), so two trees can run
  # their suites side by side.
  set(env "TAVU_PLATFORM=headless;TAVU_MSGBOX=yes;TMPDIR=${TAVU_TEST_TMPDIR}")
  set(data_env ${env} "TAVU_TEST_DATA=${TAVU_TEST_DATA}")
  if(TAVU_TEST_EACH_CASE)
    set(filter "")
    if(A_DATA_CASES)
      set(filter TEST_FILTER "-${A_DATA_CASES}")
      gtest_discover_tests(${name} TEST_FILTER "${A_DATA_CASES}" TEST_LIST ${name}_data_cases
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES ENVIRONMENT "${data_env}" LABELS e2e FIXTURES_REQUIRED tavu_data
        DISCOVERY_TIMEOUT 60)
    endif()
    gtest_discover_tests(${name} ${filter}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ENVIRONMENT "${env}" LABELS unit
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  if(NOT A_SHARDS)
    set(A_SHARDS 1)
  endif()
  set(apart "")
  if(A_DATA_CASES)
    set(apart ${A_DATA_CASES})
    add_test(NAME ${name}.data COMMAND ${name} --gtest_filter=${A_DATA_CASES} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name}.data PROPERTIES ENVIRONMENT "${data_env}" LABELS e2e
                         FIXTURES_REQUIRED tavu_data TIMEOUT 1800)
  endif()
  if(A_TOGETHER)
    list(GET A_TOGETHER 0 short)
    list(GET A_TOGETHER 1 cases)
    if(apart)
      set(apart "${apart}:${cases}")
    else()
      set(apart ${cases})
    endif()
    add_test(NAME ${name}.${short} COMMAND ${name} --gtest_filter=${cases} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name}.${short} PROPERTIES ENVIRONMENT "${env}" LABELS unit TIMEOUT 1800)
  endif()
  set(rest "")
  if(apart)
    set(rest "GTEST_FILTER=-${apart}")
  endif()
  foreach(i RANGE 1 ${A_SHARDS})
    set(test ${name})
    set(shard_env ${env} ${rest})
    if(A_SHARDS GREATER 1)
      set(test ${name}.${i})
      math(EXPR index "${i} - 1")
      list(APPEND shard_env "GTEST_TOTAL_SHARDS=${A_SHARDS}" "GTEST_SHARD_INDEX=${index}")
    endif()
    add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${shard_env}" LABELS unit TIMEOUT 1800)
  endforeach()
endfunction()

# tavu_link_sdl_backend(TARGET [PART...]): the program may run on SDL: the
# parts of the SDL backend it uses join it (dialog: message boxes and the
# dialogs' windows; window: windows, frames, events, joysticks and the
# colour-key blit; audio: the sound output; all three when none is named),
# each linked whole so that it registers itself (platform/sdl).  Without
# SDL2 the program stays headless.
function(tavu_link_sdl_backend target)
  if(NOT TARGET tavu_platform_sdl_dialog)
    return()
  endif()
  set(parts ${ARGN})
  if(NOT parts)
    set(parts dialog window audio)
  endif()
  list(TRANSFORM parts PREPEND tavu_platform_sdl_)
  tavu_link_whole(${target} ${parts})
endfunction()
