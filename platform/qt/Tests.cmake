# The Linux backend's own tests, added by tests/CMakeLists.txt (the current folder) after the
# suites every backend runs: its pieces on Qt, the real window under hostile files and random
# play, the installed program and its package, and the real program under Xvfb.
tornakel_test_suite(qt platform tornakel::backend backend_qt_headers test_support PkgConfig::GST)
# A layout built into the test program, as the game's is, for the application's own form making.
tornakel_built_in_layouts(qt_tests FILES qt/Probe.form)
# The tests' probe presses keys as the Qt tests press them (qt/QtKeys.h).
target_include_directories(test_probe PRIVATE qt)
# The contract's announcements, heard as a screen reader hears them: the offscreen platform the
# suite runs on hands none on, so they run once more on a display with a reader's session.
add_test(NAME backend.a11y.Announcements
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/probe/qt/with-reader $<TARGET_FILE:backend_tests>
            --gtest_filter=Accessible.*Announced*)
set_tests_properties(backend.a11y.Announcements PROPERTIES LABELS "backend;a11y" TIMEOUT 120)

# The real window under hostile files and random play, and the programs behind tools/soak and
# tools/valgrind-session.
add_library(hardening_support STATIC hardening/support/GameWindow.cpp hardening/support/Soak.cpp)
target_include_directories(hardening_support PUBLIC hardening)
target_link_libraries(hardening_support PUBLIC window tornakel::backend backend_qt_headers test_support)
tornakel_test_suite(hardening hardening_support)
foreach(program soak session)
    add_executable(tornakel_${program} hardening/programs/${program}.cpp)
    target_link_libraries(tornakel_${program} PRIVATE hardening_support)
endforeach()

# The installed program and its package.
add_subdirectory(package)
# The real program under a real X server, and where there is none.
add_subdirectory(e2e/linux)
