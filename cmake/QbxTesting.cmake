# qbx_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [GUI] [RENDERS]
#              [TIMEOUT <s>])
#
# Builds one GoogleTest executable and registers it with CTest. Every test runs with a
# fresh temporary HOME (so per-user folders never touch the developer's own), with a
# CTest timeout (180 s unless given: a timeout finds a hang, and a test that takes a few seconds
# on a quiet machine can take a minute beside other work). GUI tests run under Xvfb on X11.
#
# A test whose tests skipped themselves is reported as skipped (tests/support/run_test.sh
# exits 77), its skipped tests and their reasons listed in Testing/Skipped/<name>.txt of
# the build folder.
#
# RENDERS: the test prints books with the real renderer, one process per core. Such tests
# hold one lock between them (ctest -j never runs two at once) and count as half the
# machine's cores, so that light tests share the rest.
find_package(GTest REQUIRED)
include(GoogleTest)

cmake_host_system_information(RESULT QBX_HOST_CORES QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR QBX_RENDER_PROCESSORS "(${QBX_HOST_CORES} + 1) / 2")

function(qbx_add_test)
  cmake_parse_arguments(T "GUI;RENDERS" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 180)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT "qbx_test_main_base" IN_LIST T_LIBS AND NOT "qbx_test_main_gui" IN_LIST T_LIBS)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set(runner "${CMAKE_SOURCE_DIR}/tests/support/run_test.sh")
  if(T_GUI)
    add_test(NAME ${T_NAME} COMMAND ${runner} --gui $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${runner} $<TARGET_FILE:${T_NAME}>)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} SKIP_RETURN_CODE 77
    ENVIRONMENT "QBX_SKIP_REPORTS=${CMAKE_BINARY_DIR}/Testing/Skipped")
  if(T_RENDERS)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK qbx_renderers
      PROCESSORS ${QBX_RENDER_PROCESSORS})
  endif()
endfunction()
