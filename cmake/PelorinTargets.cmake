# Per-file instruction sets. A member for a feature lives in a file named
# after it and is compiled for that feature alone:
#   *_mmx.cpp  : 64-bit MMX registers only
#   *_sse.cpp  : MMX registers plus the SSE integer extensions
#   *_sse2.cpp : 128-bit integer SSE2, nothing newer
# The MMX and SSE members are written with pixel/core/mmx_asm.h, whose
# instructions are fixed in inline assembly; with SSE off the compiler has no
# xmm register to put anything else in, at any optimisation level.
# Everything else builds for the x86-64 baseline.
set(PELORIN_FLAGS_MMX  -mmmx -mno-sse -fno-tree-vectorize -fno-tree-slp-vectorize)
set(PELORIN_FLAGS_SSE  -mmmx -mno-sse -fno-tree-vectorize -fno-tree-slp-vectorize)
set(PELORIN_FLAGS_SSE2 -msse2 -mno-sse3)

function(pelorin_apply_isa_flags target)
  get_target_property(_sources ${target} SOURCES)
  foreach(src IN LISTS _sources)
    if(src MATCHES "_mmx\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${PELORIN_FLAGS_MMX}")
    elseif(src MATCHES "_sse\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${PELORIN_FLAGS_SSE}")
    elseif(src MATCHES "_sse2\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${PELORIN_FLAGS_SSE2}")
    endif()
  endforeach()
endfunction()

# One static library per source folder; an empty folder gives an interface
# library so that dependants link the same way either way. Files named after
# EXCLUDE are left to a target of their own.
function(pelorin_folder_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB _sources ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM _sources ${PROJECT_SOURCE_DIR}/${dir}/${excluded})
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
    pelorin_apply_isa_flags(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()
