# The Windows backend's own tests under Wine, added by tests/CMakeLists.txt (the current folder)
# after the suites every backend runs: its pieces (windows, boxes, media devices, text), and the
# program and its packages (tests/windows).
block()
    list(APPEND suite_properties ${window_suite_properties})
    tornakel_test_suite(win32 tornakel::backend backend_win32_headers test_support)
endblock()
# Wine finds the assets through its drive Z:, the root of the file system.
target_compile_definitions(win32_tests PRIVATE TORNAKEL_ASSETS="Z:${PROJECT_SOURCE_DIR}/assets")
add_subdirectory(windows)
# The contract's probe reads the surface as a screen reader does (win32/AccessibleReading.h).
target_include_directories(backend_tests PRIVATE win32)
