# Shared compile options and the one-line folder setup used by every subsystem.

add_library(sorvel_options INTERFACE)
target_include_directories(sorvel_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(sorvel_options INTERFACE -Wall -Wextra)
# Debian's TinyXML is built with its std::string interface.
target_compile_definitions(sorvel_options INTERFACE TIXML_USE_STL)
if(SORVEL_SANITIZE)
  target_compile_options(sorvel_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(sorvel_options INTERFACE -fsanitize=address,undefined)
endif()

# The tests' own files are compiled without optimisation: their expanded GoogleTest assertions
# under the sanitizers take most of a build's compile time, twice as long at -O1 as at -O0. The
# code they test is still built as configured.
set(SORVEL_TEST_COMPILE_OPTIONS -O0 CACHE STRING "Compile options added to the test programs' own files")

# sorvel_subsystem(<name> [QT] [LIBS ...])
# Builds every .cpp of the calling folder except *_test.cpp, *_fuzz.cpp and main.cpp into the object
# library sorvel_<name>, and the *_test.cpp files into the test program <name>_tests. The *_fuzz.cpp
# files become fuzz targets (cmake/Fuzz.cmake).
# QT: the folder may include Qt headers (only platform/ and the form-facing folders).
function(sorvel_subsystem name)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources)
  set(tests)
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND tests ${src})
    elseif(src MATCHES "_fuzz\\.cpp$")
      # Built into programs of their own once the core library exists (cmake/Fuzz.cmake).
      set_property(GLOBAL APPEND PROPERTY SORVEL_FUZZ_SOURCES ${src})
    elseif(NOT src MATCHES "/main\\.cpp$")
      list(APPEND sources ${src})
    endif()
  endforeach()
  set(lib sorvel_${name})
  if(NOT sources)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${lib}_empty.cpp "// no sources yet\n")
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${lib}_empty.cpp)
  endif()
  add_library(${lib} OBJECT ${sources})
  target_link_libraries(${lib} PUBLIC sorvel_options Boost::headers PkgConfig::TINYXML
    PkgConfig::LUA51 ZLIB::ZLIB PNG::PNG JPEG::JPEG ${ARG_LIBS})
  if(ARG_QT)
    target_link_libraries(${lib} PUBLIC Qt6::Widgets)
    set_target_properties(${lib} PROPERTIES AUTOMOC ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY SORVEL_OBJECT_LIBRARIES ${lib})
  set_property(GLOBAL APPEND PROPERTY SORVEL_EXTRA_LIBRARIES ${ARG_LIBS})
  if(SORVEL_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE sorvel_core GTest::gtest sorvel_test_main ${ARG_LIBS})
    target_compile_options(${name}_tests PRIVATE ${SORVEL_TEST_COMPILE_OPTIONS})
    if(ARG_QT)
      set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
    endif()
    # Listing the tests of a large sanitizer build can take long on a busy machine.
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

