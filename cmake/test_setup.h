// What a test program sets up before its tests run. The test programs of the folders that reach
// support/ set up the engine as the program does at start (cmake/test_setup_engine.cpp); those
// below it have nothing to set up (cmake/test_setup_bare.cpp) and link nothing above their folder.
#pragma once

namespace tavu {

void SetUpTestProgram();

}  // namespace tavu
