# The browser build's tests run under Node through the cross-compiling emulator the toolchain sets
# (cmake/emscripten.cmake), on Node's real file system. Included by tests/CMakeLists.txt.

# GoogleTest from Debian's sources, built with emscripten. Its warnings are its own.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE -w)
endforeach()

# Each test program reaches the machine's files as they are (NODERAWFS), with a memory that grows
# as it needs, and exits with the tests' result.
set(suite_link_options -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

set(suite_label web)
