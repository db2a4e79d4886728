# Tests run as Windows programs through tools/wine-run (private prefix, Xvfb display).
enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine-run)

# pellam_add_test(NAME name SOURCES src... LIBS lib... [TIMEOUT seconds] [LABEL label]
#                 [SCREEN WIDTHxHEIGHT])
# One GoogleTest executable in bin/, registered with CTest with LABEL (default
# PELLAM_TEST_LABEL). The shared test main fails a test that hangs instead of
# stalling the run. With SCREEN the test runs on an X screen of its own of that size
# (tests/support/at-screen), where no window of a test beside it can cover its own.
function(pellam_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;LABEL;SCREEN" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_LABEL)
    set(T_LABEL ${PELLAM_TEST_LABEL})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE pellam_test_main ${T_LIBS})
  if(T_SCREEN)
    add_test(NAME ${T_NAME} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/at-screen ${T_SCREEN}
             $<TARGET_FILE:${T_NAME}> --gtest_color=no)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_color=no)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABEL}"
    ENVIRONMENT "PELLAM_TEST_TIMEOUT=${T_TIMEOUT}")
endfunction()
