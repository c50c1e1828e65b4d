# `cmake --install` puts the program, its assets, a desktop entry and an icon in their usual places.
include(GNUInstallDirs)
install(TARGETS coachline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/assets)
  # The installed program finds these beside itself: <prefix>/share/coachline.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coachline)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/desktop/coachline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/coachline.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
