# How the Linux backend's test programs run: natively, with GoogleTest from the system, on Qt's
# offscreen platform unless a test brings a display of its own. Included by tests/CMakeLists.txt
# before any suite is added, with tests/ as the current folder.
find_package(GTest REQUIRED)
set(suite_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# What the Linux tests would otherwise take from the machine and its user, pinned: the
# locale, the fonts (only the DejaVu faces of packages.txt, tests/support/fonts.conf), GStreamer's
# plug-ins (only those of packages.txt, tools/gst-plugins), a home and runtime folder of their own (so no
# one's Qt, sound or font settings and no sound server already running come in), and no
# desktop's theme or scaling.
set(tornakel_test_home ${CMAKE_CURRENT_BINARY_DIR}/home)
set(tornakel_test_runtime ${CMAKE_CURRENT_BINARY_DIR}/runtime)
file(MAKE_DIRECTORY ${tornakel_test_home} ${tornakel_test_runtime})
file(CHMOD ${tornakel_test_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# GStreamer sees only the plug-ins of the packages packages.txt installs (tools/gst-plugins says
# why), whatever else the machine has.
set(tornakel_gst_plugins ${CMAKE_CURRENT_BINARY_DIR}/gst-plugins)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/gst-plugins ${tornakel_gst_plugins}
                ERROR_VARIABLE tornakel_gst_error RESULT_VARIABLE tornakel_gst_result)
if(NOT tornakel_gst_result EQUAL 0)
    message(FATAL_ERROR "${tornakel_gst_error}")
endif()

set(tornakel_test_set
    LC_ALL=C.UTF-8 LANG=C.UTF-8 GST_PLUGIN_SYSTEM_PATH=${tornakel_gst_plugins}
    FONTCONFIG_FILE=${CMAKE_CURRENT_SOURCE_DIR}/support/fonts.conf
    HOME=${tornakel_test_home} XDG_CONFIG_HOME=${tornakel_test_home}/.config
    XDG_CACHE_HOME=${tornakel_test_home}/.cache XDG_DATA_HOME=${tornakel_test_home}/.local/share
    XDG_RUNTIME_DIR=${tornakel_test_runtime} PULSE_SERVER=unix:${tornakel_test_runtime}/no-sound-server)
set(tornakel_test_unset
    LANGUAGE QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_LOGGING_RULES
    XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
    GST_PLUGIN_PATH GST_PLUGIN_PATH_1_0 GST_PLUGIN_SYSTEM_PATH_1_0
    GST_REGISTRY GST_REGISTRY_1_0 PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR XDG_CONFIG_DIRS XDG_DATA_DIRS)

# A test program runs through env with that environment: the cases GoogleTest finds in it
# get their properties from a flat list, which cannot carry several variables.
set(tornakel_test_env_args)
foreach(name IN LISTS tornakel_test_unset)
    list(APPEND tornakel_test_env_args -u ${name})
endforeach()
list(APPEND tornakel_test_env_args ${tornakel_test_set})
# The tests added with add_test in the calling folder get it as an environment change.
function(tornakel_pin_environment)
    set(changes)
    foreach(name IN LISTS tornakel_test_unset)
        list(APPEND changes "${name}=unset:")
    endforeach()
    foreach(assignment IN LISTS tornakel_test_set)
        string(REPLACE "=" "=set:" change "${assignment}")
        list(APPEND changes "${change}")
    endforeach()
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(tests)
        set_tests_properties(${tests} PROPERTIES ENVIRONMENT_MODIFICATION "${changes}")
    endif()
endfunction()
