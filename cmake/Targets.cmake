include(GoogleTest)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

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
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/tavrin>)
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

# Where an installed copy keeps what the build puts in one folder. Libraries loaded by name are found beside the
# library that loads them, so they stay together under lib; programs find them through their run path.
set(TAVRIN_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/tavrin/plugins)
set(TAVRIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tavrin)

# Whether a target belongs to what is delivered, rather than to the tests and benchmarks.
function(_tavrin_delivered result)
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
    if(folder MATCHES "^(tests|benchmarks)(/|$)")
        set(${result} FALSE PARENT_SCOPE)
    else()
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

# A deliverable: the shared library lib<name>.so, known to other targets as Tavrin::<name>. It is installed with
# its headers, under the folders they have here, and exported in the Tavrin package.
function(tavrin_library name)
    add_library(${name} SHARED)
    add_library(Tavrin::${name} ALIAS ${name})
    _tavrin_fill(${name} "" ${ARGN})
    if(NOT TAVRIN_SANITIZE)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
    _tavrin_delivered(delivered)
    if(delivered)
        _tavrin_install_library(${name})
    endif()
endfunction()

function(_tavrin_install_library name)
    get_target_property(sources ${name} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.h$")
    # A header named ...Private.h is shared by the pieces of one library only: it is neither installed nor public.
    list(FILTER sources EXCLUDE REGEX "Private\\.h$")
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    if(sources)
        target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${sources})
        set_target_properties(${name} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
    endif()
    set_target_properties(${name} PROPERTIES EXPORT_NAME ${name})
    install(TARGETS ${name} EXPORT TavrinTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavrin)
    set_property(GLOBAL APPEND PROPERTY TAVRIN_LIBRARIES ${name})
endfunction()

function(tavrin_program name)
    add_executable(${name})
    _tavrin_fill(${name} "" ${ARGN})
    _tavrin_delivered(delivered)
    if(delivered)
        set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
        install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endfunction()

# A form designer plug-in: a module that the designer loads from the designer/ folder of its plug-in path. The
# build puts it in bin/designer, so that the build folder itself serves as that path.
function(tavrin_designer_plugin name)
    add_library(${name} MODULE)
    _tavrin_fill(${name} "" WIDGETS ${ARGN})
    target_link_libraries(${name} PRIVATE Qt6::Designer)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin/designer
        INSTALL_RPATH "$ORIGIN/../../..")
    if(NOT TAVRIN_SANITIZE)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
    install(TARGETS ${name} LIBRARY DESTINATION ${TAVRIN_INSTALL_PLUGINDIR}/designer)
endfunction()

# The Tavrin package: find_package(Tavrin) gives every installed library as Tavrin::<name>. Called once, after
# every folder has been added.
function(tavrin_install_package)
    install(EXPORT TavrinTargets NAMESPACE Tavrin:: DESTINATION ${TAVRIN_INSTALL_CMAKEDIR})
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TavrinConfig.cmake.in
        ${PROJECT_BINARY_DIR}/TavrinConfig.cmake INSTALL_DESTINATION ${TAVRIN_INSTALL_CMAKEDIR}
        PATH_VARS TAVRIN_INSTALL_PLUGINDIR)
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/TavrinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/TavrinConfig.cmake ${PROJECT_BINARY_DIR}/TavrinConfigVersion.cmake
        DESTINATION ${TAVRIN_INSTALL_CMAKEDIR})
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
