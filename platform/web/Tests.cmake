# The browser backend's own tests, added by tests/CMakeLists.txt (the current folder) after the
# rules' and the core's under Node: the page played in headless Chromium (tests/e2e/web). The game's
# window is tested there, as a player meets it, rather than through a window driver.
add_subdirectory(e2e/web)
