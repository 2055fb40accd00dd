# The site: the page, the program (tornakel.js and tornakel.wasm) and the program's files in one
# folder of the build, site/, servable by any static web server as it is.
set(tornakel_site ${CMAKE_BINARY_DIR}/site)
set_target_properties(tornakel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${tornakel_site})

set(tornakel_site_files)
foreach(source IN ITEMS platform/web/page/index.html platform/web/page/start.js platform/web/page/tornakel.css
                        assets/File1.txt assets/vrolijk.mp3 assets/champion.mid)
    cmake_path(GET source FILENAME name)
    add_custom_command(OUTPUT ${tornakel_site}/${name}
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${tornakel_site}/${name}
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND tornakel_site_files ${tornakel_site}/${name})
endforeach()
add_custom_target(site ALL DEPENDS ${tornakel_site_files})
