# Profile-guided optimisation of the level library (GM_LEVELLIB_PGO, Release builds with GCC).
# A nested build in <build>/levellib-training compiles the library instrumented
# (GM_LEVELLIB_TRAINING) with the same flags and the same object paths relative to its root, so
# that every function, file-local ones included, is known by the same name in both builds. Its
# training program generates floors of every zone; the counts it leaves are copied beside the
# library's objects, which are compiled after it with -fprofile-use. The nested build runs on every
# build, so the counts follow the sources; objects that did not change are not recompiled.
# Included by src/levellib/CMakeLists.txt; run with -P, it is the step that trains and copies.

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(name TRAINING GAME_DATA FROM TO)
    if(NOT DEFINED ${name})
      message(FATAL_ERROR "LevellibProfile.cmake needs -D${name}=...")
    endif()
  endforeach()
  # A run adds to the counts an earlier run left.
  file(GLOB_RECURSE stale "${FROM}/src/levellib/*.gcda")
  if(stale)
    file(REMOVE ${stale})
  endif()
  execute_process(COMMAND "${TRAINING}" "${GAME_DATA}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "level library training failed (${result}):\n${output}")
  endif()
  file(GLOB_RECURSE counts RELATIVE "${FROM}" "${FROM}/src/levellib/*.gcda")
  if(NOT counts)
    message(FATAL_ERROR "level library training left no counts under ${FROM}")
  endif()
  foreach(count IN LISTS counts)
    if(count MATCHES "/levellib_floor_training\\.dir/")
      continue()  # the training program's own
    endif()
    get_filename_component(folder "${TO}/${count}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${FROM}/${count}" "${TO}/${count}")
  endforeach()
  return()
endif()

add_library(levellib_link_optimised INTERFACE)
if(GM_LEVELLIB_TRAINING)
  target_compile_options(levellib_options INTERFACE -fprofile-generate -fprofile-update=single)
  target_link_options(levellib_options INTERFACE -fprofile-generate)
elseif(GM_LEVELLIB_PGO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
       AND NOT GM_SANITIZE AND NOT GM_TSAN AND NOT GM_LIBFUZZER)
  include(ExternalProject)
  set(training_dir ${CMAKE_BINARY_DIR}/levellib-training)
  ExternalProject_Add(levellib_profile
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${training_dir}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_CACHE_ARGS
      -DGM_LEVELLIB_TRAINING:BOOL=ON
      -DCMAKE_BUILD_TYPE:STRING=Release
      -DCMAKE_C_COMPILER:FILEPATH=${CMAKE_C_COMPILER}
      -DCMAKE_CXX_COMPILER:FILEPATH=${CMAKE_CXX_COMPILER}
      -DCMAKE_CXX_COMPILER_LAUNCHER:STRING=${CMAKE_CXX_COMPILER_LAUNCHER}
      -DCMAKE_CXX_FLAGS:STRING=${CMAKE_CXX_FLAGS}
      -DCMAKE_CXX_FLAGS_RELEASE:STRING=${CMAKE_CXX_FLAGS_RELEASE}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${training_dir} --target levellib_floor_training
    INSTALL_COMMAND ${CMAKE_COMMAND}
      -DTRAINING=${training_dir}/src/levellib/levellib_floor_training
      -DGAME_DATA=${CMAKE_SOURCE_DIR}/tests/levellib/fixtures/gamedata.xml
      -DFROM=${training_dir} -DTO=${CMAKE_BINARY_DIR}
      -P ${CMAKE_SOURCE_DIR}/cmake/LevellibProfile.cmake
    BUILD_ALWAYS ON)
  # Functions the training never reaches keep the usual optimisation. The objects also carry their
  # intermediate code, so that the shared library and the floor benchmark, which link through
  # levellib_link_optimised, are optimised across folders at link time (with the GNU linker:
  # the LLVM linker reads no GCC intermediate code); other programs link the objects' machine code.
  target_compile_options(levellib_options INTERFACE
    -fprofile-use -fprofile-partial-training -Wno-missing-profile -flto=auto -ffat-lto-objects)
  target_link_options(levellib_link_optimised INTERFACE -flto=auto -flto-partition=one -fuse-ld=bfd)
endif()
