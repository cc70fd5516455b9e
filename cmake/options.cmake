# Compiler settings, the compile cache and the precompiled header. All working copies of one user share the last two.

option(QUORVANE_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(QUORVANE_DATA_DIR "${PROJECT_SOURCE_DIR}/build/data")
if(DEFINED ENV{XDG_CACHE_HOME})
    set(QUORVANE_CACHE_DIR "$ENV{XDG_CACHE_HOME}/quorvane")
else()
    set(QUORVANE_CACHE_DIR "$ENV{HOME}/.cache/quorvane")
endif()

# Code is built for size but for the modules that ask to be optimised (see cmake/modules.cmake), and the sanitized build
# as it is debugged: a cold start reads every page of the programs.
if(QUORVANE_SANITIZE)
    set(optimisation -O1)
else()
    set(optimisation -Os)
endif()
set(language_flags -std=c++20 ${optimisation} -pthread -fno-pie -ffp-contract=off -gline-tables-only -ffunction-sections
    -fdata-sections -DFMT_SHARED)
add_link_options(-fuse-ld=mold -pthread -no-pie -Wl,--as-needed -Wl,--gc-sections)
if(QUORVANE_SANITIZE)
    list(APPEND language_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
else()
    # Identical code is folded where no address of it is compared; this linker crashes folding sanitized code.
    add_link_options(-Wl,--icf=safe)
endif()

# Moves a program's symbols and line tables to PROGRAM.debug beside it, which debuggers and profilers find through the
# link the program keeps to it. Left in the program they follow what it loads, and a cold start reads megabytes of them
# ahead of its last loaded page. The sanitizers' reports read them from the program itself.
find_program(QUORVANE_OBJCOPY llvm-objcopy-19 REQUIRED)
function(quorvane_separate_symbols target)
    if(NOT QUORVANE_SANITIZE)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "${QUORVANE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:${target}>" "$<TARGET_FILE:${target}>.debug"
            COMMAND "${QUORVANE_OBJCOPY}" --strip-all "--add-gnu-debuglink=$<TARGET_FILE:${target}>.debug"
                    "$<TARGET_FILE:${target}>"
            VERBATIM)
    endif()
endfunction()

# The header holds nothing of ours, so it is built outside the tree, where its path is the same for every copy.
function(quorvane_precompile source result)
    set(language_flags ${ARGN})
    file(READ "${source}" text)
    string(SHA1 key "${text} ${language_flags} ${CMAKE_CXX_COMPILER_VERSION}")
    set(header "${QUORVANE_CACHE_DIR}/pch/${key}/pch.h")
    file(LOCK "${QUORVANE_CACHE_DIR}/pch/${key}.lock" GUARD FUNCTION)
    # A package upgrade makes the compiler refuse the old file, so try it before trusting it.
    execute_process(
        COMMAND ${CMAKE_CXX_COMPILER} ${language_flags} -include-pch "${header}.pch" -fsyntax-only -x c++ /dev/null
        RESULT_VARIABLE stale OUTPUT_QUIET ERROR_QUIET)
    if(stale)
        file(WRITE "${header}" "${text}")
        execute_process(
            COMMAND ${CMAKE_CXX_COMPILER} ${language_flags} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                    -x c++-header "${header}" -o "${header}.pch"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}" "${header}.pch")
    set(${result} "${header}.pch" PARENT_SCOPE)
endfunction()
quorvane_precompile("${CMAKE_CURRENT_LIST_DIR}/pch.h" precompiled_header ${language_flags})
if(NOT QUORVANE_SANITIZE)
    # The optimised modules' own: a header is read with the optimisation that it was built with.
    list(TRANSFORM language_flags REPLACE "^${optimisation}$" -O2 OUTPUT_VARIABLE optimised_flags)
    quorvane_precompile("${CMAKE_CURRENT_LIST_DIR}/pch.h" optimised_header ${optimised_flags})
endif()

add_compile_options(${language_flags} "SHELL:-include-pch ${precompiled_header}"
    -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-missing-designated-field-initializers
    -Wno-deprecated-declarations  # std::stable_sort of this standard library uses a deprecated function
    -Werror -ferror-limit=12)
include_directories("${PROJECT_SOURCE_DIR}")

set(CMAKE_CXX_COMPILER_LAUNCHER env
    "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" "CCACHE_DIR=${QUORVANE_CACHE_DIR}/ccache" CCACHE_MAXSIZE=20G
    CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    "CCACHE_PREFIX=${PROJECT_SOURCE_DIR}/scripts/lib/compile-slot" ccache)
# Thin archives only point at the object files.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")
