# `cmake --install` puts the program (stripped), its assets, a desktop entry, an icon and the AppStream
# metainfo in their usual places; `cpack -G DEB` makes a Debian package of the same files.
include(GNUInstallDirs)
install(TARGETS coachline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped whether or not --strip is given: the debugging symbols stay in the build tree.
if(CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/coachline\")")
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/assets)
  # The installed program finds these beside itself: <prefix>/share/coachline.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coachline)
endif()
# The scenes the generators wrote into the build tree (cmake/scenes.cmake), beside the hand-written ones.
install(FILES ${COACHLINE_GENERATED_SCENES} DESTINATION ${CMAKE_INSTALL_DATADIR}/coachline/scenes)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/coachline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/coachline.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.coachline.Coachline.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME coachline)
set(CPACK_PACKAGE_VENDOR "Coachline")
set(CPACK_PACKAGE_CONTACT "Coachline developers <coachline@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bus driving game: routes, city, races, parking and offroad")
set(CPACK_PACKAGE_INSTALL_DIRECTORY coachline)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://coachline.invalid")
# The shared libraries the program links come from dpkg-shlibdeps; the rest it opens at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")
include(CPack)
