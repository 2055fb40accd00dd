# Cross-compiles for the browser (WebAssembly) with Debian's emscripten, whose compilers need
# NODE_PATH=/usr/share/nodejs to find Debian's acorn (the web presets set it).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The game and its tests throw and catch C++ exceptions, which emscripten leaves out unless asked,
# at compile and at link.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Test programs run under the machine's Node, on its real file system (the tests make scratch
# folders and read the game's files from the source tree). Node 20 must be kept from fetching on
# its own, which emscripten's loader mistakes for a browser; the flags emscripten's own toolchain
# would pass are ones Node 20 refuses.
find_program(TORNAKEL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TORNAKEL_NODE};--no-experimental-fetch" CACHE STRING
    "Runs a program of the browser build" FORCE)
