# The Windows backend's own tests under Wine, added by tests/CMakeLists.txt (the current folder)
# after the suites every backend runs: its pieces (windows, boxes, media devices, text), the
# program's resources, and the program and its packages as a player meets them (tests/e2e/windows).
block()
    list(APPEND suite_properties ${window_suite_properties})
    tornakel_test_suite(win32 tornakel::backend backend_win32_headers test_support)
endblock()
# Wine finds the assets through its drive Z:, the root of the file system.
target_compile_definitions(win32_tests PRIVATE TORNAKEL_ASSETS="Z:${PROJECT_SOURCE_DIR}/assets")

# What Windows reads from the program without running it: its version information, its icon and
# its manifest.
add_executable(resources_tests win32/program/ProgramResourcesTest.cpp)
target_link_libraries(resources_tests PRIVATE GTest::gtest version)
add_test(NAME windows.ProgramResources
         COMMAND resources_tests Z:$<TARGET_FILE:tornakel> ${PROJECT_VERSION} ${TORNAKEL_PUBLISHER})
set_tests_properties(windows.ProgramResources PROPERTIES LABELS windows FIXTURES_REQUIRED wine TIMEOUT 120)

add_subdirectory(e2e/windows)
# The tests' probe reads the surface as a screen reader does (win32/AccessibleReading.h) and
# catches the system's boxes as the Windows tests do (win32/WindowFixture.h).
target_include_directories(test_probe PRIVATE win32)
