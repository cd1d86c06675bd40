#include "script/script_functions.h"

#include "support/lua_sandbox.h"

namespace tavu {

bool RegisterDocumentFunctions(CLuaSandbox& sandbox) {
    std::vector<luaL_Reg> all = DocumentFunctionsFirst();
    for (auto part : {ImageFunctions32(), ImageFunctions8(), ImageFunctions1(), DocumentFunctionsLast()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return sandbox.Register(all.data(), all.size());
}

}  // namespace tavu
