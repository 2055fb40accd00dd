# The Windows packages: a zip to unpack anywhere, and an installer. Both hold the program, the
# three files it opens from its current directory, and a short read-me in Dutch and English; all
# in one folder, since the game looks its files up where it starts.
install(TARGETS tornakel RUNTIME DESTINATION .)
install(FILES assets/File1.txt assets/vrolijk.mp3 assets/champion.mid DESTINATION .)
configure_file(desktop/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
# The values below reach the installer's script as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME Tornakel)
set(CPACK_PACKAGE_VENDOR "${TORNAKEL_PUBLISHER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME tornakel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tornakel)
set(CPACK_STRIP_FILES ON)
# The zip unpacks into a folder of its own.
set(CPACK_ZIP_INCLUDE_TOPLEVEL_DIRECTORY ON)

# A 64-bit installer into Program Files. The Start-menu entry starts the game in the install
# folder: the installer makes it right after changing to that folder, and an entry takes the
# folder it is made in as its working folder.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include FileFunc.nsh")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Tornakel)
set(CPACK_NSIS_PACKAGE_NAME Tornakel)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES tornakel Tornakel)
set(CPACK_NSIS_INSTALLED_ICON_NAME tornakel.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The system's list of installed programs shows the game's icon (the one in tornakel.exe), its
# publisher and version, and the size it takes, which the installer measures once it is in place.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tornakel ${PROJECT_VERSION}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [[
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@" "EstimatedSize" "$0"
]])
string(CONFIGURE "${CPACK_NSIS_EXTRA_INSTALL_COMMANDS}" CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)
set(CPACK_NSIS_MUI_ICON ${tornakel_icon})
set(CPACK_NSIS_MUI_UNIICON ${tornakel_icon})
set(CPACK_NSIS_MANIFEST_DPI_AWARE OFF)

include(CPack)
