# cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
# Fails when a file of a layer's folder includes a header of a layer above it
# (or beside it) with #include "layer/..."; the build runs it every time.
# Included by cmake/Layers.cmake it only defines the layers' order, which
# also gives each layer's library its include path.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.22)
endif()
# The layers from the bottom up. A layer includes headers of its own folder
# and of the layers below it only; the emulator is a programmer of its own
# and uses the platform, the device records and pipelink's wire definitions.
set(WINKVZ_LAYERS platform device settings usb link operations script ui app)
set(WINKVZ_EMULATOR_LAYERS platform device usb emulator)

# winkvz_allowed_layers(<folder> <out-var>): the folders whose headers the
# code of <folder> may include.
function(winkvz_allowed_layers folder out)
  if(folder STREQUAL "emulator")
    set(${out} ${WINKVZ_EMULATOR_LAYERS} PARENT_SCOPE)
    return()
  endif()
  list(FIND WINKVZ_LAYERS ${folder} index)
  if(index LESS 0)
    message(FATAL_ERROR "${folder} is not a layer")
  endif()
  math(EXPR count "${index} + 1")
  list(SUBLIST WINKVZ_LAYERS 0 ${count} allowed)
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

set(folders ${WINKVZ_LAYERS} emulator)
set(faults "")
foreach(folder IN LISTS folders)
  winkvz_allowed_layers(${folder} allowed)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"/]+)/.*" "\\1" layer "${line}")
      if(layer IN_LIST folders AND NOT layer IN_LIST allowed)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(APPEND faults "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes of a layer above or beside the including one:\n${faults}")
endif()
