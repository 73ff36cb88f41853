# The development build: the cheat menus of the lobby and the battle, the test scenes and the record
# inspector. Players get the ordinary build, which has none of it: its code is not compiled, its templates are
# not read, and Constant::IsQA is false.
#
# Only two files are compiled differently in the two builds, so a development build reuses almost everything
# that the compiler cache holds from an ordinary one.

option(GLADEWARD_DEVTOOLS "Build the developer tools into the game" OFF)

if(GLADEWARD_DEVTOOLS)
    set(left_out_sources "/tests/game/devtools/release_build_test\\.cpp$")
    set_source_files_properties(src/game/foundation/constant.cpp PROPERTIES COMPILE_DEFINITIONS GLADEWARD_DEVTOOLS)
else()
    set(left_out_sources "/src/game/devtools/|/tools/gallery/devtools\\.cpp$|/tests/game/devtools/dev/")
    set_source_files_properties(src/engine/scene/template_library.cpp PROPERTIES
        COMPILE_DEFINITIONS LEFT_OUT_TEMPLATES="devtools")
endif()

# Drops from the list the sources that this build leaves out.
macro(leave_out list)
    list(FILTER ${list} EXCLUDE REGEX "${left_out_sources}")
endmacro()
