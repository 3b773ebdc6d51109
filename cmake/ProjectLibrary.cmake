# Compile options shared by every target of the project.
add_library(tamrows_options INTERFACE)
target_include_directories(tamrows_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_options(tamrows_options INTERFACE
  -Wall -Wextra -Werror
  # Client and server must compute identical single-precision results.
  -ffp-contract=off -fno-fast-math)
if(TAMROWS_SHARED_LIBS)
  # Nothing replaces a library's functions at load time, so its position-independent code may
  # inline and call them directly, as the static build does.
  target_compile_options(tamrows_options INTERFACE -fno-semantic-interposition)
endif()
if(TAMROWS_SANITIZE)
  target_compile_options(tamrows_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(tamrows_options INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # At -O1 with the sanitizers g++ 12 reports std::optional temporaries it cannot see through
    # as maybe uninitialised; the default build keeps the warning.
    target_compile_options(tamrows_options INTERFACE -Wno-maybe-uninitialized)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14's function-type check cannot emit the prologue of split coroutine functions
    # ("Cannot represent a difference across sections"); the other checks stay on.
    target_compile_options(tamrows_options INTERFACE -fno-sanitize=function)
  endif()
endif()
if(TAMROWS_FUZZ)
  target_compile_options(tamrows_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# project_source_dir(OUT DIR): the absolute path of DIR, relative to the current source directory.
function(project_source_dir out dir)
  if(dir STREQUAL ".")
    set(${out} ${CMAKE_CURRENT_SOURCE_DIR} PARENT_SCOPE)
  else()
    set(${out} ${CMAKE_CURRENT_SOURCE_DIR}/${dir} PARENT_SCOPE)
  endif()
endfunction()

# project_library(NAME
#                 [DEPS target...]          libraries this one links publicly
#                 [TEST_DEPS target...]     extra libraries its tests link
#                 [SOURCE_DIRS dir...]      directories (relative to this one) whose sources the
#                                           library takes instead of this directory's own
#                 [WINDOW_TESTS]            its tests open windows: each on a display of its own
#                 [TEST_FIXTURES name...]   CTest fixtures its tests require
#                 [LABEL name]              its tests' label instead of the folder's (below)
#                 [PRECOMPILE_HEADERS header...])  headers nearly every source of the library
#                                           includes (project paths from the root, "<name>" for
#                                           outside ones): compiled once and read first by each of
#                                           the library's units (project_precompile)
# Builds one static library (shared with TAMROWS_SHARED_LIBS) from the .cpp files of the current directory (and its detail/ folder),
# and one GoogleTest program per tests/*_test.cpp file, registered with CTest. With SOURCE_DIRS the
# library takes the sources, detail/ folders and tests of each directory named; its test programs
# are named NAME_DIR_TEST with the directory's slashes written as underscores.
#
# Every test carries the label of the folder its library stands in, so that one library's tests run
# alone (`ctest -L world`): under client/ the folder below client/ (kernel, gui, world, network...),
# under client/features the feature's folder (expeditions, tutorials), elsewhere the top folder
# (engine, shared, tools). Test sources see TAMROWS_DEFAULT_SOURCE_DIR, the
# source tree the program was built from (engine/core/tests/support/source_tree.h).
function(project_floor_label out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 top)
  list(LENGTH parts count)
  if(top STREQUAL "client" AND count GREATER 1)
    list(GET parts 1 top)
    # The features folder only groups the feature libraries: each names its own label.
    if(top STREQUAL "features" AND count GREATER 2)
      list(GET parts 2 top)
    endif()
  endif()
  set(${out} ${top} PARENT_SCOPE)
endfunction()

# Unity builds: the sources of every library and of every test folder compile in batches of
# TAMROWS_UNITY_BATCH files, each batch one unit that parses the shared headers once (most of a
# unit's time). Batches are cut by count (BATCH mode), so a file added anywhere only moves the
# batches after it. A file whose file-local names clash with a sibling's, or whose macros leak into
# the next file, is renamed, or else excluded with SKIP_UNITY_BUILD_INCLUSION and a comment saying
# why (docs/architecture.md, "Build budget").
include(${CMAKE_CURRENT_LIST_DIR}/UnitySkip.cmake)
set(TAMROWS_UNITY_BATCH 8 CACHE STRING "Sources per unity unit of a library or test folder (1: no unity build)")

# project_unity(TARGET [BATCH n]): compiles TARGET's sources in unity batches.
function(project_unity target batch)
  if(NOT batch)
    set(batch ${TAMROWS_UNITY_BATCH})
  endif()
  if(batch GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${batch})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ warns when a type from an unnamed namespace (a coroutine frame over a file-local
      # lambda, a member of a file-local type) is used outside the main file of its unit, since a
      # header may be included twice; a unity batch includes each source as a header, where it is
      # as single as its main file was.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# project_fold_test_units(FOLDER_TARGET UNIT...): run at the end of the directory that made the
# test units. Each test file keeps a target of its own name (PREFIX_FILE) that only holds its
# settings; its compile definitions and options become the file's own in the folder's unity target
# (which keeps it out of the batches), and its dependencies and job pool become the folder's.
function(project_fold_test_units folder)
  foreach(unit ${ARGN})
    get_target_property(source ${unit} SOURCES)
    get_target_property(definitions ${unit} COMPILE_DEFINITIONS)
    get_target_property(options ${unit} COMPILE_OPTIONS)
    if(definitions OR options)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${folder} APPEND PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      if(definitions)
        set_property(SOURCE ${source} TARGET_DIRECTORY ${folder} APPEND PROPERTY COMPILE_DEFINITIONS ${definitions})
      endif()
      if(options)
        set_property(SOURCE ${source} TARGET_DIRECTORY ${folder} APPEND PROPERTY COMPILE_OPTIONS ${options})
      endif()
    endif()
    get_target_property(dependencies ${unit} MANUALLY_ADDED_DEPENDENCIES)
    if(dependencies)
      add_dependencies(${folder} ${dependencies})
    endif()
    get_target_property(pool ${unit} JOB_POOL_COMPILE)
    if(pool)
      set_property(TARGET ${folder} PROPERTY JOB_POOL_COMPILE ${pool})
    endif()
  endforeach()
endfunction()

# project_unity_skips(): keeps the sources listed in cmake/UnitySkip.cmake out of the unity
# batches of this directory's targets; each compiles as a unit of its own.
function(project_unity_skips)
  foreach(file ${TAMROWS_UNITY_SKIP})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${file})
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Precompiled headers: a library that names the heaviest headers nearly all its sources include
# (PRECOMPILE_HEADERS) has them parsed once into a precompiled header that the compiler reads first
# in each of the library's units, instead of parsing them again in every unit. Its tests do not:
# each target needs one of its own (its options differ), some 150 MB each, and a library's test
# folders would add more to the tree than they save (docs/architecture.md, "Build budget").
option(TAMROWS_PRECOMPILED_HEADERS "Compile the headers a library names in PRECOMPILE_HEADERS once per target" ON)

# project_precompile(TARGET header...): TARGET's units read the named headers precompiled.
function(project_precompile target)
  if(NOT TAMROWS_PRECOMPILED_HEADERS OR NOT ARGN)
    return()
  endif()
  set(headers "")
  foreach(header ${ARGN})
    if(header MATCHES "^<")
      list(APPEND headers "${header}")
    else()
      list(APPEND headers "${PROJECT_SOURCE_DIR}/${header}")
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

function(project_library name)
  cmake_parse_arguments(PL "WINDOW_TESTS" "UNITY_BATCH;LABEL" "DEPS;TEST_DEPS;SOURCE_DIRS;TEST_FIXTURES;PRECOMPILE_HEADERS" ${ARGN})
  set(dirs ${PL_SOURCE_DIRS})
  if(NOT dirs)
    set(dirs ".")
  endif()
  set(sources "")
  set(headers "")
  set(tests "")
  set(test_support "")
  project_unity_skips()
  foreach(dir ${dirs})
    project_source_dir(abs ${dir})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${abs}/*.cpp ${abs}/detail/*.cpp)
    file(GLOB dir_headers CONFIGURE_DEPENDS ${abs}/*.h ${abs}/detail/*.h)
    file(GLOB dir_support CONFIGURE_DEPENDS ${abs}/tests/support/*.cpp)
    list(APPEND sources ${dir_sources})
    list(APPEND headers ${dir_headers})
    list(APPEND test_support ${dir_support})
  endforeach()
  if(sources)
    if(TAMROWS_SHARED_LIBS)
      add_library(${name} SHARED ${sources} ${headers})
    else()
      add_library(${name} STATIC ${sources} ${headers})
    endif()
    target_link_libraries(${name} PUBLIC tamrows_options ${PL_DEPS})
    project_unity(${name} "${PL_UNITY_BATCH}")
    project_precompile(${name} ${PL_PRECOMPILE_HEADERS})
  else()
    add_library(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE tamrows_options ${PL_DEPS})
  endif()

  if(TAMROWS_TESTS)
    project_floor_label(floor_label)
    if(PL_LABEL)
      set(floor_label ${PL_LABEL})
    endif()
    set(source_dir_definition TAMROWS_DEFAULT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # The test support sources compile once into an object library that every test program of
    # this library takes, rather than once per program; at -O1 like the test files (below).
    if(test_support)
      add_library(${name}_test_support OBJECT ${test_support})
      target_compile_options(${name}_test_support PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O1;-g0>")
      target_link_libraries(${name}_test_support PUBLIC ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock)
      target_compile_definitions(${name}_test_support PRIVATE ${source_dir_definition})
      project_unity(${name}_test_support "${PL_UNITY_BATCH}")
      set(test_support ${name}_test_support)
    endif()
    foreach(dir ${dirs})
      project_source_dir(abs ${dir})
      file(GLOB dir_tests CONFIGURE_DEPENDS ${abs}/tests/*_test.cpp)
      if(dir STREQUAL ".")
        set(prefix ${name})
      else()
        string(REPLACE "/" "_" dir_tag ${dir})
        set(prefix ${name}_${dir_tag})
      endif()
      # One program per tests/ folder, named PREFIX_tests: every program links the library and
      # all below it, so a program per test file made hundreds of copies of the same code (most of
      # the build tree's size and of its link time). CTest still runs each test case in a process
      # of its own. The folder's test files compile in one object library (PREFIX_test_units) in
      # unity batches; each file also has a target of its own name (PREFIX_FILE, built only when
      # asked for) that holds its own compile definitions and dependencies, which
      # project_fold_test_units moves onto the folder's at the end of the directory.
      set(units "")
      foreach(test_source ${dir_tests})
        get_filename_component(test_name ${test_source} NAME_WE)
        set(unit ${prefix}_${test_name})
        add_library(${unit} OBJECT EXCLUDE_FROM_ALL ${test_source})
        target_link_libraries(${unit} PRIVATE ${test_support} ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock)
        list(APPEND units ${unit})
      endforeach()
      if(units)
        set(target ${prefix}_tests)
        set(folder ${prefix}_test_units)
        add_library(${folder} OBJECT ${dir_tests})
        # Test programs compile at -O1: their sources instantiate much of the library's templates,
        # and at -O2 optimising those copies took most of the build, for programs that run seconds.
        # They carry no debug information either: the program is linked without it (below), so
        # what the objects held was only disk.
        target_compile_options(${folder} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O1;-g0>")
        target_link_libraries(${folder} PRIVATE ${test_support} ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock)
        target_compile_definitions(${folder} PRIVATE ${source_dir_definition})
        project_unity(${folder} "${PL_UNITY_BATCH}")
        cmake_language(EVAL CODE "cmake_language(DEFER CALL project_fold_test_units [[${folder}]] ${units})")
        add_executable(${target} $<TARGET_OBJECTS:${folder}>)
        # Nor do they keep the debug sections of the libraries they link (most of each program's
        # size and of its link time); a Debug build keeps them for the debugger.
        target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:--strip-debug>)
        target_link_libraries(${target} PRIVATE ${test_support} ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
        # One label per test: the discovery script splits its properties at every semicolon, so a
        # second label would be read as a property name. Windows on one display take each other's
        # focus, pointer and pixels: each window test runs on a virtual display of its own
        # (scripts/own-display.sh, put before the program's command), so they run side by side.
        set(extra LABELS ${floor_label})
        if(PL_WINDOW_TESTS)
          set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/own-display.sh)
        endif()
        if(PL_TEST_FIXTURES)
          list(APPEND extra FIXTURES_REQUIRED "${PL_TEST_FIXTURES}")
        endif()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
          WORKING_DIRECTORY ${abs}/tests
          PROPERTIES ENVIRONMENT "TAMROWS_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${extra})
      endif()
    endforeach()
  endif()
endfunction()

# project_fuzzer(NAME SOURCE DEPS...): a fuzz target. With TAMROWS_FUZZ on (the "fuzz" preset,
# clang) it is a libFuzzer program, part of the target "fuzzers" (see project_fuzzer_list). In a
# build with tests it is a plain program of the same name that runs each file of its seed corpus,
# fuzz/seeds/NAME/, once (fuzz/support/seed_replay.cpp), registered with CTest as fuzz_NAME under
# the label "fuzz": the test run replays every seed without building a second, clang tree.
function(project_fuzzer name source)
  if(TAMROWS_FUZZ)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY TAMROWS_FUZZERS ${name})
  elseif(TAMROWS_TESTS)
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/support/seed_replay.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN})
    # The fuzzer's byte splitter, for the targets that read their input through it.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/support/replay)
    # Like the test programs: -O1, and no debug sections outside a Debug build.
    target_compile_options(${name} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O1;-g0>")
    target_link_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:--strip-debug>)
    # From the repository's root, where scripts/fuzz.sh runs the libFuzzer programs.
    add_test(NAME fuzz_${name} COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz)
  endif()
endfunction()

# project_fuzzer_list(): after every fuzzer is defined, adds the target "fuzzers" that builds them all
# (and only what they link) and writes "fuzzers.txt" in the build folder: one line per fuzzer, its
# name and its program's path separated by a tab, which the corpus replay reads.
function(project_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY TAMROWS_FUZZERS)
  add_custom_target(fuzzers)
  set(lines "")
  foreach(fuzzer ${fuzzers})
    add_dependencies(fuzzers ${fuzzer})
    string(APPEND lines "${fuzzer}\t$<TARGET_FILE:${fuzzer}>\n")
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzzers.txt CONTENT "${lines}")
endfunction()
