# Sources are found by folder, so adding a file touches no list. Layers are object libraries because
# components register themselves from static initialisers, which an archive would drop.

include(GoogleTest)

set(standard_headers <algorithm> <array> <cmath> <cstdint> <deque> <filesystem> <functional> <limits> <map>
    <memory> <numeric> <optional> <set> <span> <stdexcept> <string> <string_view> <tuple> <unordered_map>
    <unordered_set> <utility> <variant> <vector> <fmt/format.h>)

function(use_project_headers target)
    target_include_directories(${target} PRIVATE src tools tests)
    target_link_libraries(${target} PRIVATE PkgConfig::fmt Threads::Threads)
endfunction()

# An empty library whose precompiled headers other targets share.
function(add_precompiled name)
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_precompile_headers(${name} PRIVATE ${standard_headers} ${ARGN})
endfunction()
add_precompiled(precompiled)
add_precompiled(precompiled_optimised)
add_precompiled(precompiled_tests <gmock/gmock.h> <gtest/gtest.h>)
if(CMAKE_BUILD_TYPE STREQUAL "Quick")
    set(optimise -O1)
endif()
target_compile_options(precompiled_optimised PRIVATE ${optimise})

# add_layer(NAME FOLDER [OPTIMISED] [EXCLUDE file] [LAYERS layer...] [USES library...])
function(add_layer name folder)
    cmake_parse_arguments(arg "OPTIMISED" "EXCLUDE" "LAYERS;USES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${arg_EXCLUDE})
    leave_out(sources)
    add_library(${name} OBJECT ${sources} ${PROJECT_BINARY_DIR}/precompiled.cpp)
    use_project_headers(${name})
    target_link_libraries(${name} PRIVATE ${arg_USES} ${arg_LAYERS})
    # Layers need each other only when a program is linked, so they compile side by side.
    set_target_properties(${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
    if(arg_OPTIMISED)
        target_compile_options(${name} PRIVATE ${optimise})
        target_precompile_headers(${name} REUSE_FROM precompiled_optimised)
    else()
        target_precompile_headers(${name} REUSE_FROM precompiled)
    endif()
endfunction()

# add_program(NAME SOURCE... LAYERS layer... [USES library...])
function(add_program name)
    cmake_parse_arguments(arg "" "" "LAYERS;USES" ${ARGN})
    list(GET arg_UNPARSED_ARGUMENTS 0 main)
    cmake_path(ABSOLUTE_PATH main)
    if(NOT EXISTS ${main})
        return()
    endif()
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    use_project_headers(${name})
    target_link_libraries(${name} PRIVATE ${arg_LAYERS} ${arg_USES})
    target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# Makes NAME_tests from a folder. Every test runs in a process of its own and carries the label NAME.
function(add_test_folder name folder)
    cmake_parse_arguments(arg "" "" "LAYERS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    leave_out(sources)
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    use_project_headers(${name}_tests)
    target_link_libraries(${name}_tests PRIVATE ${arg_LAYERS} GTest::gmock GTest::gtest_main)
    target_precompile_headers(${name}_tests REUSE_FROM precompiled_tests)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES LABELS ${name} TIMEOUT 600)
endfunction()
