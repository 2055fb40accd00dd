# How the browser build's test programs run. Included by tests/CMakeLists.txt before any suite is
# added, with tests/ as the current folder. The rules' and the core's run under Node on the
# machine's own files (tests/web/Node.cmake); the suites that show windows, the backend contract
# and the game's window, run each program whole in a page of each browser engine
# (tests/e2e/web/program.js; web.backend.chromium, web.window.webkit, each labelled with its
# engine), through the probe in tests/probe/web, with the game's files built into the program
# where the tests look for them.
include(${CMAKE_CURRENT_SOURCE_DIR}/web/Node.cmake)
set(window_suite_link_options -sEXIT_RUNTIME=1 "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
    "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets")
set(window_suite_runner ${TORNAKEL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/web/program.js)
set(window_suite_properties TIMEOUT 900)
set(window_suite_environment
    "TORNAKEL_SITE=${CMAKE_BINARY_DIR}/site;NODE_PATH=${PROJECT_SOURCE_DIR}/node_modules;FONTCONFIG_FILE=${CMAKE_CURRENT_SOURCE_DIR}/support/fonts.conf;LC_ALL=C.UTF-8")
# The engines the page's tests play in (all three unless the configure says fewer).
set(TORNAKEL_WEB_ENGINES chromium firefox webkit CACHE STRING "The browser engines the page's tests play in: chromium, firefox, webkit")
set(window_suite_variants ${TORNAKEL_WEB_ENGINES})
set(window_suite_variant_variable TORNAKEL_ENGINE)
# Cases not run for now in one engine, for what the page does otherwise there (none at present):
# window_suite_pending_<engine>, each case named with its program (backend_tests/Keys.X), which
# program.js leaves out of that program and names in its output.
foreach(engine IN LISTS window_suite_variants)
    if(window_suite_pending_${engine})
        list(JOIN window_suite_pending_${engine} : pending)
        set(window_suite_variant_environment_${engine} "TORNAKEL_PENDING=${pending}")
    endif()
endforeach()
