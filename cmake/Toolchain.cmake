set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOGEN_PARALLEL 2)
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# Libraries that are loaded by name are searched beside the program, so everything lands in one folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# Programs are built -fPIC too, so that they can share the libraries' precompiled headers.
add_compile_options(-fPIC -Wall -Wextra -Werror -Wno-missing-field-initializers)
add_compile_definitions(QT_NO_KEYWORDS)
add_link_options(LINKER:--as-needed)

if(TAVRIN_SANITIZE)
    add_compile_options(-fsanitize=${TAVRIN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TAVRIN_SANITIZE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# A precompiled header weighs hundreds of megabytes, so all targets share these three.
function(tavrin_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "HEADERS;LINK")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/precompiled.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    target_precompile_headers(${name} PRIVATE <algorithm> <functional> <map> <memory> <optional> <vector> ${ARG_HEADERS})
endfunction()

# Qt Test defines the folders of each target, which differ from those of the shared header, so GCC refuses the
# header. Nothing here finds its data through them (the sandbox names the folders), so they are left undefined.
# So is Qt Network's macro, which targets that link the remoting layer get and which would make Qt Test's header
# include its network printers: the shared header was made without it.
function(tavrin_without_test_folders target)
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR -UQT_NETWORK_LIB)
endfunction()

tavrin_precompiled(PrecompiledCore HEADERS <QtCore/QtCore> LINK Qt6::Core)
tavrin_precompiled(PrecompiledWidgets HEADERS <QtWidgets/QtWidgets> LINK Qt6::Widgets)
tavrin_precompiled(PrecompiledTests HEADERS <QtWidgets/QtWidgets> <QtTest/QTest> <gmock/gmock.h>
    LINK Qt6::Widgets Qt6::Test GTest::gmock)
tavrin_without_test_folders(PrecompiledTests)
