# GoogleTest: Debian's build for this machine; for a cross build (Windows) it is built here, for
# the target, from the sources that Debian's googletest package keeps in /usr/src/googletest.
if(CMAKE_CROSSCOMPILING)
  set(ASCENTOR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources, built for the target")
  if(NOT EXISTS ${ASCENTOR_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${ASCENTOR_GTEST_SOURCE} (Debian: googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ASCENTOR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The names that find_package(GTest) gives, where this version of the sources does not.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
