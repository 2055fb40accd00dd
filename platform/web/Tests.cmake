# The browser backend's own tests, added by tests/CMakeLists.txt (the current folder) after the
# suites every backend runs (the rules' and the core's under Node; the contract and the game's
# window in headless Chromium, web.backend and web.window): the contract again on a display that
# scales the page by 2, as a HiDPI screen or a player's zoom does, and the page played in headless
# Chromium (tests/e2e/web).
add_test(NAME web.backend.Scaled COMMAND ${window_suite_runner} --scale 2 $<TARGET_FILE:backend_tests>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(web.backend.Scaled PROPERTIES ${window_suite_properties} LABELS web
                     ENVIRONMENT "${window_suite_environment}")
add_subdirectory(e2e/web)
