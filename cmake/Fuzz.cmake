# Fuzz targets. Every <name>_fuzz.cpp of a subsystem folder defines LLVMFuzzerTestOneInput and
# becomes the program <name>_fuzz, linked against the library of its folder; its seed inputs lie in
# <folder>/fuzz_seeds/<name>/. sorvel_subsystem() collects the sources.
#
# With SORVEL_FUZZ (clang only) the programs are libFuzzer binaries and the whole tree is built with
# coverage for them; the test fuzz.<name> fuzzes for SORVEL_FUZZ_SECONDS, starting from the seeds
# and the corpus it found before (build folder fuzz/corpus/<name>/). Without it they are plain
# programs whose test runs the target over every seed and every cut of it (cmake/fuzz_main.cpp).

set(SORVEL_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz target runs in the tests (SORVEL_FUZZ builds)")

if(SORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SORVEL_FUZZ needs clang (libFuzzer); configure with CXX=clang++ CC=clang")
  endif()
  # Coverage for libFuzzer in every object of the tree; the fuzz programs add libFuzzer's main.
  target_compile_options(sorvel_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

function(sorvel_fuzz_targets)
  if(NOT SORVEL_FUZZ AND NOT SORVEL_TESTS)
    return()
  endif()
  get_property(sources GLOBAL PROPERTY SORVEL_FUZZ_SOURCES)
  # The main program every target shares, compiled once.
  add_library(sorvel_fuzz_main OBJECT ${CMAKE_SOURCE_DIR}/cmake/fuzz_main.cpp)
  target_link_libraries(sorvel_fuzz_main PUBLIC sorvel_options)
  if(SORVEL_FUZZ)
    target_compile_options(sorvel_fuzz_main PRIVATE -fsanitize=fuzzer)
  else()
    target_compile_definitions(sorvel_fuzz_main PRIVATE SORVEL_FUZZ_DRIVER)
  endif()
  foreach(entry IN LISTS sources)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 src)
    list(GET entry 1 subsystem)
    get_filename_component(folder ${src} DIRECTORY)
    get_filename_component(file ${src} NAME)
    string(REGEX REPLACE "_fuzz\\.cpp$" "" name ${file})
    set(target ${name}_fuzz)
    set(seeds ${folder}/fuzz_seeds/${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE sorvel_fuzz_main sorvel_${subsystem})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    # A target is one source: the standard headers are most of its compile time too. (The
    # libFuzzer build compiles the targets with options of their own.)
    if(SORVEL_PCH AND NOT SORVEL_FUZZ)
      sorvel_shared_pch(${target} engine)
    endif()
    if(SORVEL_FUZZ)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    endif()
    if(NOT SORVEL_TESTS)
      continue()
    endif()
    if(SORVEL_FUZZ)
      # libFuzzer adds what it finds to the first folder and leaves a failing input in artifacts/.
      set(corpus ${CMAKE_BINARY_DIR}/fuzz/corpus/${name})
      file(MAKE_DIRECTORY ${corpus} ${CMAKE_BINARY_DIR}/fuzz/artifacts)
      set(inputs ${corpus})
      if(EXISTS ${seeds})
        list(APPEND inputs ${seeds})
      endif()
      add_test(NAME fuzz.${name} COMMAND ${target} -max_total_time=${SORVEL_FUZZ_SECONDS} -timeout=30
        -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/artifacts/${name}- ${inputs})
    else()
      set(inputs)
      if(EXISTS ${seeds})
        set(inputs ${seeds})
      endif()
      add_test(NAME fuzz.${name} COMMAND ${target} ${inputs})
    endif()
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
