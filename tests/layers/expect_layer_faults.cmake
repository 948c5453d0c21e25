# cmake -DCHECK=<check_layer_includes.cmake> -DSOURCE_DIR=<tree> -DEXPECTED=<file>
#       -DREPORT=<file> -P expect_layer_faults.cmake
# The layer scan run over a tree of faulty includes must fail and name exactly the faults
# listed in EXPECTED: every form of include is read, and no allowed one is taken for a
# fault.
cmake_minimum_required(VERSION 3.18)
file(REMOVE "${REPORT}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DREPORT=${REPORT}"
                        -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the scan passed a tree of faulty includes")
endif()
if(NOT EXISTS "${REPORT}")
  message(FATAL_ERROR "the scan failed without a report:\n${errors}")
endif()
file(READ "${REPORT}" found)
file(READ "${EXPECTED}" expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "the scan found\n${found}\ninstead of\n${expected}")
endif()
message(STATUS "the scan found every upward include of the tree:\n${found}")
