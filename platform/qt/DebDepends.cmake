# Run by cpack once the package's files are staged and before the .deb is made: adds the libraries
# that the staged programs link to the package's Depends, found by dpkg-shlibdeps. CPack's own
# option for this would also add maintainer scripts that run ldconfig for any shared object under
# /usr/lib; the sound engine there is private to the game and loaded by its path, so it has no
# business in the linker's cache.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

file(GLOB_RECURSE tornakel_staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(tornakel_elf_files)
foreach(file IN LISTS tornakel_staged)
    if(NOT IS_SYMLINK "${file}")
        file(READ "${file}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            list(APPEND tornakel_elf_files "${file}")
        endif()
    endif()
endforeach()
if(NOT tornakel_elf_files)
    message(FATAL_ERROR "DebDepends: no program among the staged files in ${CPACK_TEMPORARY_DIRECTORY}")
endif()

# dpkg-shlibdeps reads the source package's control file from debian/ in the folder it runs in;
# an empty one in a folder of its own will do, and keeps it out of the package.
set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(REMOVE_RECURSE "${scratch}")
file(WRITE "${scratch}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps -O ${tornakel_elf_files}
                WORKING_DIRECTORY "${scratch}"
                OUTPUT_VARIABLE found ERROR_VARIABLE complaints RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${scratch}")
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=(.+)$")
    message(FATAL_ERROR "DebDepends: dpkg-shlibdeps failed (${status}): ${complaints}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
