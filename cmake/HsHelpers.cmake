# Shared compile settings and small helpers for the project's targets.

add_library(hs_options INTERFACE)
target_compile_options(hs_options INTERFACE -Wall -Wextra -Wpedantic)
if(HS_WERROR)
    target_compile_options(hs_options INTERFACE -Werror)
endif()
if(HS_SANITIZE)
    target_compile_options(hs_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
    target_link_options(hs_options INTERFACE -fsanitize=address,undefined)
endif()

# hs_library(name SOURCES ... DEPS ...): a static library of the game rooted at src/.
function(hs_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC hs_options ${ARG_DEPS})
endfunction()

# hs_test(name SOURCES ... DEPS ... [LABEL unit|integration]): one GoogleTest binary.
function(hs_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE hs_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    # Tests that read the shipped assets or the source tree find them through these.
    target_compile_definitions(${name} PRIVATE HS_TEST_ASSETS_DIR="${HS_ASSETS_BUILD_DIR}"
                                               HS_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL}
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                         ENVIRONMENT "HS_ASSETS_DIR=${HS_ASSETS_BUILD_DIR}"
                         DISCOVERY_TIMEOUT 60)
endfunction()

# hs_bench(name SOURCES ... DEPS ...): one Google Benchmark program under bin/.
function(hs_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE hs_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# hs_folder_library(name DEPS ...): a library of every .cpp in the current folder.
# A folder with no sources yet gives an interface library, so dependents still link.
function(hs_folder_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        hs_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE hs_options ${ARG_DEPS})
    endif()
endfunction()
