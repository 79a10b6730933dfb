# Helpers that keep every layer's CMakeLists.txt a few lines long: a layer is a
# folder of sources globbed into one static library, a test suite is a folder of
# test sources globbed into one GoogleTest binary.

set(WOODCARVER_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough -Wno-missing-field-initializers)
if(WOODCARVER_WERROR)
  list(APPEND WOODCARVER_WARNINGS -Werror)
endif()

if(WOODCARVER_SANITIZE AND WOODCARVER_SANITIZE_THREAD)
  message(FATAL_ERROR "AddressSanitizer and ThreadSanitizer cannot share one build: use two build folders")
endif()
if(WOODCARVER_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # The sanitizer cannot follow the network library's bare fences; with them
  # off, the library orders its handlers through its mutexes alone, which the
  # sanitizer sees.
  add_compile_definitions(BOOST_ASIO_DISABLE_FENCED_BLOCK)
endif()
if(WOODCARVER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# woodcarver_layer(NAME DIR [DEPS targets...] [SOURCES_EXCLUDE regex])
function(woodcarver_layer name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  if(sources)
    target_compile_options(${name} PRIVATE ${WOODCARVER_WARNINGS})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY WOODCARVER_LAYERS ${name})
endfunction()

# What every test binary is told about the tree it was built from. _REENTRANT
# comes with the display libraries' flags to the suites that draw; every suite
# defines it so that all of them can share one precompiled prelude.
set(WOODCARVER_TEST_DEFINITIONS
    WOODCARVER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    WOODCARVER_BINARY_DIR="${PROJECT_BINARY_DIR}"
    _REENTRANT)

# woodcarver_tests(NAME DIR DEPS targets...)
function(woodcarver_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${WOODCARVER_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${WOODCARVER_TEST_DEFINITIONS})
  if(TARGET test_prelude)
    target_precompile_headers(${name} REUSE_FROM test_prelude)
  endif()
  # Parameterised cases are named by their tables' name generators; the
  # parameter values (often raw bytes) stay out of the test names.
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()
