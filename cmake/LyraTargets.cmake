# Helpers that give every folder the same shape of target.

# lyra_sources(OUT DIR [EXCLUDE SUBDIR ...]): the .cpp files of DIR and its
# sub-folders, so a folder's CMakeLists.txt does not list files by hand.
# EXCLUDE names sub-folders of DIR (paths relative to DIR, such as "plugin"
# or "view/detail") whose files are left out. The names are compared with
# paths relative to DIR, never with absolute ones, so the folder the project
# is cloned into cannot drop files. A folder that contributes no file stops
# the configuration: an empty library would link, and fail only later.
function(lyra_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  set(kept)
  foreach(file ${found})
    set(excluded FALSE)
    foreach(sub ${ARG_EXCLUDE})
      string(FIND "${file}" "${sub}/" at)
      if(at EQUAL 0)
        set(excluded TRUE)
      endif()
    endforeach()
    if(NOT excluded)
      list(APPEND kept ${dir}/${file})
    endif()
  endforeach()
  if(NOT kept)
    if(ARG_EXCLUDE)
      list(JOIN ARG_EXCLUDE ", " names)
      set(but " outside ${names}")
    endif()
    message(FATAL_ERROR "${dir} has no .cpp file${but}; the target built from it would be empty.")
  endif()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# lyra_platform_component(NAME [LIBS ...]): one object library of the
# platform stand-in. Object libraries are linked only into libplatform.so,
# so the process has one window system, one registry and one heap.
function(lyra_platform_component name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  lyra_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY LYRA_PLATFORM_COMPONENTS ${name})
endfunction()

# lyra_plugin_code(NAME [LIBS ...] [EXCLUDE SUBDIR ...]): a static library of
# plug-in code (core, framework, chord, bend) from the current folder but the
# sub-folders EXCLUDE names. It is linked into each plug-in library, whose
# version script makes every symbol but the four entry points local, so the
# two plug-ins that link the same code never collide in one process.
function(lyra_plugin_code name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  lyra_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} EXCLUDE ${ARG_EXCLUDE})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC platform ${ARG_LIBS})
endfunction()

# lyra_plugin_library(NAME SOURCES ... LIBS ...): a plug-in shared library that
# exports only the four COM server entry points.
function(lyra_plugin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "lib")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} platform)
  target_link_options(${name} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/plugin-exports.map
    -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
  # clang leaves its sanitizer runtimes to the executable, so a fuzz build's
  # libraries have undefined runtime symbols by design.
  if(NOT LYRA_BUILD_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/plugin-exports.map)
endfunction()

# lyra_test_dir(NAME [LIBS ...] [SOURCES ...]): one test executable from every
# *Test.cpp of the current folder (and SOURCES), registered with CTest test by
# test. A test folder without a *Test.cpp stops the configuration, as a
# source folder without sources does.
function(lyra_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} has no *Test.cpp; the test executable ${name} would be empty.")
  endif()
  list(APPEND srcs ${ARG_SOURCES})
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    LYRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LYRA_BINARY_DIR="${PROJECT_BINARY_DIR}"
    LYRA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  include(GoogleTest)
  # A case is named by its own suffix ("/English"), never with the bytes of
  # its parameter appended.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "LYRA_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
