# The browser build's yardstick, added by bench/CMakeLists.txt (the current folder): the bare page's
# program (bench/web/BarePage.cpp), linked as the game is and put beside the site in bare/ as its
# tornakel.js and tornakel.wasm, for bench/web/startup.js to serve in the game's place.
set(bare_controls ${CMAKE_CURRENT_BINARY_DIR}/BareControls.h)
add_custom_command(OUTPUT ${bare_controls}
                   COMMAND ${TORNAKEL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/bare-controls.js
                           ${PROJECT_SOURCE_DIR}/window/Unit1.form ${bare_controls}
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/bare-controls.js ${PROJECT_SOURCE_DIR}/window/Unit1.form
                   VERBATIM)
add_executable(bare_page web/BarePage.cpp ${bare_controls})
# The site's faces' metrics, made with the backend.
target_include_directories(bare_page PRIVATE ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_BINARY_DIR}/platform/web/faces)
add_dependencies(bare_page backend_web)
target_link_libraries(bare_page PRIVATE web_page)
target_link_options(bare_page PRIVATE -Oz)
tornakel_link_waits(bare_page)
set_target_properties(bare_page PROPERTIES OUTPUT_NAME tornakel RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bare)
