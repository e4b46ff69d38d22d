# The operating-system calls of a layer live in one file per concern and
# system, <concern>_posix.cpp or <concern>_win.cpp; a layer names them as
# <concern>_${UMBRASCOPE_PLATFORM}.cpp, and the build picks the system's.
if(WIN32)
  set(UMBRASCOPE_PLATFORM win)
else()
  set(UMBRASCOPE_PLATFORM posix)
endif()

# Each layer is a library whose public include root holds that layer's folder
# alone, so "#include "watch/..."" fails to compile anywhere that does not
# link the watch layer. Headers are still named from the layer's folder
# ("net/http_client.h"), as everywhere in the program.
function(umbrascope_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  get_filename_component(parent ${folder} DIRECTORY)
  if(parent)
    file(MAKE_DIRECTORY ${root}/${parent})
  endif()
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A layer: a static library of the sources in its folder, linking the layers
# it builds on and seeing no others. PUBLIC names what the layer's own
# headers include, which whoever links the layer sees too; PRIVATE what only
# its sources include, which stays its own. LINKS is PUBLIC, for layers that
# do not say. Layers are declared lowest first, and a layer links only
# layers declared before it (umbrascope_check_layer_order).
#
#   umbrascope_layer(history SOURCES a.cpp b.cpp PUBLIC base)
function(umbrascope_layer name)
  cmake_parse_arguments(LAYER "" "FOLDER" "SOURCES;PUBLIC;PRIVATE;LINKS" ${ARGN})
  if(NOT LAYER_FOLDER)
    set(LAYER_FOLDER ${name})
  endif()
  add_library(${name} STATIC ${LAYER_SOURCES})
  umbrascope_include_root(${name} ${LAYER_FOLDER})
  target_link_libraries(${name} PUBLIC ${LAYER_PUBLIC} ${LAYER_LINKS} PRIVATE ${LAYER_PRIVATE})
  set_property(GLOBAL APPEND PROPERTY UMBRASCOPE_LAYERS ${name})
  set_property(TARGET ${name} PROPERTY UMBRASCOPE_LAYER_LINKS ${LAYER_PUBLIC} ${LAYER_LINKS} ${LAYER_PRIVATE})
endfunction()

# Fails the configuration when a layer links a layer declared after it: a
# layer sees only the layers below it, so the layers never link in a circle
# and a wrong include cannot be made to build by linking upwards.
function(umbrascope_check_layer_order)
  get_property(layers GLOBAL PROPERTY UMBRASCOPE_LAYERS)
  set(below "")
  foreach(layer IN LISTS layers)
    get_property(links TARGET ${layer} PROPERTY UMBRASCOPE_LAYER_LINKS)
    foreach(link IN LISTS links)
      if(link IN_LIST layers AND NOT link IN_LIST below)
        message(FATAL_ERROR "The layer ${layer} links ${link}, which is not below it: a layer links only the layers declared before it")
      endif()
    endforeach()
    list(APPEND below ${layer})
  endforeach()
endfunction()
