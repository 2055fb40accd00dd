# Builds layout descriptions into the programs that use a target, with no toolkit's resource
# system: each file becomes a generated C++ source that registers its bytes under the file's name.
#
#   tornakel_built_in_layouts(<target> FILES <file>...)
#
# An executable compiles the sources itself. A library hands them to every program that links it,
# as objects, so that no linker drops a registration that nothing refers to by name.
function(tornakel_built_in_layouts target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES")
    set(script ${PROJECT_SOURCE_DIR}/cmake/EmbedLayout.cmake)
    set(generated)
    foreach(file IN LISTS arg_FILES)
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE input)
        cmake_path(GET input FILENAME name)
        set(output ${CMAKE_CURRENT_BINARY_DIR}/layouts/${target}/${name}.cpp)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name} -P ${script}
            DEPENDS ${input} ${script}
            COMMENT "Building the layout ${name} into ${target}"
            VERBATIM)
        list(APPEND generated ${output})
    endforeach()

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE ${generated})
    else()
        add_library(${target}_layouts OBJECT ${generated})
        target_link_libraries(${target}_layouts PRIVATE platform)
        target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}_layouts>)
    endif()
endfunction()
