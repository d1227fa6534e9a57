# Project-wide compile settings and the helper every target of our own code calls.

if(VELTRINO_SANITIZE)
  # Global, so every library and test of one build agrees on the instrumentation.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings as errors for the project's own code only (third-party headers come in as SYSTEM).
# -Wshadow=local is GCC's spelling; clang (the fuzz build) does not know it.
function(veltrino_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor)
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()

# Sources of a layer: every .cpp under the given folders (not recursing into nested layers).
function(veltrino_collect_sources out)
  set(result "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
