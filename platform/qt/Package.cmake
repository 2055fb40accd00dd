# The Linux program installed as a desktop expects it, and its .deb.
include(${CMAKE_CURRENT_LIST_DIR}/Install.cmake)
