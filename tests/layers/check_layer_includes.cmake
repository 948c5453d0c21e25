# cmake -DSOURCE_DIR=<top> [-DEXCLUDE=<folders>] [-DREPORT=<file>] -P check_layer_includes.cmake
# Reads every include of the sources under src/, engine/, platform/, tools/, bench/ and
# tests/ of SOURCE_DIR (but those under the EXCLUDE folders, given relative to it) and
# fails, naming each file and include line, when one
# - climbs out of the folder it starts from with "..": a quoted relative include out of
#   the file's own library folder, an angle-bracket one out of the include root its
#   leading folder names (<common/../domain/x.h> leaves src/common), any other out of its
#   include folder. A ".." that stays inside is allowed;
# - is an absolute path;
# - reaches, from a file of the program, a layer the file does not build on: common on
#   nothing, domain on common, the control library (window/base) on common, window on all
#   three, start-up (the files directly in src/) on everything.
# Without "..", only the program's folders hold other layers' files beside a file's own, so
# the layers are read there; elsewhere the include roots hold them (a header of a library
# not linked is not found). REPORT, when given, receives the faults one a line.
cmake_minimum_required(VERSION 3.18)

set(trees src engine platform tools bench tests)
set(allowed_common common)
set(allowed_domain common domain)
set(allowed_controls common controls)
set(allowed_window common domain controls window)
set(allowed_app common domain controls window app)

# Each include root: the leading folder of an include name | the folder it reaches, the
# longer names first.
set(include_roots
    "engine/protocol|engine/protocol" "engine/host|engine/host"
    "engine/pipeline|engine/pipeline" "engine/renderer|engine/renderer"
    "engine/joiner|engine/joiner" "engine|engine/include" "platform|platform"
    "window/base|src/window/base" "window|src/window" "domain|src/domain"
    "common|src/common" "main_app.h|src/main_app.h")

# The folder of a library's own sources that holds `rel`: a library folder of the program,
# the engine or the platform, a folder of tests/, tools/ or bench/, or else its own folder.
function(library_folder rel out)
  foreach(entry ${include_roots})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 1 folder)
    if(rel MATCHES "^${folder}/")
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(rel MATCHES "^((tests|tools|bench)/[^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    get_filename_component(folder "${rel}" DIRECTORY)
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

# The program's layer of a path relative to SOURCE_DIR; empty for none.
function(layer_of rel out)
  if(rel MATCHES "^src/common/")
    set(layer common)
  elseif(rel MATCHES "^src/domain/")
    set(layer domain)
  elseif(rel MATCHES "^src/window/base/")
    set(layer controls)
  elseif(rel MATCHES "^src/window/")
    set(layer window)
  elseif(rel MATCHES "^src/[^/]+$")
    set(layer app)
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Walks `name` from `start` (a folder relative to SOURCE_DIR, or empty for a folder outside
# the tree) and `depth` folders below the folder it must stay in: `reached` is the path
# it names, `climbs` is true when a ".." leaves that folder.
function(walk start depth name)
  set(path "${start}")
  set(climbs FALSE)
  string(REPLACE "/" ";" parts "${name}")
  foreach(part ${parts})
    if(part STREQUAL "..")
      math(EXPR depth "${depth} - 1")
      if(depth LESS 0)
        set(climbs TRUE)
      endif()
      get_filename_component(path "${path}" DIRECTORY)
    elseif(NOT part STREQUAL "." AND NOT part STREQUAL "")
      math(EXPR depth "${depth} + 1")
      if(path STREQUAL "")
        set(path "${part}")
      else()
        set(path "${path}/${part}")
      endif()
    endif()
  endforeach()
  set(reached "${path}" PARENT_SCOPE)
  set(climbs ${climbs} PARENT_SCOPE)
endfunction()

# The fault of include `line` of file `rel` in `layer`, or empty.
function(include_fault rel layer line out)
  set(${out} "" PARENT_SCOPE)
  string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*$" "\\1;\\2" parts
         "${line}")
  list(GET parts 0 bracket)
  list(GET parts 1 name)
  if(name MATCHES "^/")
    set(${out} "an absolute path" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(folder "${rel}" DIRECTORY)
  set(reached "")
  if(name MATCHES "^\\.\\.?/" OR (bracket STREQUAL "\"" AND EXISTS "${SOURCE_DIR}/${folder}/${name}"))
    library_folder("${rel}" own)
    file(RELATIVE_PATH below "${SOURCE_DIR}/${own}" "${SOURCE_DIR}/${folder}")
    string(REGEX MATCHALL "[^/]+" below "${below}")
    list(LENGTH below depth)
    walk("${folder}" ${depth} "${name}")
    set(left "${own}")
  else()
    set(left "")
    foreach(entry ${include_roots})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 lead)
      if(name MATCHES "^${lead}(/|$)")
        list(GET entry 1 left)
        string(LENGTH "${lead}" length)
        string(SUBSTRING "${name}" ${length} -1 name)
        break()
      endif()
    endforeach()
    walk("${left}" 0 "${name}")
    if(NOT left)
      set(left "its include folder")
      set(reached "")
    endif()
  endif()
  if(climbs AND reached)
    set(${out} "climbs out of ${left} to ${reached}" PARENT_SCOPE)
    return()
  elseif(climbs)
    set(${out} "climbs out of ${left}" PARENT_SCOPE)
    return()
  endif()
  layer_of("${reached}" reached_layer)
  if(layer AND reached_layer AND NOT reached_layer IN_LIST allowed_${layer})
    set(${out} "${layer} includes ${reached_layer}" PARENT_SCOPE)
  endif()
endfunction()

set(excluded "")
foreach(folder ${EXCLUDE})
  list(APPEND excluded "^${folder}/")
endforeach()
list(JOIN excluded "|" excluded)

set(faults "")
foreach(tree ${trees})
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${tree}/*.h"
       "${SOURCE_DIR}/${tree}/*.cpp" "${SOURCE_DIR}/${tree}/*.inc" "${SOURCE_DIR}/${tree}/*.h.in")
  list(SORT files)
  foreach(rel ${files})
    if(excluded AND rel MATCHES "${excluded}")
      continue()
    endif()
    layer_of("${rel}" layer)
    file(STRINGS "${SOURCE_DIR}/${rel}" lines
         REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(line ${lines})
      include_fault("${rel}" "${layer}" "${line}" fault)
      if(fault)
        string(STRIP "${line}" line)
        list(APPEND faults "${rel}: ${line} (${fault})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(DEFINED REPORT)
  list(JOIN faults "\n" report)
  file(WRITE "${REPORT}" "${report}\n")
endif()
if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "an include leaves its library or reaches a layer it does not build on:\n  ${listed}")
endif()
