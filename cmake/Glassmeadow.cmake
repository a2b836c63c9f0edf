# Project-wide build settings and the helpers every subsystem's CMakeLists.txt uses.

add_library(gm_options INTERFACE)
target_compile_options(gm_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# g++ 12 reports false -Wrestrict hits inside std::string assignment at -O2.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(gm_options INTERFACE -Wno-restrict)
endif()
if(GM_WERROR)
  target_compile_options(gm_options INTERFACE -Werror)
endif()
if(GM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(GM_LIBFUZZER)
  # RapidJSON's internal stack applies a zero offset to a null pointer, which clang's
  # pointer-overflow check would report on every input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=pointer-overflow
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(GM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The LLVM linker links the large sanitizer test programs in a third of the time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld GM_HAVE_LLD)
if(GM_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Test programs labelled "threads"; test.sh builds this target again under
# ThreadSanitizer and runs those tests there.
add_custom_target(gm_threaded_tests)

# Libraries whose code reaches thread-local data with the local-exec model (set on the target as
# GM_LOCAL_EXEC_TLS): their objects link into programs only. A shared object or module that links
# one, directly or through other libraries, would fail at link time with a misleading "recompile
# with -fPIC"; the check below refuses it when the project is configured.
define_property(TARGET PROPERTY GM_LOCAL_EXEC_TLS
  BRIEF_DOCS "Uses the local-exec TLS model: may be linked into programs only"
  FULL_DOCS "A shared object or module library that links this target is refused at configure time.")

# gm_local_exec_tls_path(<target> <out-var>)
# The chain of libraries from <target> to one marked GM_LOCAL_EXEC_TLS, "" when it links none.
function(gm_local_exec_tls_path target var)
  set(path "")
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_property(seen GLOBAL PROPERTY GM_TLS_SEEN)
  if(target IN_LIST seen)
    set(${var} "" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY GM_TLS_SEEN ${target})
  get_target_property(marked ${target} GM_LOCAL_EXEC_TLS)
  if(marked)
    set(${var} ${target} PARENT_SCOPE)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(links "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    if(property STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(items ${target} ${property})
    if(items)
      list(APPEND links ${items})
    endif()
  endforeach()
  foreach(item IN LISTS links)
    # A static library's private links come as $<LINK_ONLY:name>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(TARGET ${item})
      gm_local_exec_tls_path(${item} found)
      if(found)
        set(${var} "${target} -> ${found}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${var} "" PARENT_SCOPE)
endfunction()

# Every target of the directory tree below <dir>.
function(gm_targets_below dir var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    gm_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

function(gm_refuse_shared_local_exec_tls)
  gm_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(SHARED|MODULE)_LIBRARY$")
      continue()
    endif()
    set_property(GLOBAL PROPERTY GM_TLS_SEEN "")
    gm_local_exec_tls_path(${target} path)
    if(path)
      message(FATAL_ERROR
        "The shared library '${target}' links an engine library that keeps thread-local data "
        "with the local-exec TLS model (${path}). Such libraries can be linked into programs "
        "only: the link would fail with a misleading \"recompile with -fPIC\". Link the engine "
        "libraries into an executable, or keep '${target}' free of them.")
    endif()
  endforeach()
endfunction()
# Run once every folder has added its targets.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL gm_refuse_shared_local_exec_tls)

# gm_compile_in_batches(<target>)
# The target's sources compile in batches of eight, one unit each, so the project and
# third-party headers are parsed and their templates emitted once per batch. In a batch the
# files' anonymous namespaces sit in included files, which the compiler would warn about as if
# they were headers. A file that declares a file-local name another file of its target declares
# too compiles alone (gm_compile_alone, beside the target).
function(gm_compile_in_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# gm_compile_alone(<files...>)
# These files of the current folder stay out of the batches: each declares a file-local name (a
# helper, a constant, a using-declaration) that another file of its target declares too.
function(gm_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# gm_subsystem(<name> [DEPS <targets...>] [EXCLUDE <files...>] [ALONE <files...>])
# A static library gm_<name> from every .cpp in the current folder, compiled in batches except
# the ALONE files (gm_compile_alone); the src/ root is its public include path, so headers are
# included as "foundation/Error.h".
function(gm_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;ALONE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(gm_${name} STATIC ${sources})
  gm_compile_in_batches(gm_${name})
  if(ARG_ALONE)
    gm_compile_alone(${ARG_ALONE})
  endif()
  target_include_directories(gm_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(gm_${name} PUBLIC ${ARG_DEPS} PRIVATE gm_options)
endfunction()

# gm_discover_tests(<target> LABELS <labels...>)
# Registers every test case of a GoogleTest program with CTest and gives each all the
# labels. The labels are set by a script that runs after discovery, since a list does not
# survive gtest_discover_tests' property arguments. Programs labelled "threads" also join
# gm_threaded_tests, which test.sh builds and runs again under ThreadSanitizer.
function(gm_discover_tests target)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  if("threads" IN_LIST ARG_LABELS)
    add_dependencies(gm_threaded_tests ${target})
  endif()
  # A folder's program runs its static initialisers for every listing; a busy machine
  # needs more than the default five seconds.
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 120)
  set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${labels_script}
    "foreach(name IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${name}\" PROPERTIES LABELS \"${ARG_LABELS}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
endfunction()

# gm_test_suites(<file> <var>)
# The names of the test suites that <file> defines (the first argument of its TEST,
# TEST_F and TEST_P macros).
function(gm_test_suites file var)
  file(READ ${file} text)
  string(REGEX MATCHALL "TEST(_F|_P)?\\([ \t\r\n]*[A-Za-z0-9_]+" found "${text}")
  set(suites "")
  foreach(f IN LISTS found)
    string(REGEX REPLACE "^TEST(_F|_P)?\\([ \t\r\n]*" "" suite "${f}")
    list(APPEND suites ${suite})
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${var} ${suites} PARENT_SCOPE)
endfunction()

# gm_test_program(<program> <name> <sources...> [DEPS <targets...>] [LABELS <labels...>]
#                 [TESTS <*Test.cpp files...>] [EXPORTS])
# One GoogleTest program <program> built from <sources>; every test case is registered with
# CTest under the given labels. Each test file <dir>/<Stem>Test.cpp stays addressable under
# the name <name>_<Stem>Test: a build target of that name builds the program, and
# gm_tests_run_serial / gm_tests_set_property given that name reach exactly the test cases
# of that file (by their suites).
function(gm_test_program program name)
  cmake_parse_arguments(ARG "EXPORTS" "" "DEPS;LABELS;TESTS" ${ARGN})
  add_executable(${program} ${ARG_UNPARSED_ARGUMENTS})
  gm_compile_in_batches(${program})
  # Every test case starts its program anew: a fixed-address program skips the millions of
  # start-up relocations that a position-independent sanitizer build would apply each time.
  target_link_options(${program} PRIVATE -no-pie)
  target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${program} PRIVATE ${ARG_DEPS} gm_test_main gm_options)
  if(ARG_EXPORTS)
    set_target_properties(${program} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  gm_discover_tests(${program} LABELS ${ARG_LABELS})
  foreach(test IN LISTS ARG_TESTS)
    get_filename_component(stem ${test} NAME_WE)
    set(file_name ${name}_${stem})
    gm_test_suites(${test} suites)
    if(NOT TARGET ${file_name})
      add_custom_target(${file_name})
      add_dependencies(${file_name} ${program})
    endif()
    set_property(GLOBAL PROPERTY GM_TEST_FILE_PROGRAM_${file_name} ${program})
    set_property(GLOBAL PROPERTY GM_TEST_FILE_SUITES_${file_name} "${suites}")
  endforeach()
endfunction()

# gm_test_folder([DEPS <targets...>] [LABELS <labels...>] [EXPORTS])
# One GoogleTest program test_<folder> (the folder below tests/, "/" written "_") from every
# *Test.cpp in the current folder plus the folder's test helpers *Fixture.cpp / *Helpers.cpp,
# linked with the shared test support; each test case is registered with CTest and labelled
# with the folder and LABELS.
# EXPORTS links with -rdynamic so that LuaJIT's ffi.C finds exported functions.
function(gm_test_folder)
  cmake_parse_arguments(ARG "EXPORTS" "" "DEPS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Fixture.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*Helpers.cpp)
  if(NOT tests)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  set(exports "")
  if(ARG_EXPORTS)
    set(exports EXPORTS)
  endif()
  gm_test_program(test_${prefix} test_${prefix} ${tests} ${helpers} TESTS ${tests}
                  DEPS ${ARG_DEPS} gm_test_support LABELS ${prefix} ${ARG_LABELS} ${exports})
endfunction()

# gm_tests_set_property(<test file or program> <property> <values...>)
# Sets a CTest property on the test cases of one test file, named as gm_test_program
# describes (test_<folder>_<Stem>Test), or on every test case of a program.
function(gm_tests_set_property name property)
  get_property(program GLOBAL PROPERTY GM_TEST_FILE_PROGRAM_${name})
  get_property(suites GLOBAL PROPERTY GM_TEST_FILE_SUITES_${name})
  if(NOT program)
    if(NOT TARGET ${name})
      message(FATAL_ERROR "gm_tests_set_property: no test file or program ${name}")
    endif()
    set(program ${name})
    set(suites "")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_${property}.cmake)
  set(set_it "set_tests_properties(\"\${name}\" PROPERTIES ${property} \"${ARGN}\")")
  if(suites)
    # A discovered name is [Instance/]Suite[/Type].Case[/Param]: any "/" part before the
    # first dot may be the suite. (CTest reads these scripts under old policies: no IN_LIST.)
    file(WRITE ${script}
      "set(suites \"${suites}\")\n"
      "foreach(name IN LISTS ${program}_TESTS)\n"
      "  string(REGEX REPLACE \"[.].*\" \"\" head \"\${name}\")\n"
      "  string(REPLACE \"/\" \";\" parts \"\${head}\")\n"
      "  foreach(part IN LISTS parts)\n"
      "    list(FIND suites \"\${part}\" found)\n"
      "    if(NOT found EQUAL -1)\n"
      "      ${set_it}\n"
      "      break()\n"
      "    endif()\n"
      "  endforeach()\n"
      "endforeach()\n")
  else()
    file(WRITE ${script}
      "foreach(name IN LISTS ${program}_TESTS)\n"
      "  ${set_it}\n"
      "endforeach()\n")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# gm_tests_run_serial(<test file name or program>)
# Every test case of one test file (or of a whole program) runs alone. Tests that open and
# close X connections need this: an X server resets when its last client leaves and refuses
# connections meanwhile, which would fail other tests that open a window at that moment.
function(gm_tests_run_serial name)
  gm_tests_set_property(${name} RUN_SERIAL TRUE)
endfunction()

# gm_tests_with_gl(<program>)
# A test program that opens OpenGL contexts keeps the GL driver loaded from before its first test
# to its end: the driver holds some allocations in its globals, which the leak check must see.
function(gm_tests_with_gl program)
  target_sources(${program} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/HoldGlDrivers.cpp)
endfunction()

# gm_bench(<name> <sources...> DEPS <targets...>)
function(gm_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main gm_options)
endfunction()

# gm_fuzz(<name> <source> DEPS <targets...>)
# The source defines LLVMFuzzerTestOneInput. With GM_LIBFUZZER (clang) it becomes a
# libFuzzer binary; otherwise a replay program that a CTest runs over the stored
# corpus folder fuzz/<folder>/corpus/<name>/.
function(gm_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(target fuzz_${name})
  if(GM_LIBFUZZER)
    add_executable(${target} ${source})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    # The replay main is compiled once for every fuzz target.
    if(NOT TARGET gm_fuzz_replay_main)
      add_library(gm_fuzz_replay_main OBJECT ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
      target_link_libraries(gm_fuzz_replay_main PRIVATE gm_options)
    endif()
    add_executable(${target} ${source} $<TARGET_OBJECTS:gm_fuzz_replay_main>)
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    add_test(NAME fuzz_replay.${name} COMMAND ${target} ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS "fuzz")
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} gm_options)
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt and no
# ancestor (below the current folder) with one; that ancestor adds its own.
function(gm_add_subfolders)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS LIST_DIRECTORIES false
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  set(added "")
  foreach(l IN LISTS lists)
    get_filename_component(d ${l} DIRECTORY)
    set(nested FALSE)
    foreach(a IN LISTS added)
      string(FIND "${d}/" "${a}/" pos)
      if(pos EQUAL 0)
        set(nested TRUE)
      endif()
    endforeach()
    if(NOT nested)
      list(APPEND added ${d})
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
