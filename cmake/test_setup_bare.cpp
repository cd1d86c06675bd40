#include "cmake/test_setup.h"

namespace tavu {

void SetUpTestProgram() {}

}  // namespace tavu
