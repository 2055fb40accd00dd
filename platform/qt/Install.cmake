# Installing and packaging: the program, its files, and what a desktop needs to list and start it.
include(GNUInstallDirs)

set(TORNAKEL_APP_ID nl.tornakel.tornakel)
# Where the metainfo's homepage and screenshots live; the site serves docs/ as it stands.
set(TORNAKEL_HOMEPAGE https://tornakel.nl)

# A release is written down once, in the Debian changelog: its newest entry must be for the
# project's VERSION, and gives the release's date and the package's maintainer.
set(tornakel_changelog ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tornakel_changelog})
file(STRINGS ${tornakel_changelog} tornakel_changelog_lines)
list(GET tornakel_changelog_lines 0 tornakel_heading)
if(NOT tornakel_heading MATCHES "^tornakel \\(([^)]+)\\) " OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog: the newest entry is not for tornakel ${PROJECT_VERSION}: ${tornakel_heading}")
endif()
list(FILTER tornakel_changelog_lines INCLUDE REGEX "^ -- ")
list(GET tornakel_changelog_lines 0 tornakel_trailer)
if(NOT tornakel_trailer MATCHES "^ -- ([^<]+ <[^>]+@[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog: no maintainer and date in: ${tornakel_trailer}")
endif()
set(TORNAKEL_MAINTAINER "${CMAKE_MATCH_1}")
set(tornakel_year ${CMAKE_MATCH_4})
set(tornakel_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND tornakel_months "${CMAKE_MATCH_3}" tornakel_month)
if(tornakel_month LESS 0)
    message(FATAL_ERROR "packaging/changelog: no such month in: ${tornakel_trailer}")
endif()
# Two digits each, for the ISO date: 101 to 112 and 101 to 131 less their first digit.
math(EXPR tornakel_month "${tornakel_month} + 101")
math(EXPR tornakel_day "${CMAKE_MATCH_2} + 100")
string(SUBSTRING ${tornakel_month} 1 2 tornakel_month)
string(SUBSTRING ${tornakel_day} 1 2 tornakel_day)
set(TORNAKEL_RELEASE_DATE "${tornakel_year}-${tornakel_month}-${tornakel_day}")

install(TARGETS tornakel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The backend's own files (the Linux backend's sound engine) are installed beside their targets.
install(FILES assets/File1.txt assets/vrolijk.mp3 assets/champion.mid
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tornakel)
install(FILES desktop/${TORNAKEL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(desktop/${TORNAKEL_APP_ID}.metainfo.xml.in desktop/${TORNAKEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/desktop/${TORNAKEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed, without the name and time gzip would store, so
# that two builds of one source give the same files.
find_program(TORNAKEL_GZIP gzip REQUIRED)
configure_file(docs/tornakel.6.in docs/tornakel.6 @ONLY)
configure_file(packaging/changelog packaging/changelog COPYONLY)
set(tornakel_compressed)
foreach(file docs/tornakel.6 packaging/changelog)
    add_custom_command(OUTPUT ${file}.gz
                       COMMAND ${TORNAKEL_GZIP} -9nkf ${file}
                       DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    list(APPEND tornakel_compressed ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(tornakel-docs ALL DEPENDS ${tornakel_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/docs/tornakel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Named for the package, not for the project's capitalised name that DOCDIR would take.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tornakel)

# The game opens its files from the folder it starts in, and the desktop entry names that folder
# and the program by its full path, which need not be on the PATH (~/.local/games is not).
# Only the install step knows the prefix it really installs to (cmake --install --prefix, or the
# packager's /usr), so the entry is written there; one copy per target folder, so that two installs
# at once do not share a file.
install(CODE "set(tornakel_entry_in \"${CMAKE_CURRENT_SOURCE_DIR}/desktop/${TORNAKEL_APP_ID}.desktop.in\")
set(tornakel_entry_dir \"${CMAKE_CURRENT_BINARY_DIR}/desktop\")
set(tornakel_datadir \"${CMAKE_INSTALL_DATADIR}\")
set(tornakel_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(tornakel_program_name \"$<TARGET_FILE_NAME:tornakel>\")")
install(CODE [[
cmake_path(ABSOLUTE_PATH tornakel_datadir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
cmake_path(ABSOLUTE_PATH tornakel_bindir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
set(TORNAKEL_SHARE_DIR "${tornakel_datadir}/tornakel")
set(TORNAKEL_PROGRAM "${tornakel_bindir}/${tornakel_program_name}")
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
# Debian shows the description as it stands, under the summary: lines of at most 80 characters,
# each indented by one space when written into the package.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A board game for two players at one computer, in one window, with Dutch
texts. In turn, each player types a column, 1 to 7, and the piece drops to
the lowest free cell. Four in a line, down, across or diagonally, wins with
a victory tune; a full board starts a new game.")
set(CPACK_PACKAGE_CONTACT "${TORNAKEL_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
# The entry above is written for the prefix the install step is given; with DESTDIR staging that is
# the package's own /usr, not the packager's scratch folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TORNAKEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TORNAKEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages are added once the files are staged (see the script for why not by
# CPack's own shlibdeps option).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebDepends.cmake)
# What the libraries' own dependencies do not bring: the sound plug-ins the game plays through,
# the soundfont its fanfare needs, the toolkit's display plug-ins, and the window's fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-plugins-bad, timgm6mb-soundfont, qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra")
include(CPack)
