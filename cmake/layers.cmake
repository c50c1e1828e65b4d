# A layer is one library over the sources of one folder of src/. Its headers are included as
# "<layer>/file.h" through a folder of the build tree that holds that layer alone, so a source file
# finds the headers of its own layer and of the layers it names in DEPENDS, and an include from any
# other layer fails to build ("No such file or directory").
#
#   coachline_layer(<name> [DIR <folder under src/>] [FLAT] [DEPENDS <layer>...] [EXCLUDE <file>...])
#
# DIR defaults to the name. FLAT leaves the subfolders out, for a folder that holds another layer
# (app holds app/window).
set(COACHLINE_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

function(coachline_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "FLAT" "DIR" "DEPENDS;EXCLUDE")
  if(NOT LAYER_DIR)
    set(LAYER_DIR ${name})
  endif()
  set(folder ${CMAKE_SOURCE_DIR}/src/${LAYER_DIR})
  if(LAYER_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.h)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.h)
  endif()
  foreach(excluded ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources ${folder}/${excluded})
  endforeach()

  # The layer's own include folder: <root>/<name>/<DIR>/<header> links to src/<DIR>/<header>.
  set(include_root ${COACHLINE_LAYER_ROOT}/${name})
  file(REMOVE_RECURSE ${include_root})
  foreach(header ${headers})
    get_filename_component(header_dir ${include_root}/${LAYER_DIR}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${header_dir})
    file(CREATE_LINK ${folder}/${header} ${include_root}/${LAYER_DIR}/${header} SYMBOLIC)
  endforeach()

  add_library(coachline_${name} STATIC ${sources})
  target_include_directories(coachline_${name} PUBLIC ${include_root})
  foreach(dependency ${LAYER_DEPENDS})
    target_link_libraries(coachline_${name} PRIVATE coachline_${dependency})
  endforeach()
  set_property(TARGET coachline_${name} PROPERTY COACHLINE_LAYER_DEPENDS ${LAYER_DEPENDS})
endfunction()
