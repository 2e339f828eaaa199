# Compile and link speed: a fast linker, files compiled in
# batches (the same templates instantiated once per batch, not once per file) and shared precompiled
# headers (one set for models and storage, one for screens, one for tests).

# Line tables are enough for a crash's backtrace, and full debug info costs a fifth of every compile; a
# Debug build keeps it all.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# Batches stay small so that touching one file recompiles only a few of its neighbours.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 6)

# A compiler cache pays off only when the same tree is rebuilt after switching branches: the batch files
# name their sources by absolute path, so other checkouts never hit, and every miss costs a preprocessor
# run. So it is a choice (-DQUIREFOLD_CCACHE=ON), not the default.
option(QUIREFOLD_CCACHE "Compile through ccache" OFF)
find_program(CCACHE_PROGRAM ccache)
if(QUIREFOLD_CCACHE AND CCACHE_PROGRAM)
  # Precompiled headers are only cached when the cache ignores their time stamps.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${CCACHE_PROGRAM})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUIREFOLD_HAS_LLD)
if(QUIREFOLD_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A target whose only work is to compile HEADER once; others take its result with
# quirefold_reuse_precompiled(TARGET ANCHOR). Flags that change code generation (-fPIC for
# libraries, -fPIE for programs) must match, so libraries and programs each have their own anchor.
set(QUIREFOLD_PCH_DIR ${PROJECT_SOURCE_DIR}/cmake/pch)
function(quirefold_precompiled name kind header)
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(kind STREQUAL "PROGRAM")
    file(WRITE ${stub} "int main() { return 0; }\n")
    add_executable(${name} EXCLUDE_FROM_ALL ${stub})
  else()
    file(WRITE ${stub} "")
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${stub})
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${QUIREFOLD_PCH_DIR}/${header})
endfunction()

function(quirefold_reuse_precompiled target anchor)
  target_precompile_headers(${target} REUSE_FROM ${anchor})
endfunction()
