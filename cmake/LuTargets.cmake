# Each source folder adds every .cpp of its own to one target: the framework is one OBJECT
# library (lu_framework), so its object files are always linked and class records that register
# themselves from static initialisers need no whole-archive link. The name a folder gives is the
# subsystem's, for readers.
function(lu_library name)
  cmake_parse_arguments(L "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(skip ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${skip})
  endforeach()
  target_sources(lu_framework PRIVATE ${sources})
endfunction()

# One GoogleTest program per test folder, run under Wine; tests are listed when ctest runs,
# so that listing uses the run's wineserver.
function(lu_test name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${L_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES TIMEOUT 120)
endfunction()
