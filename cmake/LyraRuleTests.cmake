# The rules the build keeps, as tests beside the code's own: the scripts that
# CI runs, so a breach shows in scripts/test.sh before it lands.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(scripts ${PROJECT_SOURCE_DIR}/scripts)

# A clone under a folder named like one of ours ("plugin", ...) compiles the
# same files as this build. Configured with this build's own settings.
add_test(NAME rules.clone-path COMMAND ${Python3_EXECUTABLE} ${scripts}/check-clone-path.py ${CMAKE_BINARY_DIR}
  -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
  -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DLYRA_SANITIZE=${LYRA_SANITIZE} -DLYRA_WERROR=${LYRA_WERROR}
  -DLYRA_BUILD_TESTS=${LYRA_BUILD_TESTS} -DLYRA_BUILD_BENCH=${LYRA_BUILD_BENCH} -DLYRA_BUILD_FUZZ=${LYRA_BUILD_FUZZ})

add_test(NAME rules.layering COMMAND ${Python3_EXECUTABLE} ${scripts}/check-layering.py)
add_test(NAME rules.layering-check COMMAND ${Python3_EXECUTABLE} ${scripts}/test_check_layering.py)
add_test(NAME rules.test-habits COMMAND ${Python3_EXECUTABLE} ${scripts}/check-tests.py)
add_test(NAME rules.test-habits-check COMMAND ${Python3_EXECUTABLE} ${scripts}/test_check_tests.py)

# The format check reads the list of tracked files from git.
find_program(LYRA_CLANG_FORMAT clang-format)
if(LYRA_CLANG_FORMAT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_test(NAME rules.format COMMAND bash ${scripts}/check-format.sh)
endif()

# Every test is listed by a readable name: a parameterised case by its own
# suffix, with no bytes of its parameter in the name.
add_test(NAME rules.test-names COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR} -N)
set_tests_properties(rules.test-names PROPERTIES FAIL_REGULAR_EXPRESSION "GetParam\\(\\) =|byte object")
