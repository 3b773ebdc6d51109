# Compile options shared by every target of the project.
add_library(tamrows_options INTERFACE)
target_include_directories(tamrows_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_options(tamrows_options INTERFACE
  -Wall -Wextra -Werror
  # Client and server must compute identical single-precision results.
  -ffp-contract=off -fno-fast-math)
if(TAMROWS_SANITIZE)
  target_compile_options(tamrows_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(tamrows_options INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14's function-type check cannot emit the prologue of split coroutine functions
    # ("Cannot represent a difference across sections"); the other checks stay on.
    target_compile_options(tamrows_options INTERFACE -fno-sanitize=function)
  endif()
endif()
if(TAMROWS_FUZZ)
  target_compile_options(tamrows_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# project_library(NAME
#                 [DEPS target...]          libraries this one links publicly
#                 [TEST_DEPS target...])    extra libraries its tests link
# Builds one static library from the .cpp files of the current directory (and its detail/ folder),
# and one GoogleTest program per tests/*_test.cpp file, registered with CTest.
function(project_library name)
  cmake_parse_arguments(PL "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_link_libraries(${name} PUBLIC tamrows_options ${PL_DEPS})
  else()
    add_library(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE tamrows_options ${PL_DEPS})
  endif()

  if(TAMROWS_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
    file(GLOB test_support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
    foreach(test_source ${tests})
      get_filename_component(test_name ${test_source} NAME_WE)
      set(target ${name}_${test_name})
      add_executable(${target} ${test_source} ${test_support})
      target_link_libraries(${target} PRIVATE ${name} ${PL_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
        PROPERTIES ENVIRONMENT "TAMROWS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endforeach()
  endif()
endfunction()

# project_fuzzer(NAME SOURCE DEPS...): a libFuzzer program, built only with TAMROWS_FUZZ on.
function(project_fuzzer name source)
  if(TAMROWS_FUZZ)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
