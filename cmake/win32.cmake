# Windows target: everything that ships, plus the Win32 tests, run under Wine.
set(BIN ${PROJECT_SOURCE_DIR}/build/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${BIN})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${BIN})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Optimisation and debug information come from the build type alone.
add_compile_options(-Wall -Wextra)
add_compile_definitions(WIN32_LEAN_AND_MEAN STRICT _WIN32_WINNT=0x0501)
# Static C and C++ runtimes: the DLLs need only system DLLs (and CORDEX.DLL).
set(STATIC_RT -static -static-libgcc -static-libstdc++)
# The .def files list stdcall names with their @n; --kill-at exports them
# undecorated while the import library still resolves the decorated names.
set(STDCALL_EXPORTS -Wl,--kill-at -Wl,--enable-stdcall-fixup)

set(KWIL_WIN_LIBS user32 gdi32 kernel32 comdlg32 comctl32 shell32 advapi32)
find_program(DLLTOOL i686-w64-mingw32-dlltool REQUIRED)

# Import library from a .def of decorated names: clients compiled against the
# header call Name@n, the DLL exports Name. (ld's own implib would keep only
# the undecorated names.) Creates <target>_imp to link against.
function(stdcall_import_lib target def libfile)
    add_custom_command(OUTPUT ${libfile}
        COMMAND ${DLLTOOL} -d ${def} -l ${libfile} -k
        DEPENDS ${def} COMMENT "Import library ${libfile}")
    add_custom_target(${target}_implib DEPENDS ${libfile})
    add_library(${target}_imp INTERFACE)
    add_dependencies(${target}_imp ${target}_implib ${target})
    target_link_libraries(${target}_imp INTERFACE ${libfile})
endfunction()

# A version resource for a library: adds it to the target's sources.
function(version_resource target name description)
    set(VERSION_NAME ${name})
    set(VERSION_FILE ${name}.DLL)
    set(VERSION_DESCRIPTION ${description})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${CMAKE_BINARY_DIR}/version/${name}_version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/version/${name}_version.rc)
endfunction()

# The portable model, compiled for the target.
add_library(kwil_model STATIC ${KWIL_MODEL_SOURCES})
target_include_directories(kwil_model PUBLIC ${PROJECT_SOURCE_DIR}/src)

# CORDEX.DLL, the service library.
file(GLOB CORDEX_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cordex/*.cpp ${PROJECT_SOURCE_DIR}/cordex/*.rc)
add_library(cordex SHARED ${CORDEX_SOURCES} ${PROJECT_SOURCE_DIR}/cordex/cordex.def)
set_target_properties(cordex PROPERTIES OUTPUT_NAME CORDEX PREFIX "" SUFFIX ".DLL" ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ldimplib)
target_include_directories(cordex PUBLIC ${PROJECT_SOURCE_DIR}/cordex ${PROJECT_SOURCE_DIR}/include)
# The catalog ids and help topics it shares with the library (src/resources).
target_include_directories(cordex PRIVATE ${PROJECT_SOURCE_DIR}/src)
# No C++ runtime in CORDEX: written without exceptions, RTTI, guarded
# statics or the standard library, so nothing of libstdc++ is linked in
# (test win.cordex_runtime checks the DLL's symbols).
target_compile_options(cordex PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
target_link_options(cordex PRIVATE ${STATIC_RT} ${STDCALL_EXPORTS})
target_link_libraries(cordex PRIVATE ${KWIL_WIN_LIBS})
stdcall_import_lib(cordex ${PROJECT_SOURCE_DIR}/cordex/cordex.def ${BIN}/libCORDEX.a)
# KWIL.DLL delay-loads CORDEX.DLL (bound at the first call of one of its
# services, see src/core/win/cordex_link.cpp): a delay-import library.
set(CORDEX_DELAY_LIB ${CMAKE_BINARY_DIR}/lib/libCORDEX_delay.a)
add_custom_command(OUTPUT ${CORDEX_DELAY_LIB}
    COMMAND ${DLLTOOL} -d ${PROJECT_SOURCE_DIR}/cordex/cordex.def -y ${CORDEX_DELAY_LIB} -k
    DEPENDS ${PROJECT_SOURCE_DIR}/cordex/cordex.def COMMENT "Delay-import library of CORDEX.DLL")
add_custom_target(cordex_delay_implib DEPENDS ${CORDEX_DELAY_LIB})
# The common dialogs (colour, font and file choosers) are delay-loaded too:
# COMDLG32.DLL brings a large part of the shell with it, and only a few
# dialogs open a chooser, on the user's click.
set(COMDLG32_DELAY_LIB ${CMAKE_BINARY_DIR}/lib/libcomdlg32_delay.a)
add_custom_command(OUTPUT ${COMDLG32_DELAY_LIB}
    COMMAND ${DLLTOOL} -d ${PROJECT_SOURCE_DIR}/cmake/delay/comdlg32.def -y ${COMDLG32_DELAY_LIB} -k
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay/comdlg32.def COMMENT "Delay-import library of COMDLG32.DLL")
add_custom_target(comdlg32_delay_implib DEPENDS ${COMDLG32_DELAY_LIB})
# The library calls these through __imp_ slots (the headers declare them
# dllimport); ld drops a delay-import member's binding stub that no symbol
# names, leaving its slot 0, so each stub is named here to keep it.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/delay/comdlg32.def COMDLG32_DELAY_NAMES REGEX "^[ \t]+[A-Za-z]")
set(COMDLG32_KEEP_STUBS "")
foreach(line ${COMDLG32_DELAY_NAMES})
    string(STRIP "${line}" name)
    list(APPEND COMDLG32_KEEP_STUBS "-Wl,--undefined=_${name}")
endforeach()
version_resource(cordex CORDEX "Visual ORVA service library: help, message boxes, unique file names, file-error reports")

# KWIL.DLL: the export table is the subsystems' .def lines put together.
# It is written at configure time, so no build rule produces it and parallel
# targets that read it can never race over it; editing a part re-runs cmake.
file(GLOB KWIL_DEF_PARTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/exports*.def)
list(SORT KWIL_DEF_PARTS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KWIL_DEF_PARTS})
set(KWIL_DEF ${BIN}/KWIL.def)
set(def_text "LIBRARY KWIL.DLL\nEXPORTS\n")
foreach(part ${KWIL_DEF_PARTS})
    file(READ ${part} body)
    string(APPEND def_text "${body}")
endforeach()
# Rewritten only when it changes, so an unchanged table relinks nothing.
set(old_def_text "")
if(EXISTS ${KWIL_DEF})
    file(READ ${KWIL_DEF} old_def_text)
endif()
if(NOT old_def_text STREQUAL def_text)
    file(WRITE ${KWIL_DEF} "${def_text}")
endif()

# One resource script that includes every script under src/resources.
file(GLOB_RECURSE KWIL_RC_PARTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/resources/*.rc)
list(SORT KWIL_RC_PARTS)
set(KWIL_RC ${CMAKE_BINARY_DIR}/kwil_all.rc)
set(rc_text "// Generated: every resource script of the library.\n")
foreach(part ${KWIL_RC_PARTS})
    string(APPEND rc_text "#include \"${part}\"\n")
endforeach()
file(GENERATE OUTPUT ${KWIL_RC} CONTENT "${rc_text}")
file(GLOB_RECURSE KWIL_RES_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/resources/*)

# The binding's objects, compiled once: linked whole into KWIL.DLL, and as an
# archive (only the pieces a program needs) into tests of its internals.
file(GLOB KWIL_WIN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/win/*.cpp)
add_library(kwil_internals OBJECT ${KWIL_WIN_SOURCES})
target_include_directories(kwil_internals PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/cordex)
target_link_libraries(kwil_internals PUBLIC kwil_model)
add_library(kwil_internals_archive STATIC $<TARGET_OBJECTS:kwil_internals>)
set_target_properties(kwil_internals_archive PROPERTIES LINKER_LANGUAGE CXX)

add_library(kwil SHARED $<TARGET_OBJECTS:kwil_internals> ${KWIL_RC} ${KWIL_DEF})
set_source_files_properties(${KWIL_RC} PROPERTIES OBJECT_DEPENDS "${KWIL_RES_FILES}")
set_target_properties(kwil PROPERTIES OUTPUT_NAME KWIL PREFIX "" SUFFIX ".DLL" ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ldimplib)
target_include_directories(kwil PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/cordex)
target_link_options(kwil PRIVATE ${STATIC_RT} ${STDCALL_EXPORTS} ${COMDLG32_KEEP_STUBS})
set(KWIL_LOAD_LIBS ${KWIL_WIN_LIBS})
list(REMOVE_ITEM KWIL_LOAD_LIBS comdlg32)
target_link_libraries(kwil PRIVATE kwil_model ${CORDEX_DELAY_LIB} ${COMDLG32_DELAY_LIB} ${KWIL_LOAD_LIBS})
add_dependencies(kwil cordex_delay_implib comdlg32_delay_implib cordex)
stdcall_import_lib(kwil ${KWIL_DEF} ${BIN}/libKWIL.a)
version_resource(kwil KWIL "Visual ORVA user-interface and data-support library")
# The resource scripts are Windows-1252 text.
target_compile_options(kwil PRIVATE $<$<COMPILE_LANGUAGE:RC>:-c 1252>)

# The public header beside the library.
add_custom_command(TARGET kwil POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/include/kwil.h ${BIN}/kwil.h)

# Host stand-ins: the window classes a client registers for French templates.
file(GLOB HOSTENV_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/hostenv/*.cpp)
add_library(hostenv SHARED ${HOSTENV_SOURCES} ${PROJECT_SOURCE_DIR}/hostenv/hostenv.def)
set_target_properties(hostenv PROPERTIES OUTPUT_NAME HOSTENV PREFIX "" SUFFIX ".DLL" ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ldimplib)
target_include_directories(hostenv PUBLIC ${PROJECT_SOURCE_DIR}/hostenv)
# The house shape of window procedures (core/win/window_state.h), header only.
target_include_directories(hostenv PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_options(hostenv PRIVATE ${STATIC_RT} ${STDCALL_EXPORTS})
target_link_libraries(hostenv PRIVATE ${KWIL_WIN_LIBS})
stdcall_import_lib(hostenv ${PROJECT_SOURCE_DIR}/hostenv/hostenv.def ${BIN}/libHOSTENV.a)
version_resource(hostenv HOSTENV "Visual ORVA host stand-ins: BWCC classes and the masked edit")

# Drives modal dialogs from inside their modal loop: the demo's scripted tour
# and the Win32 tests both use it.
add_library(kwil_modal_driver STATIC ${PROJECT_SOURCE_DIR}/uidriver/modal_driver.cpp)
target_include_directories(kwil_modal_driver PUBLIC ${PROJECT_SOURCE_DIR}/uidriver)
target_link_libraries(kwil_modal_driver PUBLIC user32)

include(cmake/tools.cmake)

# The demo client.
file(GLOB DEMO_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/*.cpp ${PROJECT_SOURCE_DIR}/demo/*.rc)
if(DEMO_SOURCES)
    add_executable(kwil_demo WIN32 ${DEMO_SOURCES})
    set_target_properties(kwil_demo PROPERTIES OUTPUT_NAME kwildemo)
    # tests/common: plain client-side code shared with the tests (the map's call sequence).
    target_include_directories(kwil_demo PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/hostenv
        ${PROJECT_SOURCE_DIR}/demo ${PROJECT_SOURCE_DIR}/tests/common)
    target_link_options(kwil_demo PRIVATE ${STATIC_RT})
    target_link_libraries(kwil_demo PRIVATE kwil_modal_driver kwil_imp hostenv_imp kwilfile_core ${KWIL_WIN_LIBS})
endif()

# The demo's terminal emulator stand-in (a DDE server), started by the demo.
file(GLOB EMULATOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/emulator/*.cpp)
if(EMULATOR_SOURCES)
    add_executable(kwil_emulator WIN32 ${EMULATOR_SOURCES})
    set_target_properties(kwil_emulator PROPERTIES OUTPUT_NAME kwilemu)
    target_link_options(kwil_emulator PRIVATE ${STATIC_RT})
    target_link_libraries(kwil_emulator PRIVATE ${KWIL_WIN_LIBS})
    if(TARGET kwil_demo)
        add_dependencies(kwil_demo kwil_emulator)
    endif()
endif()

# Win32 tests: GoogleTest built with this toolchain; each test program sits
# beside KWIL.DLL and loads it as the client does.
set(KWIL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's source tree, built with the Windows toolchain for the Win32 tests")
if(KWIL_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    add_subdirectory(${KWIL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

    file(GLOB WIN_SUPPORT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/support/*.cpp ${PROJECT_SOURCE_DIR}/tests/win/support/*.c)
    # Objects, not an archive: every program gets the desktop of its own.
    add_library(kwil_test_support OBJECT ${WIN_SUPPORT})
    target_include_directories(kwil_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests/win/support
        ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/hostenv ${PROJECT_SOURCE_DIR}/cordex ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kwil_test_support PUBLIC gtest kwil_modal_driver kwil_model kwil_imp hostenv_imp cordex_imp ${KWIL_WIN_LIBS} version)

    # Tests that call the binding's internals, not only its exports.
    set(KWIL_INTERNAL_TESTS core_internal_test tfile_test)
    file(GLOB WIN_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*_test.cpp)
    foreach(src ${WIN_TESTS})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_options(${name} PRIVATE ${STATIC_RT})
        target_link_libraries(${name} PRIVATE kwil_test_support gtest_main)
        # A test of the binding's internals links the pieces it calls; the
        # exports still come from KWIL.DLL: its import library (the file, so
        # that it stays in this place of the link line) comes first.
        if(name IN_LIST KWIL_INTERNAL_TESTS)
            target_link_libraries(${name} PRIVATE ${BIN}/libKWIL.a kwil_internals_archive)
            add_dependencies(${name} kwil_imp)
        endif()
        if(name STREQUAL kwilfile_test)
            target_link_libraries(${name} PRIVATE kwilfile_core)
            target_compile_definitions(${name} PRIVATE KWIL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
            add_dependencies(${name} kwilfile)
        endif()
        add_test(NAME win.${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/testrun/${name})
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/testrun/${name})
        set_tests_properties(win.${name} PROPERTIES TIMEOUT 300)
    endforeach()

    # CORDEX.DLL links nothing of the C++ runtime.
    add_test(NAME win.cordex_runtime COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-cordex-runtime.sh $<TARGET_FILE:cordex>)
    # The public headers in every C and C++ standard a client may use.
    add_test(NAME win.header_standards COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-header.sh)
    # Clients built from the package alone (make dist writes it first).
    add_test(NAME win.dist_clients COMMAND sh ${PROJECT_SOURCE_DIR}/tests/dist/run-clients.sh
        ${PROJECT_SOURCE_DIR}/build/dist/kwil-${PROJECT_VERSION}.zip ${CMAKE_BINARY_DIR}/testrun/dist_clients)
    # The README's client example, built from the README's text, run with
    # a driver that presses OK in its dialog.
    add_test(NAME win.readme_example COMMAND sh ${PROJECT_SOURCE_DIR}/tests/readme/run-example.sh
        ${PROJECT_SOURCE_DIR}/build/dist/kwil-${PROJECT_VERSION}.zip ${CMAKE_BINARY_DIR}/testrun/readme_example)
    set_tests_properties(win.header_standards win.dist_clients win.readme_example PROPERTIES TIMEOUT 300)

    # Test-only extras (for example a recording CORDEX.DLL in a folder of its own).
    file(GLOB WIN_TEST_EXTRAS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*/CMakeLists.txt)
    foreach(extra ${WIN_TEST_EXTRAS})
        get_filename_component(dir ${extra} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endif()

# Benchmarks that call the exports (make bench).
file(GLOB WIN_BENCH CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/win/*_bench.cpp)
foreach(src ${WIN_BENCH})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
    target_link_options(${name} PRIVATE ${STATIC_RT})
    target_link_libraries(${name} PRIVATE kwil_imp kwil_model ${KWIL_WIN_LIBS})
endforeach()
# The model's benchmarks again as 32-bit programs, built as the library is:
# the code that ships, where the native ones measure the same source as
# 64-bit code.
file(GLOB MODEL_BENCH CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/native/*_bench.cpp)
foreach(src ${MODEL_BENCH})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/native)
    target_link_options(${name} PRIVATE ${STATIC_RT})
    target_link_libraries(${name} PRIVATE kwil_model)
endforeach()
# Benchmarks' own pieces (for example a reference library), one folder each.
file(GLOB WIN_BENCH_EXTRAS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/win/*/CMakeLists.txt)
foreach(extra ${WIN_BENCH_EXTRAS})
    get_filename_component(dir ${extra} DIRECTORY)
    add_subdirectory(${dir})
endforeach()
