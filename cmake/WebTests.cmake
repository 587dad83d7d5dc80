# The engine's and the save's unit tests built for WebAssembly and run under node (make
# test-web), so the code only the browser build takes (number conversion and coroutine
# fallbacks, the save's no-replace move) is tested. Built on demand: `--target web_unit_tests`.
# GoogleTest comes from Debian's source (the googletest package).
set(FERROLUNE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
if(NOT EXISTS ${FERROLUNE_GTEST_SOURCE}/CMakeLists.txt)
  message(STATUS "No GoogleTest source in ${FERROLUNE_GTEST_SOURCE}: the unit tests for node are left out")
  return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${FERROLUNE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(FERROLUNE_WEB_TEST_DIR ${CMAKE_BINARY_DIR}/unit-tests)
add_custom_target(web_unit_tests)

# One node program per module, reading the real file system (fixtures, a scratch folder).
function(ferrolune_web_tests label folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  set(target web_test_${label})
  add_executable(${target} EXCLUDE_FROM_ALL ${sources})
  target_compile_options(${target} PRIVATE ${FERROLUNE_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARGN} gtest gmock gtest_main)
  target_compile_definitions(${target} PRIVATE FERROLUNE_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                      -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FERROLUNE_WEB_TEST_DIR}
                        OUTPUT_NAME test_${label} SUFFIX ".js")
  add_dependencies(web_unit_tests ${target})
endfunction()

ferrolune_web_tests(core engine/core engine_core)
ferrolune_web_tests(input engine/input engine_input)
ferrolune_web_tests(physics engine/physics engine_physics)
ferrolune_web_tests(ui engine/ui engine_ui)
ferrolune_web_tests(progress game/progress game)
