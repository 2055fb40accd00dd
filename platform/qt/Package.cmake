# The Linux program installed as a desktop expects it, and its .deb.
include(${PROJECT_SOURCE_DIR}/cmake/Install.cmake)
