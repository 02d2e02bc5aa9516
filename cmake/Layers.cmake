# Shared build rules: warnings, sanitizers, the layers' include rule, one
# static library per layer and one GoogleTest executable per layer's test
# folder.

set(WINKVZ_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports std::string assignments of literals as overlapping copies
  # at -O2 (a known false positive of its -Wrestrict).
  list(APPEND WINKVZ_WARNINGS -Wno-restrict)
endif()
if(WINKVZ_WERROR)
  list(APPEND WINKVZ_WARNINGS -Werror)
endif()

if(WINKVZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WINKVZ_FUZZ)
  # Every library gets coverage instrumentation; the fuzz targets add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# A layer includes only headers of its own folder and of the layers below it
# (the order in cmake/CheckLayers.cmake): every build checks the includes of every layer's
# files and fails on one that reaches up or sideways.
add_custom_target(layer_includes ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
  COMMENT "Checking the includes of the layers"
  VERBATIM)

include(${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

# winkvz_layer_includes(<target> <PUBLIC|INTERFACE>)
# Gives <target>, the library of the current layer folder, an include root
# of its own in the build tree: links to the folders of its layer and of the
# layers below it, so that a header of a layer above does not even compile.
# Tests, fuzz targets, benchmarks and the application include from the whole
# source root.
function(winkvz_layer_includes target scope)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  winkvz_allowed_layers(${folder} allowed)
  set(root ${CMAKE_BINARY_DIR}/layer-includes/${folder})
  file(MAKE_DIRECTORY ${root})
  foreach(layer IN LISTS WINKVZ_LAYERS WINKVZ_EMULATOR_LAYERS)
    if(layer IN_LIST allowed)
      if(NOT IS_SYMLINK ${root}/${layer})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
      endif()
    elseif(IS_SYMLINK ${root}/${layer})
      file(REMOVE ${root}/${layer})
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Folder holding the shared fixture device files (tests, demo, benchmarks).
set(WINKVZ_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/fixtures)

# winkvz_layer(<name> [DEPS <targets>...])
# Builds every .cpp of the current folder (and its sub-folders listed in
# SUBDIRS) into the static library <name>.
function(winkvz_layer name)
  cmake_parse_arguments(L "" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS L_SUBDIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    winkvz_layer_includes(${name} PUBLIC)
    target_compile_options(${name} PRIVATE ${WINKVZ_WARNINGS})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    winkvz_layer_includes(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# winkvz_tests(<name> <folder> [FILES <files>...] [EXCLUDE <files>...]
#              [DEPS <targets>...] [LABELS <labels>...])
# Builds every .cpp of tests/<folder> (only the FILES given, without the
# EXCLUDE ones) into the test executable test_<name> and registers its cases
# with CTest.
function(winkvz_tests name folder)
  cmake_parse_arguments(T "" "" "FILES;EXCLUDE;DEPS;LABELS" ${ARGN})
  if(T_FILES)
    list(TRANSFORM T_FILES PREPEND ${CMAKE_SOURCE_DIR}/tests/${folder}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  endif()
  foreach(file IN LISTS T_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/tests/${folder}/${file})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_compile_options(test_${name} PRIVATE ${WINKVZ_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    WINKVZ_FIXTURES_DIR="${WINKVZ_FIXTURES_DIR}"
    WINKVZ_BINARY_DIR="${CMAKE_BINARY_DIR}"
    WINKVZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
