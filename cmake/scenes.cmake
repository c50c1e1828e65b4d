# The game's scenes are built, not committed: each generator in tools/ (*_scene.py, *_scenes.py) writes
# its scenes into the asset folder of the build tree. That folder holds the rest of assets/ as links into
# the source tree (the hand-written scenes among them), so the program, the tests and `coachline check`
# read one folder, COACHLINE_BUILD_ASSETS; the installed game gets the same files (cmake/install.cmake).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(COACHLINE_BUILD_ASSETS ${CMAKE_BINARY_DIR}/assets)
set(source_assets ${CMAKE_SOURCE_DIR}/assets)

file(MAKE_DIRECTORY ${COACHLINE_BUILD_ASSETS}/scenes)
file(GLOB asset_entries RELATIVE ${source_assets} ${source_assets}/*)
list(REMOVE_ITEM asset_entries scenes)
foreach(entry ${asset_entries})
  file(CREATE_LINK ${source_assets}/${entry} ${COACHLINE_BUILD_ASSETS}/${entry} SYMBOLIC)
endforeach()
file(GLOB COACHLINE_WRITTEN_SCENES CONFIGURE_DEPENDS RELATIVE ${source_assets}/scenes ${source_assets}/scenes/*)
foreach(scene ${COACHLINE_WRITTEN_SCENES})
  file(CREATE_LINK ${source_assets}/scenes/${scene} ${COACHLINE_BUILD_ASSETS}/scenes/${scene} SYMBOLIC)
endforeach()

# Every generator imports the shared pieces of tools/ and reads the places of tools/places/, so each
# depends on all of them.
file(GLOB scene_tools CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.py ${CMAKE_SOURCE_DIR}/tools/places/*.json)
file(GLOB scene_generators CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*_scene.py
  ${CMAKE_SOURCE_DIR}/tools/*_scenes.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scene_generators})
set(COACHLINE_GENERATED_SCENES)
foreach(generator ${scene_generators})
  get_filename_component(generator_name ${generator} NAME)
  # The generator names the files it writes: they are declared once, in the generator.
  execute_process(COMMAND ${Python3_EXECUTABLE} ${generator} --list OUTPUT_VARIABLE scene_names
    RESULT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "tools/${generator_name} --list failed: it cannot say which scenes it writes")
  endif()
  set(outputs)
  foreach(scene ${scene_names})
    if(scene IN_LIST COACHLINE_WRITTEN_SCENES)
      message(FATAL_ERROR "assets/scenes/${scene} is written by tools/${generator_name}: delete the committed copy")
    endif()
    if(IS_SYMLINK ${COACHLINE_BUILD_ASSETS}/scenes/${scene})
      file(REMOVE ${COACHLINE_BUILD_ASSETS}/scenes/${scene})  # a link to a copy once committed
    endif()
    list(APPEND outputs ${COACHLINE_BUILD_ASSETS}/scenes/${scene})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} ${generator} --out ${COACHLINE_BUILD_ASSETS}/scenes
    DEPENDS ${scene_tools}
    COMMENT "Writing the scenes of tools/${generator_name}"
    VERBATIM)
  list(APPEND COACHLINE_GENERATED_SCENES ${outputs})
endforeach()
add_custom_target(scenes ALL DEPENDS ${COACHLINE_GENERATED_SCENES})
