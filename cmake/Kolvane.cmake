# The folders that hold the project's libraries, lowest layer first. A folder
# joins a build once it has a CMakeLists.txt; the fuzzing build uses this list
# too.
set(KOLVANE_LIBRARY_LAYERS
  platform/classes
  platform/graphics
  platform/system
  platform/ui
  platform/ui/headless
  platform/ui/fltk
  sprites
  saver
)

# kv_layer_libraries(): for each layer folder already added, the variable
# KV_LIBS_<folder> in the caller's scope lists the libraries it builds.
macro(kv_layer_libraries)
  foreach(kv_dir IN LISTS KOLVANE_LIBRARY_LAYERS)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${kv_dir}/CMakeLists.txt)
      get_property(kv_targets DIRECTORY ${PROJECT_SOURCE_DIR}/${kv_dir} PROPERTY BUILDSYSTEM_TARGETS)
      set(KV_LIBS_${kv_dir} ${kv_targets})
    endif()
  endforeach()
endmacro()

# kv_link_included_layers(TARGET SOURCE): links TARGET against the libraries
# of every layer folder that SOURCE includes a header of (after
# kv_layer_libraries), so a fuzz target needs no list of its own.
function(kv_link_included_layers target src)
  file(STRINGS ${src} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    if(line MATCHES "^#include \"(.+)/[^/]+\"")
      if(DEFINED KV_LIBS_${CMAKE_MATCH_1})
        target_link_libraries(${target} PRIVATE ${KV_LIBS_${CMAKE_MATCH_1}})
      endif()
    endif()
  endforeach()
endfunction()

# kv_add_library(NAME DEPS ...): a static library of every .cpp in the current folder.
function(kv_add_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# kv_add_test(NAME [SERIAL] DEPS ... [ENV VAR=VALUE ...]): one GoogleTest
# binary of every .cpp in the current folder, each test case registered with
# CTest with the sanitizer settings and any further environment given. SERIAL
# runs its cases alone, for tests that time a real program on a display.
function(kv_add_test name)
  cmake_parse_arguments(A "SERIAL" "" "DEPS;ENV" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  # The discovery splits a list-valued property into separate words and so
  # keeps only the first variable; set the environment on the discovered
  # tests afterwards instead, from a script CTest runs after the discovery's.
  set(environment "ASAN_OPTIONS=detect_leaks=1" "UBSAN_OPTIONS=print_stacktrace=1" ${A_ENV})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${script}"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${environment}\" RUN_SERIAL ${A_SERIAL})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
