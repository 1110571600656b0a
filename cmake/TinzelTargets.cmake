# Helpers shared by the libraries, tests and benchmarks.

function(tinzel_target_defaults target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra)
    endif()
    if(TINZEL_SANITIZER)
        target_compile_options(${target} PRIVATE -fsanitize=${TINZEL_SANITIZER} -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=${TINZEL_SANITIZER})
    endif()
endfunction()

# tinzel_add_library(<subsystem> SOURCES <files>... [PUBLIC <targets>...] [PRIVATE <targets>...])
# The static library tinzel_<subsystem> from the sources of src/<subsystem> it lists. PUBLIC
# names what its headers expose to users; PRIVATE what only its sources use.
function(tinzel_add_library subsystem)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "tinzel_add_library(${subsystem}) lists no sources")
    endif()
    set(target tinzel_${subsystem})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    tinzel_target_defaults(${target})
endfunction()

# tinzel_add_tests(<subsystem> [DEPENDS <targets>...])
# One Qt Test executable per tst_*.cpp in the current directory, linked to tinzel_<subsystem>.
function(tinzel_add_tests subsystem)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source ${tests})
        get_filename_component(name ${source} NAME_WE)
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE tinzel_${subsystem} ${ARG_DEPENDS} Qt6::Test)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
        tinzel_target_defaults(${name})
        tinzel_use_build_plugins(${name})
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            TIMEOUT 300
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config/${name};HOME=${PROJECT_BINARY_DIR}/test-home")
        tinzel_sanitizer_environment(${name})
    endforeach()
endfunction()

# tinzel_use_build_plugins(<target>)
# A test or benchmark program in the build tree finds the plugins of this build, which the
# program itself finds beside its executable.
function(tinzel_use_build_plugins target)
    if(NOT TARGET tinzel_build_plugins)
        add_library(tinzel_build_plugins OBJECT ${PROJECT_SOURCE_DIR}/tests/BuildPluginDirectory.cpp)
        target_link_libraries(tinzel_build_plugins PRIVATE tinzel_core)
        target_compile_definitions(tinzel_build_plugins PRIVATE
            TINZEL_BUILD_PLUGIN_DIR="${TINZEL_PLUGIN_DIR}")
        tinzel_target_defaults(tinzel_build_plugins)
    endif()
    target_link_libraries(${target} PRIVATE tinzel_build_plugins)
endfunction()

# tinzel_sanitizer_environment(<test> [WEB_ENGINE])
# In sanitizer builds, LeakSanitizer skips the system libraries' leaks listed in
# tests/lsan.supp. WEB_ENGINE tests also turn off AddressSanitizer's new/delete size check,
# which Chromium's own code inside Qt WebEngine trips when a page is torn down. Both are added
# to whatever options the caller's environment sets.
function(tinzel_sanitizer_environment test)
    cmake_parse_arguments(ARG "WEB_ENGINE" "" "" ${ARGN})
    if(NOT TINZEL_SANITIZER)
        return()
    endif()
    set(leaks "LSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    get_property(modifications TEST ${test} PROPERTY ENVIRONMENT_MODIFICATION)
    if(NOT leaks IN_LIST modifications)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "${leaks}")
    endif()
    if(ARG_WEB_ENGINE)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
            "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
    endif()
endfunction()

# tinzel_add_plugin(<name> SOURCES <files>... [DEPENDS <targets>...])
# A plugin loaded at run time with PluginLoader, built into the build's plugin directory
# (TINZEL_PLUGIN_DIR) and installed where PluginLoader looks for it.
function(tinzel_add_plugin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${TINZEL_PLUGIN_DIR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    tinzel_target_defaults(${name})
    install(TARGETS ${name} LIBRARY DESTINATION ${TINZEL_INSTALL_PLUGIN_SUBDIR})
endfunction()

# tinzel_opencv: OpenCV's core and image processing, for the program's own code, from Debian's
# shared libraries: the program and its codec plugins then share one copy of OpenCV. With
# TINZEL_STATIC_OPENCV on, a target that sets the TINZEL_STATIC_OPENCV property (the program and
# its start-up probe) links Debian's static archives of the two instead, which saves their
# relocations at every start, but the codec plugins then load a second, shared copy of OpenCV's
# core and hand decoded images from one copy to the other: not for packages. The program does
# not export its copy, so the two never bind to each other half way. Tests and benchmarks that
# also link OpenCV's codecs always link the shared libraries.
function(tinzel_define_opencv)
    add_library(tinzel_opencv INTERFACE)
    target_include_directories(tinzel_opencv SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
    if(NOT TINZEL_STATIC_OPENCV)
        target_link_libraries(tinzel_opencv INTERFACE opencv_imgproc opencv_core)
        return()
    endif()
    find_library(TINZEL_OPENCV_CORE_ARCHIVE NAMES libopencv_core.a)
    find_library(TINZEL_OPENCV_IMGPROC_ARCHIVE NAMES libopencv_imgproc.a)
    if(TINZEL_OPENCV_CORE_ARCHIVE AND TINZEL_OPENCV_IMGPROC_ARCHIVE)
        find_package(TBB CONFIG REQUIRED)
        find_package(ZLIB REQUIRED)
        find_package(OpenGL REQUIRED COMPONENTS GLX)
        find_package(Threads REQUIRED)
        set(static "$<BOOL:$<TARGET_PROPERTY:TINZEL_STATIC_OPENCV>>")
        # What the archives' objects call: TBB for parallel loops, zlib for persistence, GLX
        # for OpenGL interoperability.
        target_link_libraries(tinzel_opencv INTERFACE
            "$<${static}:${TINZEL_OPENCV_IMGPROC_ARCHIVE};${TINZEL_OPENCV_CORE_ARCHIVE};TBB::tbb;ZLIB::ZLIB;OpenGL::GLX;Threads::Threads;${CMAKE_DL_LIBS}>"
            "$<$<NOT:${static}>:opencv_imgproc;opencv_core>")
        # The archives hold a section per function: only what the program calls is kept. Their
        # solvers call LAPACK, which is not listed: matrix expressions (Mat::zeros, comparison
        # operators) pull the solvers' objects in, and the program uses the plain functions
        # (Mat::setTo, cv::compare) instead, so that LAPACK and Fortran's run time stay unloaded.
        target_link_options(tinzel_opencv INTERFACE "$<${static}:LINKER:--gc-sections>")
    else()
        message(FATAL_ERROR "TINZEL_STATIC_OPENCV needs libopencv_core.a and libopencv_imgproc.a")
    endif()
endfunction()
