# The Linux build's benchmarks, added by bench/CMakeLists.txt (the current folder), and the
# programs bench/run compares them with: a bare Qt window, and the probe that watches a window
# appear on the X server (bench/run-windows uses it for the Wine program's too).
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_executable(bare_window BareWindow.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)

add_executable(startup_probe StartupProbe.cpp)
target_link_libraries(startup_probe PRIVATE PkgConfig::XCB)

add_executable(rules_bench RulesBench.cpp Boards.h)
target_link_libraries(rules_bench PRIVATE rules benchmark::benchmark)

add_executable(move_bench MoveBench.cpp Boards.h HiddenGame.h)
target_link_libraries(move_bench PRIVATE window tornakel::backend backend_qt_headers test_support benchmark::benchmark)

add_executable(sound_bench SoundBench.cpp HiddenGame.h)
target_link_libraries(sound_bench PRIVATE window tornakel::backend backend_qt_headers test_support)
