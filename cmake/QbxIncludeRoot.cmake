# qbx_include_root(<source> AS <path> TARGETS <targets...>)
#
# Makes <source> (a folder, or one header) reachable as <path> from the targets and
# everything that links them, and from nowhere else: the first target's include root,
# include/<first target>/ of the build tree, holds a link <path> -> <source> and is the
# public include folder of the targets. A library's headers are then found only by the
# code that links it, so a lower layer that includes a higher one's header does not
# compile, whatever the form of its include. Calls naming the same first target add links
# to one root. An interface library's root is its interface include folder.
function(qbx_include_root source)
  cmake_parse_arguments(R "" "AS" "TARGETS" ${ARGN})
  list(GET R_TARGETS 0 first)
  set(root "${CMAKE_BINARY_DIR}/include/${first}")
  get_filename_component(parent "${root}/${R_AS}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${source}" "${root}/${R_AS}" SYMBOLIC)
  foreach(target ${R_TARGETS})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${target} INTERFACE "${root}")
    else()
      target_include_directories(${target} PUBLIC "${root}")
    endif()
  endforeach()
endfunction()
