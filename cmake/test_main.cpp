// The main program of every test executable, with the sanitizer settings that all tests share.
#include <gtest/gtest.h>

#include "cmake/test_setup.h"

extern "C" {
// Absurd allocations come back as null pointers, as in the normal build, so the "not enough memory"
// paths can be tested; any fault ends the run.
const char* __asan_default_options() { return "allocator_may_return_null=1:detect_leaks=1:abort_on_error=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Caches that system libraries keep for the life of the process are not leaks of ours; SANE's own
// test backend leaks a buffer per scan.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\nleak:libsane-test.so\n";
}
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tavu::SetUpTestProgram();
    return RUN_ALL_TESTS();
}
