# cmake -DSOURCE_DIR=<src> [-DREPORT=<file>] -P check_layer_includes.cmake
# Fails, naming each file and include line, when a file of a layer includes a header of a
# layer it does not build on: common on nothing, domain on common, the control library
# (window/base) on common, window on all three, start-up (the files directly in src/) on
# everything. Quoted, angle-bracket and relative includes are all read. A relative
# include ("../x.h", "./x.h", or a quoted name found beside the file) counts as the file it
# reaches; any other as the layer its leading folder names. REPORT, when given, receives
# the faults one a line.
cmake_minimum_required(VERSION 3.18)

set(allowed_common common)
set(allowed_domain common domain)
set(allowed_controls common controls)
set(allowed_window common domain controls window)
set(allowed_app common domain controls window app)

# The layer of a path relative to SOURCE_DIR; empty for none (system and other headers).
function(layer_of rel out)
  if(rel MATCHES "^common/")
    set(layer common)
  elseif(rel MATCHES "^domain/")
    set(layer domain)
  elseif(rel MATCHES "^window/base/")
    set(layer controls)
  elseif(rel MATCHES "^window/")
    set(layer window)
  elseif(NOT rel MATCHES "/" AND EXISTS "${SOURCE_DIR}/${rel}")
    set(layer app)
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The layer an include line of `file` reaches.
function(included_layer file line out)
  string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*$" "\\1;\\2" parts
         "${line}")
  list(GET parts 0 bracket)
  list(GET parts 1 name)
  get_filename_component(folder "${file}" DIRECTORY)
  if(name MATCHES "^\\.\\.?/" OR (bracket STREQUAL "\"" AND EXISTS "${folder}/${name}"))
    get_filename_component(reached "${name}" ABSOLUTE BASE_DIR "${folder}")
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${reached}")
  endif()
  layer_of("${name}" layer)
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(rel ${files})
  layer_of("${rel}" layer)
  if(NOT layer)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line ${lines})
    included_layer("${SOURCE_DIR}/${rel}" "${line}" reached)
    if(reached AND NOT reached IN_LIST allowed_${layer})
      string(STRIP "${line}" line)
      list(APPEND faults "${rel}: ${line} (${layer} includes ${reached})")
    endif()
  endforeach()
endforeach()

if(DEFINED REPORT)
  list(JOIN faults "\n" report)
  file(WRITE "${REPORT}" "${report}\n")
endif()
if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "a layer includes a header of a layer it does not build on:\n  ${listed}")
endif()
