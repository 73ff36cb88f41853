# Compiler settings shared by every target.
#
# Build types: Release (what players get), Quick (compiles fastest; only the engine is optimised) and
# Sanitize (AddressSanitizer and UndefinedBehaviorSanitizer).

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_CXX_FLAGS_QUICK "-g1")
set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all")

# Hooks are overridden far more often than all their parameters are needed, and records are filled in part.
add_compile_options(-Wall -Wextra -Werror -Wold-style-cast -Wsuggest-override
    -Wno-unused-parameter -Wno-missing-field-initializers)
# GCC 12 reports overlaps and overflows that do not exist in inlined std::string and std::vector code.
add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds
    -Wno-maybe-uninitialized)
# Battles must play the same on every machine.
add_compile_options(-ffp-contract=off)
add_compile_options(-fpch-preprocess)
# A precompiled header is usable only with the macros it was built with; these come from the libraries.
add_compile_definitions(_REENTRANT _DEFAULT_SOURCE _XOPEN_SOURCE=600 GTEST_HAS_PTHREAD=1)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
