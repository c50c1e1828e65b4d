# Places and sizes a mode's code shares with its scene generator (the children of a bus by position, the
# sound list, the number of levels) are declared once, in tools/places/<mode>.json. The generators read
# them (tools/layout_places.py); here each becomes the header modes/<mode>/<mode>_places.h that the mode's
# code includes, rewritten at configure time whenever its declaration changes.
set(COACHLINE_PLACES_INCLUDE ${CMAKE_BINARY_DIR}/places)
file(GLOB COACHLINE_PLACE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/places/*.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${COACHLINE_PLACE_FILES}
  ${CMAKE_SOURCE_DIR}/tools/places_header.py)
foreach(place_file ${COACHLINE_PLACE_FILES})
  get_filename_component(mode ${place_file} NAME_WE)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/places_header.py ${place_file}
    ${COACHLINE_PLACES_INCLUDE}/modes/${mode} RESULT_VARIABLE written)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR "tools/places/${mode}.json cannot be turned into its header")
  endif()
endforeach()
target_include_directories(coachline_modes PUBLIC ${COACHLINE_PLACES_INCLUDE})
