# A desktop program: no console window opens beside the game. Its resources (icon, version,
# manifest), its zip and its installer.
set_target_properties(tornakel PROPERTIES WIN32_EXECUTABLE ON)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsProgram.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
