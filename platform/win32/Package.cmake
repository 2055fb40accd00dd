# A desktop program: no console window opens beside the game. Its resources (icon, version,
# manifest), its zip and its installer.
set_target_properties(tornakel PROPERTIES WIN32_EXECUTABLE ON)
include(${PROJECT_SOURCE_DIR}/cmake/WindowsProgram.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/WindowsPackage.cmake)
