# One static library per source folder: every .cpp directly in DIR, or with RECURSE in its subfolders
# too (a screen split into a subfolder per space). Model folders link QtCore at most, so a model that
# reaches for widgets fails to build. PRECOMPILED names the anchor whose precompiled headers the
# library shares.
function(quirefold_library name dir)
  cmake_parse_arguments(ARG "RECURSE" "PRECOMPILED" "LINK" ${ARGN})
  set(glob GLOB)
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    file(${glob} headers CONFIGURE_DEPENDS ${dir}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    set(scope PUBLIC)
    if(ARG_PRECOMPILED)
      quirefold_reuse_precompiled(${name} ${ARG_PRECOMPILED})
    endif()
  else()
    # A folder with nothing to compile yet still carries its dependencies.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${ARG_LINK})
endfunction()
