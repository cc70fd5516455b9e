find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# layer_X is every module of the layer X and of those below; support_X adds what their tests share.
set(below "")
foreach(layer engine toolkit app games tools)
    add_library(layer_${layer} INTERFACE)
    add_library(support_${layer} INTERFACE)
    target_link_libraries(support_${layer} INTERFACE layer_${layer})
    if(below)
        target_link_libraries(layer_${layer} INTERFACE layer_${below})
        target_link_libraries(support_${layer} INTERFACE support_${below})
    endif()
    set(below ${layer})
endforeach()
target_link_libraries(layer_engine INTERFACE fmt)
target_link_libraries(support_engine INTERFACE GTest::gmock)

# Generated headers are made before any file of the app or a game is compiled.
add_custom_target(generated_headers)
add_custom_target(benchmarks)

# Declares the module in the current folder, LAYER/NAME:
#
#   LAYER_NAME              a static library of the folder's sources
#   LAYER_NAME_tests        tests/**.cpp, linked with the whole layer and those below
#   LAYER_NAME_support      tests/support/**.cpp: fixtures and game players, open to other tests and to `drive`
#   LAYER_NAME_benchmarks   benchmarks/**.cpp, built by the target `benchmarks`
#
# tests/play/**.cpp start the whole app and share the binary `play_tests`.
#
#   quorvane_module([PACKAGES pkg-config-name...] [LIBRARIES target-or-name...] [SOURCES generated-file...]
#                   [TEST_PACKAGES pkg-config-name...] [OPTIMISE] [NEEDS_CONTENT] [TEST_ONLY])
#
# OPTIMISE builds the library for speed rather than size, for inner loops; NEEDS_CONTENT bakes before the tests run;
# TEST_ONLY keeps the library out of the app.
function(quorvane_module)
    cmake_parse_arguments(ARG "OPTIMISE;NEEDS_CONTENT;TEST_ONLY" "" "PACKAGES;LIBRARIES;SOURCES;TEST_PACKAGES" ${ARGN})
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" "_" name "${folder}")
    string(REGEX REPLACE "/.*" "" layer "${folder}")

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp)
    _quorvane_take(sources "^tests/support/" support)
    _quorvane_take(sources "^tests/play/" play)
    _quorvane_take(sources "^tests/" tests)
    _quorvane_take(sources "^benchmarks/" benchmarks)
    _quorvane_take(sources "^main[.]cpp$" main)
    _quorvane_packages(${name} "${ARG_PACKAGES}" packages)
    _quorvane_packages(${name}_tests "${ARG_TEST_PACKAGES}" test_packages)

    set(targets "")
    if(sources OR ARG_SOURCES)
        add_library(${name} STATIC ${sources} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${packages} ${ARG_LIBRARIES})
        if(ARG_TEST_ONLY)
            target_link_libraries(support_${layer} INTERFACE ${name})
        else()
            target_link_libraries(layer_${layer} INTERFACE ${name})
        endif()
        list(APPEND targets ${name})
    endif()
    if(support)
        add_library(${name}_support STATIC ${support})
        target_link_libraries(${name}_support PRIVATE ${test_packages})
        target_link_libraries(support_${layer} INTERFACE ${name}_support)
        list(APPEND targets ${name}_support)
    endif()
    if(play)
        add_library(${name}_play OBJECT ${play})
        target_link_libraries(play_tests PRIVATE ${name}_play)
        list(APPEND targets ${name}_play)
    endif()
    if(tests)
        add_executable(${name}_tests ${tests})
        target_link_libraries(${name}_tests PRIVATE test_main support_${layer} ${test_packages})
        add_test(NAME ${name} COMMAND ${name}_tests)
        if(ARG_NEEDS_CONTENT)
            add_dependencies(${name}_tests content)
        endif()
        list(APPEND targets ${name}_tests)
    endif()
    if(benchmarks)
        add_executable(${name}_benchmarks EXCLUDE_FROM_ALL ${benchmarks})
        target_link_libraries(${name}_benchmarks PRIVATE support_${layer} benchmark::benchmark_main)
        add_dependencies(benchmarks ${name}_benchmarks)
        list(APPEND targets ${name}_benchmarks)
    endif()

    foreach(target IN LISTS targets)
        if(ARG_OPTIMISE AND NOT QUORVANE_SANITIZE AND NOT target MATCHES "_(tests|support|play)$")
            get_target_property(options ${target} COMPILE_OPTIONS)
            list(TRANSFORM options REPLACE "^SHELL:-include-pch .*" "SHELL:-include-pch ${optimised_header}")
            set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${options} -O2)
        endif()
        if(NOT layer MATCHES "^(engine|toolkit)$")
            target_include_directories(${target} PRIVATE "${PROJECT_BINARY_DIR}/generated")
            add_dependencies(${target} generated_headers)
        endif()
    endforeach()
endfunction()

# Moves the entries of the list `from` that match `pattern` to the list `to`.
macro(_quorvane_take from pattern to)
    set(${to} ${${from}})
    list(FILTER ${to} INCLUDE REGEX "${pattern}")
    list(FILTER ${from} EXCLUDE REGEX "${pattern}")
endmacro()

function(_quorvane_packages prefix names result)
    set(${result} "" PARENT_SCOPE)
    if(names)
        string(MAKE_C_IDENTIFIER "${prefix}_${names}" prefix)
        pkg_check_modules(${prefix} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${names})
        set(${result} PkgConfig::${prefix} PARENT_SCOPE)
    endif()
endfunction()

add_library(test_main OBJECT "${PROJECT_SOURCE_DIR}/engine/testing/main.cpp")
add_executable(play_tests)
target_link_libraries(play_tests PRIVATE test_main support_tools)
