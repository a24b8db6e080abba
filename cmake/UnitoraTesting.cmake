# unitora_gtest(name SOURCES... LIBS... [SLOW pattern...]): a GoogleTest
# executable, each test registered with CTest under the label "core"; tests
# matching a SLOW pattern (GoogleTest filter syntax, "Suite.Test") are
# labelled "slow" instead, so `ctest -LE slow` runs the quick rest alone.
function(unitora_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SLOW" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Helpers shared by tests are included as "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  unitora_warnings(${name})
  # GCC 12 at -O3 warns falsely about std::string insert and "text" + string
  # (GCC bug 105329, fixed in GCC 13); the tests build texts that way.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  if(ARG_SLOW)
    list(JOIN ARG_SLOW ":" slow)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${slow}"
      PROPERTIES LABELS core)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${slow}"
      PROPERTIES LABELS slow)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS core)
  endif()
endfunction()

# unitora_qt_test(name SOURCES... LIBS... [PRIVATE_BUS]): a Qt Test
# executable run headless. The platform is set here, in the test's
# environment, so that anyone can run the same binary by hand and watch it in
# a real window. PRIVATE_BUS runs it under a session bus of its own
# (dbus-run-session), which ends with the test.
find_program(UNITORA_DBUS_RUN_SESSION dbus-run-session)
function(unitora_qt_test name)
  cmake_parse_arguments(ARG "PRIVATE_BUS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  unitora_warnings(${name})
  if(ARG_PRIVATE_BUS AND UNITORA_DBUS_RUN_SESSION)
    add_test(NAME ${name} COMMAND ${UNITORA_DBUS_RUN_SESSION} -- $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
