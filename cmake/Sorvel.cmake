# Shared compile options and the one-line folder setup used by every subsystem.

add_library(sorvel_options INTERFACE)
target_include_directories(sorvel_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(sorvel_options INTERFACE -Wall -Wextra)
# Debian's TinyXML is built with its std::string interface.
target_compile_definitions(sorvel_options INTERFACE TIXML_USE_STL)
# The programs link with gold where the toolchain has it (Debian's binutils): it links the large
# sanitizer programs in half the processor time of the default linker, and a build makes some sixty
# of them (the test programs and the fuzz targets). It refuses what the default linker refuses, so a
# call across the folder levels still fails to link.
include(CheckLinkerFlag)
option(SORVEL_GOLD "Link with gold when the toolchain has it" ON)
if(SORVEL_GOLD)
  check_linker_flag(CXX -fuse-ld=gold SORVEL_HAVE_GOLD)
  if(SORVEL_HAVE_GOLD)
    target_link_options(sorvel_options INTERFACE -fuse-ld=gold)
  endif()
endif()
if(SORVEL_SANITIZE)
  target_compile_options(sorvel_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(sorvel_options INTERFACE -fsanitize=address,undefined)
endif()

# The tests' own files are compiled without optimisation: their expanded GoogleTest assertions
# under the sanitizers take most of a build's compile time, twice as long at -O1 as at -O0. The
# code they test is still built as configured.
set(SORVEL_TEST_COMPILE_OPTIONS -O0 CACHE STRING "Compile options added to the test programs' own files")
# The test files of a folder are compiled in batches, each batch as one translation unit: most of a
# test file's compile time is GoogleTest and the headers, which a batch pays once. Names local to a
# test file must therefore differ from those of the folder's other test files. On two processors
# without a compiler cache the test programs take 264 s to compile and link in batches of 16, 377 s
# in batches of 8; a changed file costs its whole batch (up to some 40 s). 1 compiles each file alone.
set(SORVEL_TEST_BATCH 16 CACHE STRING "Test files compiled together in one translation unit (1: each alone)")
# The sources of a library are compiled in batches too, for the same reason: the headers they share
# are most of their compile time, and a batch parses them once. On two processors without a compiler
# cache the libraries take 376 s in batches of 16, 402 s in batches of 8 and 630 s one source at a
# time; a changed source costs its whole batch (up to some 30 s). Names local to a source (its
# anonymous namespace, its static helpers and constants) must therefore differ from those of the
# other sources of its folder, and a source must not leave a macro defined behind it. 1 compiles each
# source alone.
set(SORVEL_SOURCE_BATCH 16 CACHE STRING "Library sources compiled together in one translation unit (1: each alone)")
# A run without the times of an earlier one (a fresh clone, as in CI) starts the tests in the
# order they are defined unless they carry a cost: the tests that run alone start their program on
# a desktop of their own and are among the longest, so they start first instead of leaving one
# processor to the last of them at the end of the run.
set(SORVEL_ALONE_TEST_COST 1000)
# Test files of a folder per group process of the full test run (see sorvel_subsystem).
set(SORVEL_TEST_FILES_PER_GROUP 4 CACHE STRING "Test files of a folder whose tests one process runs in the full test run")
# The standard headers most sources include are parsed once, not once per source: they are nearly
# all of a small source's compile time. Making a precompiled header costs as much as compiling
# several sources, so the libraries share three of them, one per set of compile options: the engine
# folders, the folders that use the toolkit, and the test programs (sorvel_shared_pch). With ccache,
# the sloppiness pch_defines,time_macros lets precompiled headers be cached (build.sh sets it).
option(SORVEL_PCH "Precompile the standard headers that most sources include" ON)
set(SORVEL_PCH_HEADERS <algorithm> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <memory> <string> <utility> <vector>)
# The toolkit headers that the platform layer's sources include most; each of them costs a source
# more to parse than the source itself. Only the folders marked TOOLKIT_HEADERS precompile them.
set(SORVEL_PCH_TOOLKIT_HEADERS <QApplication> <QComboBox> <QCoreApplication> <QEvent> <QFileDialog>
  <QFont> <QFontDatabase> <QFontMetrics> <QGuiApplication> <QImage> <QKeyEvent> <QLineEdit>
  <QListWidget> <QMimeData> <QPainter> <QPixmap> <QPlainTextEdit> <QPointer> <QPushButton> <QScreen>
  <QSignalBlocker> <QString> <QStyle> <QTabBar> <QTabWidget> <QTimer> <QToolButton> <QVBoxLayout>
  <QWidget> <QWindow>)

# sorvel_shared_pch(<target> <kind>): <target> uses the precompiled header of its kind, "engine",
# "forms" or "tests", made once by a target of its own with the compile options of that kind (the
# compiler refuses a precompiled header made with other options, and says so under -Winvalid-pch).
function(sorvel_shared_pch target kind)
  set(owner sorvel_pch_${kind})
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/${owner}.cpp)
    file(WRITE ${source} "// The source of the shared precompiled header of the ${kind} kind.\n")
    add_library(${owner} OBJECT ${source})
    target_link_libraries(${owner} PRIVATE sorvel_options Boost::headers PkgConfig::TINYXML
      PkgConfig::LUA51 ZLIB::ZLIB PNG::PNG JPEG::JPEG)
    if(kind STREQUAL "engine")
      target_precompile_headers(${owner} PRIVATE ${SORVEL_PCH_HEADERS})
    elseif(kind STREQUAL "forms")
      target_link_libraries(${owner} PRIVATE Qt6::Widgets)
      target_precompile_headers(${owner} PRIVATE ${SORVEL_PCH_HEADERS})
    else()
      target_link_libraries(${owner} PRIVATE GTest::gtest Qt6::Widgets)
      target_compile_options(${owner} PRIVATE ${SORVEL_TEST_COMPILE_OPTIONS})
      target_precompile_headers(${owner} PRIVATE ${SORVEL_PCH_HEADERS} <gtest/gtest.h>)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# sorvel_subsystem(<name> [QT] [TOOLKIT_HEADERS] [ALONE <suite> ...] [PROGRAM <file> ...] [LIBS ...] [LINKS <subsystem> ...] [PART_OF <subsystem>])
# Builds every .cpp of the calling folder except *_test.cpp, *_fuzz.cpp, main.cpp and the PROGRAM
# files (which only the program itself holds, as main.cpp, not the test programs) into the static
# library sorvel_<name>, linked only to the libraries of the subsystems after LINKS (the folders that
# the folder's line in ARCHITECTURE.md names) and the system libraries after LIBS. The *_test.cpp
# files become the test program <name>_tests, which holds every object of the folder, so that a call
# to a folder the line does not allow fails to link; a folder without tests gets the program
# <name>_links, which only links. The *_fuzz.cpp files become fuzz targets (cmake/Fuzz.cmake).
# QT: the folder may include Qt headers (only platform/ and the form-facing folders).
# TOOLKIT_HEADERS: the folder's sources and tests do include them (platform/): its library and its
# test program precompile the common ones with the standard headers, each for itself.
# ALONE: the tests of these suites run in a process of their own in the full test run too (they
# need the program as it starts, before any other test of the process made its main window).
# PART_OF: the folder's files join the library of another subsystem (commands/ and input/ are one
# class over two folders, see ARCHITECTURE.md); its LINKS are added to that library's.
function(sorvel_subsystem name)
  cmake_parse_arguments(ARG "QT;TOOLKIT_HEADERS" "PART_OF" "LIBS;LINKS;ALONE;PROGRAM" ${ARGN})
  list(TRANSFORM ARG_PROGRAM PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources)
  set(tests)
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND tests ${src})
    elseif(src MATCHES "_fuzz\\.cpp$")
      # Built into programs of their own once the libraries exist (cmake/Fuzz.cmake).
      set_property(GLOBAL APPEND PROPERTY SORVEL_FUZZ_SOURCES "${src}|${name}")
    elseif(NOT src MATCHES "/main\\.cpp$" AND NOT src IN_LIST ARG_PROGRAM)
      list(APPEND sources ${src})
    endif()
  endforeach()
  if(ARG_PART_OF)
    set(unit ${ARG_PART_OF})
    target_sources(sorvel_objects_${unit} PRIVATE ${sources})
    # What the joining folder's line names beyond the other's, the shared library links as well.
    foreach(link IN LISTS ARG_LINKS)
      target_link_libraries(sorvel_objects_${unit} PUBLIC sorvel_${link})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY SORVEL_LINKS_${unit} ${ARG_LINKS})
    add_library(sorvel_${name} ALIAS sorvel_${unit})
  else()
    set(unit ${name})
    if(NOT sources)
      file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/sorvel_${name}_empty.cpp "// no sources yet\n")
      set(sources ${CMAKE_CURRENT_BINARY_DIR}/sorvel_${name}_empty.cpp)
    endif()
    # The objects are compiled once: the library archives them and the test program links them all.
    set(objects sorvel_objects_${name})
    add_library(${objects} OBJECT ${sources})
    if(SORVEL_SOURCE_BATCH GREATER 1)
      set_target_properties(${objects} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SORVEL_SOURCE_BATCH})
      # g++ takes the sources of a batch for headers and warns of each class with a member whose type
      # lies in its source's anonymous namespace, a warning that only a header deserves.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${objects} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
    target_link_libraries(${objects} PUBLIC sorvel_options Boost::headers PkgConfig::TINYXML
      PkgConfig::LUA51 ZLIB::ZLIB PNG::PNG JPEG::JPEG)
    # The system libraries and Qt are the folder's own: the folders above link them but do not see
    # their headers.
    target_link_libraries(${objects} PRIVATE ${ARG_LIBS})
    foreach(link IN LISTS ARG_LINKS)
      target_link_libraries(${objects} PUBLIC sorvel_${link})
    endforeach()
    if(ARG_QT)
      target_link_libraries(${objects} PRIVATE Qt6::Widgets)
      set_target_properties(${objects} PROPERTIES AUTOMOC ON)
    endif()
    if(SORVEL_PCH)
      if(ARG_TOOLKIT_HEADERS)
        target_precompile_headers(${objects} PRIVATE ${SORVEL_PCH_HEADERS} ${SORVEL_PCH_TOOLKIT_HEADERS})
      elseif(ARG_QT)
        sorvel_shared_pch(${objects} forms)
      else()
        sorvel_shared_pch(${objects} engine)
      endif()
    endif()
    add_library(sorvel_${name} STATIC)
    target_link_libraries(sorvel_${name} PUBLIC ${objects})
    set_property(GLOBAL APPEND PROPERTY SORVEL_SUBSYSTEMS ${name})
    set_property(GLOBAL PROPERTY SORVEL_LINKS_${name} ${ARG_LINKS})
  endif()
  if(SORVEL_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    # Tests of every folder may look into the toolkit's widgets behind the forms they drive.
    target_link_libraries(${name}_tests PRIVATE sorvel_objects_${unit} GTest::gtest Qt6::Widgets ${ARG_LIBS})
    target_compile_options(${name}_tests PRIVATE ${SORVEL_TEST_COMPILE_OPTIONS})
    # The tests start many processes: without position independence the loader has no relocations
    # to apply to the program, a third of what starting one costs under the sanitizers.
    target_link_options(${name}_tests PRIVATE -no-pie)
    if(SORVEL_TEST_BATCH GREATER 1)
      set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SORVEL_TEST_BATCH})
    endif()
    if(ARG_QT)
      set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
    endif()
    if(SORVEL_PCH AND ARG_TOOLKIT_HEADERS)
      target_precompile_headers(${name}_tests PRIVATE ${SORVEL_PCH_HEADERS} <gtest/gtest.h>
        ${SORVEL_PCH_TOOLKIT_HEADERS})
    elseif(SORVEL_PCH)
      sorvel_shared_pch(${name}_tests tests)
    endif()
    set_property(GLOBAL APPEND PROPERTY SORVEL_TEST_PROGRAMS "${name}_tests|${unit}")
    # Each test on its own, in a process of its own: `ctest -R <suite>.<test>` runs one. These carry
    # the label "each" and the full run leaves them out, as it runs the same tests in groups; only the
    # tests of the ALONE suites (label "alone") are left out of the groups instead. Listing the tests
    # of a large sanitizer build can take long on a busy machine.
    set(others "")
    set(others_filter "")
    if(ARG_ALONE)
      list(JOIN ARG_ALONE ".*:" alone)
      set(alone "${alone}.*")
      set(others TEST_FILTER "-${alone}")
      set(others_filter ";GTEST_FILTER=-${alone}")
      gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        TEST_FILTER ${alone}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS alone COST ${SORVEL_ALONE_TEST_COST})
    endif()
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      ${others}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS each)
    # The same tests in groups (label "grouped"), each group one process running every n-th test of
    # the program (GoogleTest's sharding): starting a sanitizer process with the toolkit costs about
    # half a second, more than most tests, so the full run (`ctest -LE each`, build.sh test) starts
    # a few processes per folder instead of one per test. A test must therefore leave nothing
    # behind that the next test of its process would meet.
    list(LENGTH tests test_files)
    math(EXPR groups "(${test_files} + ${SORVEL_TEST_FILES_PER_GROUP} - 1) / ${SORVEL_TEST_FILES_PER_GROUP}")
    math(EXPR last "${groups} - 1")
    foreach(group RANGE ${last})
      add_test(NAME ${name}_tests/group${group} COMMAND ${name}_tests
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      set_tests_properties(${name}_tests/group${group} PROPERTIES LABELS grouped ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${groups};GTEST_SHARD_INDEX=${group}${others_filter}")
    endforeach()
  elseif(NOT ARG_PART_OF)
    set_property(GLOBAL APPEND PROPERTY SORVEL_LINK_ONLY ${name})
  endif()
endfunction()

# sorvel_test_fixtures(<name>): the tests of the calling folder read files that lie beside them (fixtures,
# fuzz seeds); they find the folder through SORVEL_TEST_FOLDER (image/test_fixture_path.h), so that
# they pass from any working folder.
function(sorvel_test_fixtures name)
  if(TARGET ${name}_tests)
    target_compile_definitions(${name}_tests PRIVATE SORVEL_TEST_FOLDER="${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
endfunction()

# Every subsystem the library of <name> reaches through its links, itself included.
function(sorvel_reach name out)
  set(reach ${name})
  get_property(links GLOBAL PROPERTY SORVEL_LINKS_${name})
  foreach(link IN LISTS links)
    sorvel_reach(${link} sub)
    list(APPEND reach ${sub})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Called once every folder is added. The test programs get their main: the one that sets up the
# engine as the program does (it links support/) where the folder reaches support/, a bare one
# below it. The folders without tests get a program that only links.
function(sorvel_finish_subsystems)
  if(SORVEL_TESTS)
    get_property(programs GLOBAL PROPERTY SORVEL_TEST_PROGRAMS)
    foreach(entry IN LISTS programs)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 program)
      list(GET entry 1 unit)
      sorvel_reach(${unit} reach)
      if("support" IN_LIST reach)
        target_link_libraries(${program} PRIVATE sorvel_test_main)
      else()
        target_link_libraries(${program} PRIVATE sorvel_test_main_bare)
      endif()
    endforeach()
  endif()
  get_property(link_only GLOBAL PROPERTY SORVEL_LINK_ONLY)
  foreach(name IN LISTS link_only)
    add_executable(${name}_links ${CMAKE_SOURCE_DIR}/cmake/link_check_main.cpp)
    target_link_libraries(${name}_links PRIVATE sorvel_objects_${name})
  endforeach()
endfunction()
