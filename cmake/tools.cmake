# kwilfile, the file inspector: built from the portable model only, natively
# and as a Win32 console program. Its pieces are a library that its tests use.
file(GLOB KWILFILE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/kwilfile/*.cpp)
list(FILTER KWILFILE_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(kwilfile_core STATIC ${KWILFILE_SOURCES})
target_include_directories(kwilfile_core PUBLIC ${PROJECT_SOURCE_DIR}/tools/kwilfile)
target_link_libraries(kwilfile_core PUBLIC kwil_model)
add_executable(kwilfile ${PROJECT_SOURCE_DIR}/tools/kwilfile/main.cpp)
target_link_libraries(kwilfile PRIVATE kwilfile_core)
if(WIN32)
    target_link_options(kwilfile PRIVATE ${STATIC_RT})
endif()
