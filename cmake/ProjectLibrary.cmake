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
#                 [WINDOW_TESTS]            its tests open windows: they run one at a time
#                 [TEST_FIXTURES name...])  CTest fixtures its tests require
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

function(project_library name)
  cmake_parse_arguments(PL "WINDOW_TESTS" "" "DEPS;TEST_DEPS;SOURCE_DIRS;TEST_FIXTURES" ${ARGN})
  set(dirs ${PL_SOURCE_DIRS})
  if(NOT dirs)
    set(dirs ".")
  endif()
  set(sources "")
  set(headers "")
  set(tests "")
  set(test_support "")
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
  else()
    add_library(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE tamrows_options ${PL_DEPS})
  endif()

  if(TAMROWS_TESTS)
    project_floor_label(floor_label)
    set(source_dir_definition TAMROWS_DEFAULT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # The test support sources compile once into an object library that every test program of
    # this library takes, rather than once per program; at -O1 like the test files (below).
    if(test_support)
      add_library(${name}_test_support OBJECT ${test_support})
      target_compile_options(${name}_test_support PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O1;-g0>")
      target_link_libraries(${name}_test_support PUBLIC ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock)
      target_compile_definitions(${name}_test_support PRIVATE ${source_dir_definition})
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
      # of its own. Each test file is an object library under its own name (PREFIX_FILE), so
      # compile definitions and build dependencies are still set per file.
      set(units "")
      foreach(test_source ${dir_tests})
        get_filename_component(test_name ${test_source} NAME_WE)
        set(unit ${prefix}_${test_name})
        add_library(${unit} OBJECT ${test_source})
        # Test programs compile at -O1: their sources instantiate much of the library's templates,
        # and at -O2 optimising those copies took most of the build, for programs that run seconds.
        # They carry no debug information either: the program is linked without it (below), so
        # what the objects held was only disk.
        target_compile_options(${unit} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O1;-g0>")
        target_link_libraries(${unit} PRIVATE ${test_support} ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock)
        target_compile_definitions(${unit} PRIVATE ${source_dir_definition})
        list(APPEND units ${unit})
      endforeach()
      if(units)
        set(target ${prefix}_tests)
        list(TRANSFORM units REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
        add_executable(${target} ${objects})
        # Nor do they keep the debug sections of the libraries they link (most of each program's
        # size and of its link time); a Debug build keeps them for the debugger.
        target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:--strip-debug>)
        target_link_libraries(${target} PRIVATE ${test_support} ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
        # One label per test: the discovery script splits its properties at every semicolon, so a
        # second label would be read as a property name. Windows on one display take each other's
        # focus, pointer and pixels: window tests run one at a time.
        set(extra LABELS ${floor_label})
        if(PL_WINDOW_TESTS)
          list(APPEND extra RESOURCE_LOCK display)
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

# project_fuzzer(NAME SOURCE DEPS...): a libFuzzer program, built only with TAMROWS_FUZZ on. Its
# seed corpus is fuzz/seeds/NAME/; every fuzzer is part of the target "fuzzers" (see
# project_fuzzer_list).
function(project_fuzzer name source)
  if(TAMROWS_FUZZ)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY TAMROWS_FUZZERS ${name})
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
