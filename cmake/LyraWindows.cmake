# The Windows build: what compiles against the real Win32 headers today, with
# its tests, run under Wine by scripts/test-windows.sh. Our own platform is
# not built here; the system's takes its place.

add_compile_options(-Wall -Wextra)
if(LYRA_WERROR)
  add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
# One self-contained executable per test: no MinGW runtime DLLs to find
# beside it under Wine.
add_link_options(-static -static-libgcc -static-libstdc++)
find_package(Threads REQUIRED)

# ctest and GoogleTest's discovery run the programs through Wine, with a
# prefix of the build's own (never the user's ~/.wine) and Wine's messages
# silenced, so a test's output is the test's.
set(LYRA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
file(WRITE ${CMAKE_BINARY_DIR}/wine-run
  "#!/bin/sh\n"
  "export WINEPREFIX='${LYRA_WINEPREFIX}' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='\n"
  "unset DISPLAY\n"
  "exec wine \"$@\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

if(LYRA_BUILD_TESTS)
  enable_testing()
  # Debian ships GoogleTest as sources; build them with the cross compiler.
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own sources warn under our flags; they are not ours to fix.
  foreach(t gtest gtest_main gmock gmock_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
endif()

# The chord palette's model: vocabulary, voicings and tunings, the fretboard,
# the note palette's values and the setup dialog's rules.
set(model_dirs vocab voicing fretboard palette setup)
set(model_sources)
foreach(dir ${model_dirs})
  lyra_sources(found ${PROJECT_SOURCE_DIR}/chord/${dir})
  list(APPEND model_sources ${found})
endforeach()
add_library(strumline_model STATIC ${model_sources})
target_include_directories(strumline_model PUBLIC ${PROJECT_SOURCE_DIR})

# lyra_windows_tests(NAME DIR [LIBS ...]): DIR's *Test.cpp as one test
# executable, as lyra_test_dir makes them on Linux, for a test folder whose
# Linux build needs more than the Windows build has.
function(lyra_windows_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*Test.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${dir} has no *Test.cpp; the test executable ${name} would be empty.")
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()

# User chord files over the system's INI functions, and the number reading
# they share with the edit boxes.
lyra_sources(text_sources ${PROJECT_SOURCE_DIR}/framework/text)
lyra_sources(userchord_sources ${PROJECT_SOURCE_DIR}/chord/userchord)
add_library(strumline_userchord STATIC ${text_sources} ${userchord_sources})
target_include_directories(strumline_userchord PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(strumline_userchord PUBLIC strumline_model)

if(LYRA_BUILD_TESTS)
  foreach(dir ${model_dirs})
    lyra_windows_tests(chord_${dir}_tests tests/chord/${dir} LIBS strumline_model)
  endforeach()
  # The host records, compiled by a real 32-bit Windows compiler against the
  # system's headers: SeqRecords.h asserts their published sizes and offsets.
  lyra_windows_tests(core_host_tests tests/core/host)
  lyra_windows_tests(framework_text_tests tests/framework/text LIBS strumline_userchord)
  lyra_windows_tests(chord_userchord_tests tests/chord/userchord LIBS strumline_userchord)
  # The platform's behaviour checked against the real API: the same tables
  # the stand-in's own tests use.
  lyra_windows_tests(windows_oracle_tests tests/windows LIBS user32)
endif()
