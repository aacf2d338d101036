# One static library per source folder: every .cpp of the folder belongs to it.
function(lu_library name)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(skip ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${skip})
  endforeach()
  # DEPS name the libraries this one uses, for readers. They are not linked here: programs take
  # every framework library whole (lu_framework), CMake refuses a plain link of a library beside
  # its whole one, and whole links along the uses would repeat the libraries that use each other
  # (scene, animation and resource).
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC lu_options)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE lu_options)
  endif()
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
