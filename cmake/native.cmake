# Native build: the portable model and its unit tests, with ASan and UBSan.
find_package(GTest REQUIRED)
option(KWIL_SANITIZE "build the model and its tests with ASan and UBSan" ON)
add_compile_options(-Wall -Wextra -g)
if(KWIL_SANITIZE)
    set(SAN -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${SAN})
    add_link_options(${SAN})
endif()

add_library(kwil_model STATIC ${KWIL_MODEL_SOURCES})
target_include_directories(kwil_model PUBLIC ${PROJECT_SOURCE_DIR}/src)

file(GLOB NATIVE_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/native/*_test.cpp)
foreach(src ${NATIVE_TESTS})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} kwil_model GTest::gtest_main)
    add_test(NAME native.${name} COMMAND ${name})
endforeach()

# Benchmarks of the model (make bench).
file(GLOB NATIVE_BENCH CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/native/*_bench.cpp)
foreach(src ${NATIVE_BENCH})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} kwil_model)
endforeach()
include(cmake/tools.cmake)
