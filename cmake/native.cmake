# Native build: the portable model and its unit tests, with ASan and UBSan.
find_package(GTest REQUIRED)
include(GoogleTest)
option(KWIL_SANITIZE "build the model and its tests with ASan and UBSan" ON)
add_compile_options(-Wall -Wextra -g)
if(KWIL_SANITIZE)
    set(SAN -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${SAN})
    add_link_options(${SAN})
endif()

add_library(kwil_model STATIC ${KWIL_MODEL_SOURCES})
target_include_directories(kwil_model PUBLIC ${PROJECT_SOURCE_DIR}/src)
# The masked-edit model of the host stand-ins, apart from KWIL's model.
add_library(hostenv_model STATIC ${PROJECT_SOURCE_DIR}/hostenv/mask_model.cpp)
target_include_directories(hostenv_model PUBLIC ${PROJECT_SOURCE_DIR}/hostenv)

file(GLOB NATIVE_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/native/*_test.cpp)
foreach(src ${NATIVE_TESTS})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} kwil_model hostenv_model GTest::gtest_main)
    if(name STREQUAL kwilfile_test)
        target_link_libraries(${name} kwilfile_core)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
    endif()
    # Each test case is a ctest test of its own: native.<program>.<Suite.Case>.
    gtest_discover_tests(${name} TEST_PREFIX native.${name}. DISCOVERY_TIMEOUT 60)
endforeach()

# Benchmarks of the model (make bench).
file(GLOB NATIVE_BENCH CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/native/*_bench.cpp)
foreach(src ${NATIVE_BENCH})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} kwil_model)
endforeach()
include(cmake/tools.cmake)
