# The site: the page, the program (tornakel.js and tornakel.wasm) and the program's files in one
# folder of the build, site/, servable by any static web server as it is; and the same folder
# packed as tornakel-<version>-web.zip.
set(tornakel_site ${CMAKE_BINARY_DIR}/site)
set_target_properties(tornakel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${tornakel_site})
# The page fetches and compiles the whole program before its window shows, the browser compiling
# each function again as it first runs: the program is linked for size.
target_link_options(tornakel PRIVATE -Oz)
tornakel_link_waits(tornakel)

# The victory tune's synthesiser is FluidSynth built for the web, as js-synthesizer ships it (npm,
# pinned in package-lock.json), with the General MIDI soundfont Debian ships; the page loads them
# once its window shows. Their licences go beside them.
set(tornakel_synthesizer ${PROJECT_SOURCE_DIR}/node_modules/js-synthesizer)
set(tornakel_sound_font /usr/share/sounds/sf2/TimGM6mb.sf2)
if(NOT EXISTS ${tornakel_synthesizer}/package.json)
    message(FATAL_ERROR "js-synthesizer is missing: run npm ci in ${PROJECT_SOURCE_DIR} (tools/install-packages web does)")
endif()
if(NOT EXISTS ${tornakel_sound_font})
    message(FATAL_ERROR "${tornakel_sound_font} is missing: install Debian's timgm6mb-soundfont package")
endif()
configure_file(${PROJECT_SOURCE_DIR}/desktop/web/README.txt.in README-web.txt @ONLY NEWLINE_STYLE CRLF)

# Each file of the site, from where it comes to its name there.
set(tornakel_site_sources
    "platform/web/page/index.html|index.html"
    "platform/web/page/start.js|start.js"
    "platform/web/page/media.js|media.js"
    "platform/web/page/manifest.webmanifest|manifest.webmanifest"
    "platform/web/page/offline.js|offline.js"
    "assets/File1.txt|File1.txt"
    "assets/vrolijk.mp3|vrolijk.mp3"
    "assets/champion.mid|champion.mid"
    "${CMAKE_CURRENT_BINARY_DIR}/README-web.txt|README.txt"
    "${tornakel_synthesizer}/externals/libfluidsynth-2.4.6.js|libfluidsynth-2.4.6.js"
    "${tornakel_synthesizer}/dist/js-synthesizer.min.js|js-synthesizer.min.js"
    "${tornakel_sound_font}|TimGM6mb.sf2"
    "LICENSE|licences/tornakel.txt"
    "${tornakel_synthesizer}/LICENSE|licences/js-synthesizer.txt"
    "${tornakel_synthesizer}/externals/LICENSE.fluidsynth.txt|licences/fluidsynth.txt"
    "/usr/share/doc/timgm6mb-soundfont/copyright|licences/TimGM6mb.txt"
    "/usr/share/common-licenses/GPL-2|licences/GPL-2.txt"
    "/usr/share/doc/fonts-dejavu-core/copyright|licences/DejaVu.txt")
# The page's stylesheet and the faces it declares, made with the program's backend.
get_property(tornakel_site_faces GLOBAL PROPERTY tornakel_site_faces)
list(APPEND tornakel_site_sources ${tornakel_site_faces})
set(tornakel_site_files)
foreach(pair IN LISTS tornakel_site_sources)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    add_custom_command(OUTPUT ${tornakel_site}/${to}
                       COMMAND ${CMAKE_COMMAND} -E copy ${from} ${tornakel_site}/${to}
                       DEPENDS ${from} VERBATIM)
    list(APPEND tornakel_site_files ${tornakel_site}/${to})
endforeach()

# The icons of the installed app (the manifest's, the home screen's and the tab's), drawn from the
# desktop's picture at the sizes browsers ask for.
find_program(TORNAKEL_RSVG_CONVERT rsvg-convert REQUIRED)
set(tornakel_icon_source ${PROJECT_SOURCE_DIR}/desktop/nl.tornakel.tornakel.svg)
foreach(size 32 180 192 512)
    set(icon ${tornakel_site}/icons/tornakel-${size}.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${tornakel_site}/icons
                       COMMAND ${TORNAKEL_RSVG_CONVERT} --width ${size} --height ${size} --output ${icon} ${tornakel_icon_source}
                       DEPENDS ${tornakel_icon_source} VERBATIM)
    list(APPEND tornakel_site_files ${icon})
endforeach()
add_custom_target(site ALL DEPENDS ${tornakel_site_files})

# The service worker that keeps the site for playing offline lists the site's files as the build
# left them, and is named by their hash (make-worker.js), so it is written after all of them: a file
# the site gets is one of the site target's, or made by a target this one depends on. It is written
# only when it changes.
set(tornakel_worker ${tornakel_site}/service-worker.js)
add_custom_target(site_worker ALL
                  COMMAND ${TORNAKEL_NODE} ${PROJECT_SOURCE_DIR}/platform/web/make-worker.js
                          ${PROJECT_SOURCE_DIR}/platform/web/page/service-worker.js ${tornakel_site}
                  BYPRODUCTS ${tornakel_worker} VERBATIM)
add_dependencies(site_worker site tornakel)

# The zip unpacks into a folder of its own.
set(tornakel_web_package tornakel-${PROJECT_VERSION}-web)
set(tornakel_web_zip ${CMAKE_BINARY_DIR}/${tornakel_web_package}.zip)
set(tornakel_web_staging ${CMAKE_BINARY_DIR}/web-package)
add_custom_command(OUTPUT ${tornakel_web_zip}
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${tornakel_web_staging} ${tornakel_web_zip}
                   COMMAND ${CMAKE_COMMAND} -E copy_directory ${tornakel_site} ${tornakel_web_staging}/${tornakel_web_package}
                   COMMAND ${CMAKE_COMMAND} -E chdir ${tornakel_web_staging}
                           ${CMAKE_COMMAND} -E tar cf ${tornakel_web_zip} --format=zip ${tornakel_web_package}
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${tornakel_web_staging}
                   DEPENDS tornakel ${tornakel_site_files} ${tornakel_worker} site_worker VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${tornakel_web_zip})
