# The Windows build's benchmark programs (bench/win32), added by bench/CMakeLists.txt (the
# current folder); bench/run-windows runs them under Wine.
add_subdirectory(win32)
