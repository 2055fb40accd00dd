# Installing and packaging: the program, its files, and what a desktop needs to list and start it.
include(GNUInstallDirs)

set(TORNAKEL_APP_ID nl.tornakel.Tornakel)
# Goes with the project's VERSION; move both together.
set(TORNAKEL_RELEASE_DATE 2026-12-15)

install(TARGETS tornakel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The backend's own files (the Linux backend's sound engine) are installed beside their targets.
install(FILES assets/File1.txt assets/vrolijk.mp3 assets/champion.mid
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tornakel)
install(FILES desktop/${TORNAKEL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(desktop/${TORNAKEL_APP_ID}.metainfo.xml.in desktop/${TORNAKEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/desktop/${TORNAKEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The game opens its files from the folder it starts in, and the desktop entry names that folder.
# Only the install step knows the prefix it really installs to (cmake --install --prefix, or the
# packager's /usr), so the entry is written there; one copy per target folder, so that two installs
# at once do not share a file.
install(CODE "set(tornakel_entry_in \"${CMAKE_CURRENT_SOURCE_DIR}/desktop/${TORNAKEL_APP_ID}.desktop.in\")
set(tornakel_entry_dir \"${CMAKE_CURRENT_BINARY_DIR}/desktop\")
set(tornakel_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
cmake_path(ABSOLUTE_PATH tornakel_datadir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
set(TORNAKEL_SHARE_DIR "${tornakel_datadir}/tornakel")
string(MD5 tornakel_key "$ENV{DESTDIR}${TORNAKEL_SHARE_DIR}")
cmake_path(GET tornakel_entry_in STEM LAST_ONLY tornakel_entry_name)
set(tornakel_entry "${tornakel_entry_dir}/${tornakel_key}/${tornakel_entry_name}")
configure_file("${tornakel_entry_in}" "${tornakel_entry}" @ONLY)
file(INSTALL DESTINATION "${tornakel_datadir}/applications" TYPE FILE FILES "${tornakel_entry}")
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tornakel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A board game for two players at one computer, with Dutch texts: each \
player in turn types a column, 1 to 7, and the piece drops to the lowest free cell. Four in a line, \
down, across or diagonally, wins with a victory tune.")
set(CPACK_PACKAGE_CONTACT "Tornakel developers")
set(CPACK_STRIP_FILES ON)
# The entry above is written for the prefix the install step is given; with DESTDIR staging that is
# the package's own /usr, not the packager's scratch folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tornakel developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries' own dependencies do not bring: the sound plug-ins the game plays through,
# the soundfont its fanfare needs, the toolkit's display plug-ins, and the window's fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-plugins-bad, timgm6mb-soundfont, qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra")
include(CPack)
