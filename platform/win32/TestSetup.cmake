# The Windows build's tests are built with the cross compiler and run under Wine through
# tools/wine-run, the cross-compiling emulator, which keeps one Wine server, a private prefix and
# a private X server for the whole run. Included by tests/CMakeLists.txt before any suite is added.

# GoogleTest from Debian's sources, built with the cross compiler. Its warnings are its own.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE -w)
endforeach()

# The Wine world: brought up once before the first test (making the prefix takes ~15 s on a
# clean clone) and taken down after the last.
set(wine_run ${PROJECT_SOURCE_DIR}/tools/wine-run)
set(wine_state ${CMAKE_BINARY_DIR}/wine)
add_test(NAME windows.WineUp COMMAND ${wine_run} --start ${wine_state})
add_test(NAME windows.WineDown COMMAND ${wine_run} --stop ${wine_state})
set_tests_properties(windows.WineUp PROPERTIES FIXTURES_SETUP wine LABELS windows TIMEOUT 300)
set_tests_properties(windows.WineDown PROPERTIES FIXTURES_CLEANUP wine LABELS windows TIMEOUT 120)

# Every test program runs under Wine, needs the world, and is labelled windows (one label: a
# discovered test takes no list of them). The tests are listed when they run, not when they are
# built, so building needs no Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_run} ${wine_state})
set(suite_properties FIXTURES_REQUIRED wine TIMEOUT 120)
set(suite_label windows)
set(suite_discovery DISCOVERY_MODE PRE_TEST)
# The backend's and the game's windows show on the Wine world's one screen, and take the focus and
# the activation there; the program's own scenarios close every game window they find on it. So
# whatever shows a window takes its turn on the screen.
set(window_suite_properties RESOURCE_LOCK wine_screen)
