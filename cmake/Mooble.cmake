# Shared flags and the helpers every folder uses: one static library per folder, one test
# executable beside it, and the folder's test support for other folders' tests.

add_library(mooble_flags INTERFACE)
target_compile_options(mooble_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(MOOBLE_WERROR)
  target_compile_options(mooble_flags INTERFACE -Werror)
  # GCC 12's optimiser reports these two on standard-library internals it has inlined (strings in
  # moved records, a string built from a literal); they stay errors in the unoptimised builds.
  target_compile_options(
    mooble_flags INTERFACE
    "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=maybe-uninitialized;-Wno-error=restrict>")
endif()
if(MOOBLE_SANITIZE)
  target_compile_options(mooble_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(mooble_flags INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang 14's function sanitizer cannot emit inline coroutines ("Cannot represent a difference
    # across sections").
    target_compile_options(mooble_flags INTERFACE -fno-sanitize=function)
  endif()
endif()
if(MOOBLE_TSAN)
  # GCC's ThreadSanitizer handles the coroutines of platform/async. Only the tests of the libraries
  # that start threads are made; the target mooble_tsan_tests builds them all.
  target_compile_options(mooble_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(mooble_flags INTERFACE -fsanitize=thread)
  set(MOOBLE_TSAN_LIBRARIES platform_async platform_engine platform_sdk platform_speech platform_media foundation
                             profile stand_ins)
  add_custom_target(mooble_tsan_tests)
endif()
find_package(Threads REQUIRED)
target_link_libraries(mooble_flags INTERFACE Threads::Threads)

# mooble_library(<target> [DEPS <targets or libraries>...])
# Sources are src/**/*.cpp, public headers include/. A folder without sources becomes an
# interface library.
function(mooble_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _mooble_add_library(${target} "${CMAKE_CURRENT_SOURCE_DIR}" ${ARG_DEPS})
endfunction()

# mooble_testing(<target> [DEPS ...]): the folder's test support, testing/src/**/*.cpp with headers
# in testing/include, made only for tests, benchmarks and fuzz targets. No production target links
# one, so test helpers never reach the program.
function(mooble_testing target)
  if(NOT MOOBLE_TESTS AND NOT MOOBLE_BENCH AND NOT MOOBLE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _mooble_add_library(${target} "${CMAKE_CURRENT_SOURCE_DIR}/testing" ${ARG_DEPS})
endfunction()

function(_mooble_add_library target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/src/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${dir}/include" PRIVATE "${dir}/src")
    target_link_libraries(${target} PUBLIC mooble_flags ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${dir}/include")
    target_link_libraries(${target} INTERFACE mooble_flags ${ARGN})
  endif()
endfunction()

# mooble_tests(<library target> [DEPS ...]): tests/**/*.cpp into <target>_tests, each GoogleTest
# case registered with CTest so that ctest runs them in parallel.
function(mooble_tests target)
  if(NOT MOOBLE_TESTS OR (MOOBLE_TSAN AND NOT target IN_LIST MOOBLE_TSAN_LIBRARIES))
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target}_tests ${sources})
  target_include_directories(${target}_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target}_tests
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MOOBLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(MOOBLE_TSAN)
    add_dependencies(mooble_tsan_tests ${target}_tests)
  endif()
endfunction()

# mooble_benchmark(<name> <sources...> DEPS ...)
function(mooble_benchmark name)
  if(NOT MOOBLE_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# mooble_fuzzer(<name> <sources...> CORPUS <dir> DEPS ...): a libFuzzer target, built only with
# MOOBLE_FUZZ=ON (clang). Everything is sanitized; the libraries named in DEPS are instrumented
# for coverage (clang 14 cannot instrument the coroutine code of platform/async). Each target is a
# CTest test labelled "fuzz": a run of $FUZZ_SECONDS (default 20) from a copy of its seed corpus.
if(MOOBLE_FUZZ)
  # -fno-sanitize=function for the same clang 14 fault as in the sanitizer build above.
  target_compile_options(mooble_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                -fno-sanitize=function -fno-omit-frame-pointer)
  target_link_options(mooble_flags INTERFACE -fsanitize=address,undefined)
  add_custom_target(mooble_fuzzers)
endif()
function(mooble_fuzzer name)
  if(NOT MOOBLE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE mooble_flags ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      target_compile_options(${dep} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
  add_dependencies(mooble_fuzzers ${name})
  add_test(NAME ${name} COMMAND "${CMAKE_SOURCE_DIR}/scripts/run-fuzzer" $<TARGET_FILE:${name}>
                                "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS}")
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
