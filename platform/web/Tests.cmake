# The browser backend's own tests, added by tests/CMakeLists.txt (the current folder) after the
# suites every backend runs (the rules' and the core's under Node; the contract and the game's
# window in a page of each engine, web.backend.<engine> and web.window.<engine>): the contract
# again on a display that scales the page by 2, as a HiDPI screen or a player's zoom does, in the
# engines whose driver scales a page (WebKit's sets no device pixel ratio), and the page played in
# the browser engines (tests/e2e/web).
foreach(engine IN LISTS TORNAKEL_WEB_ENGINES)
    if(engine STREQUAL "webkit")
        continue()
    endif()
    add_test(NAME web.backend.${engine}.Scaled COMMAND ${window_suite_runner} --scale 2 $<TARGET_FILE:backend_tests>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(web.backend.${engine}.Scaled PROPERTIES ${window_suite_properties} LABELS "web;${engine}"
                         ENVIRONMENT "${window_suite_environment};TORNAKEL_ENGINE=${engine};${window_suite_variant_environment_${engine}}")
endforeach()
add_subdirectory(e2e/web)
