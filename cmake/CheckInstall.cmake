# Installs the build tree into a fresh prefix and checks what it holds:
#   cmake -DBUILD_DIR=<build tree> -DPREFIX=<folder> -DLIBDIR=<lib folder name>
#         -DGUI=<ON|OFF> -P CheckInstall.cmake
# The program, the emulator, pipelink with its header, the udev rule, and
# with the user interface the desktop entry and the icon it names; the
# installed program finds the installed pipelink.
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(expected
  bin/kvzs2-emulator
  ${LIBDIR}/libpipelink.so
  ${LIBDIR}/libpipelink.so.1
  include/pipelink.h
  lib/udev/rules.d/60-kvzs2.rules)
if(GUI)
  list(APPEND expected
    bin/WinKVZ2
    share/applications/winkvz2.desktop
    share/icons/hicolor/scalable/apps/winkvz2.svg)
endif()
set(missing "")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

if(GUI)
  # The desktop entry starts the installed program and shows the installed icon.
  file(STRINGS "${PREFIX}/share/applications/winkvz2.desktop" entry)
  foreach(line IN ITEMS "[Desktop Entry]" "Type=Application" "Exec=WinKVZ2" "Icon=winkvz2")
    if(NOT line IN_LIST entry)
      message(FATAL_ERROR "the desktop entry lacks the line ${line}")
    endif()
  endforeach()
  # The installed program loads the pipelink of the installed tree.
  execute_process(COMMAND ldd "${PREFIX}/bin/WinKVZ2" OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
  string(REGEX MATCH "libpipelink\\.so\\.1 => [^ ]+" found "${libraries}")
  file(REAL_PATH "${PREFIX}/${LIBDIR}/libpipelink.so.1" installed)
  string(REPLACE "libpipelink.so.1 => " "" found "${found}")
  if(found)
    file(REAL_PATH "${found}" found)
  endif()
  if(NOT "${found}" STREQUAL "${installed}")
    message(FATAL_ERROR "the installed program does not load the installed pipelink:\n${libraries}")
  endif()
endif()
message(STATUS "installed into ${PREFIX}: ${expected}")
