# qbx_add_subfolders([EXCEPT <names...>]): adds every sub-folder of the current source
# folder that has a CMakeLists.txt, so a new data set needs no edit of data/.
function(qbx_add_subfolders)
  cmake_parse_arguments(A "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(child ${children})
    get_filename_component(name "${child}" NAME)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt" AND NOT name IN_LIST A_EXCEPT)
      add_subdirectory(${name})
    endif()
  endforeach()
endfunction()
