include(GoogleTest)

# Adds every folder below `root` that has a CMakeLists.txt of its own.
function(tavrin_add_folders root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# The arguments that every kind of target takes:
#   WIDGETS    the target uses Qt Widgets
#   SOURCES    file patterns, relative to the current folder; without it, the sources of that folder
#   PICTURES   file patterns of pictures, served as ":/pictures/<file name>"
#   LINK       what its headers need;  PRIVATE  what only its sources need
#   NEEDS      what it starts or loads by name, and so must be built with it
function(_tavrin_fill target precompiled)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "WIDGETS" "" "SOURCES;PICTURES;LINK;PRIVATE;NEEDS")
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES *.cpp *.h)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES})
    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_LINK} PRIVATE ${ARG_PRIVATE})
    if(ARG_WIDGETS)
        target_link_libraries(${target} PUBLIC Qt6::Widgets)
    endif()
    if(NOT precompiled)
        set(precompiled PrecompiledCore)
        if(ARG_WIDGETS)
            set(precompiled PrecompiledWidgets)
        endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${precompiled})
    if(precompiled STREQUAL PrecompiledTests)
        tavrin_without_test_folders(${target})
    endif()
    if(ARG_PICTURES)
        tavrin_resources(${target} pictures ${ARG_PICTURES})
    endif()
    if(ARG_NEEDS)
        add_dependencies(${target} ${ARG_NEEDS})
    endif()
endfunction()

# Embeds the files that match the patterns as ":/<prefix>/<file name>".
function(tavrin_resources target prefix)
    file(GLOB files CONFIGURE_DEPENDS ${ARGN})
    foreach(file IN LISTS files)
        cmake_path(GET file FILENAME name)
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()
    if(files)
        qt_add_resources(${target} ${target}_${prefix} PREFIX /${prefix} FILES ${files})
    endif()
endfunction()

# A deliverable: the shared library lib<name>.so, known to other targets as Tavrin::<name>.
function(tavrin_library name)
    add_library(${name} SHARED)
    add_library(Tavrin::${name} ALIAS ${name})
    _tavrin_fill(${name} "" ${ARGN})
    if(NOT TAVRIN_SANITIZE)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
endfunction()

function(tavrin_program name)
    add_executable(${name})
    _tavrin_fill(${name} "" ${ARGN})
endfunction()

# Fixtures that tests and benchmarks share; built only for a target that links them.
function(tavrin_fixtures name)
    add_library(${name} STATIC EXCLUDE_FROM_ALL)
    _tavrin_fill(${name} PrecompiledTests WIDGETS ${ARGN})
    target_link_libraries(${name} PUBLIC Qt6::Test GTest::gmock)
endfunction()

# One test program; CTest runs each of its cases in a process of its own, as "<name>.<suite>.<case>".
function(tavrin_test name)
    if(NOT TAVRIN_TESTS)
        return()
    endif()
    add_executable(test-${name})
    _tavrin_fill(test-${name} PrecompiledTests WIDGETS ${ARGN})
    target_link_libraries(test-${name} PRIVATE TestMain)
    gtest_discover_tests(test-${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 240)
endfunction()

# One benchmark program, bench-<name>. `cases` lists the names that it answers to; scripts/bench reads them.
function(tavrin_benchmark name cases)
    add_executable(bench-${name})
    _tavrin_fill(bench-${name} PrecompiledTests WIDGETS ${ARGN})
    target_link_libraries(bench-${name} PRIVATE BenchmarkMain)
    foreach(case IN LISTS cases)
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/benchmark-cases/${case} CONTENT "bench-${name}\n")
    endforeach()
endfunction()
