# What Windows shows of tornakel.exe itself: its icon, drawn from the desktop's own picture at the
# sizes Explorer, the taskbar, Alt+Tab and the Start menu ask for (the largest kept as PNG, as
# Windows stores it), and its version information, read in Explorer's Properties. The manifest
# comes with the backend (platform/win32).
find_program(TORNAKEL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TORNAKEL_ICOTOOL icotool REQUIRED)

set(tornakel_icon_source ${PROJECT_SOURCE_DIR}/desktop/nl.tornakel.tornakel.svg)
set(tornakel_icon ${CMAKE_CURRENT_BINARY_DIR}/tornakel.ico)
set(icon_folder ${CMAKE_CURRENT_BINARY_DIR}/icon)
set(draw_sizes)
set(bitmaps)
foreach(size 16 24 32 48 256)
    set(png ${icon_folder}/tornakel-${size}.png)
    list(APPEND draw_sizes COMMAND ${TORNAKEL_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
         ${tornakel_icon_source})
    if(size EQUAL 256)
        list(APPEND bitmaps --raw=${png})
    else()
        list(APPEND bitmaps ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${tornakel_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_folder}
    ${draw_sizes}
    COMMAND ${TORNAKEL_ICOTOOL} --create --output=${tornakel_icon} ${bitmaps}
    DEPENDS ${tornakel_icon_source}
    COMMENT "Drawing the program's icon"
    VERBATIM)

set(TORNAKEL_PUBLISHER "Tornakel developers")
set(TORNAKEL_COPYRIGHT "Copyright 2026 ${TORNAKEL_PUBLISHER}")
configure_file(${PROJECT_SOURCE_DIR}/desktop/windows/tornakel.rc.in tornakel.rc @ONLY)
target_sources(tornakel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tornakel.rc ${tornakel_icon})
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/tornakel.rc APPEND PROPERTY OBJECT_DEPENDS ${tornakel_icon})
