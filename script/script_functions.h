// The document functions of scripts ("svl_" globals): the canvas, layer, selection, undo, dialog
// and utility functions (script_functions_document.cpp) and the image functions of 32, 8 and
// 1 bits (script_functions_image*.cpp). They raise no Lua error of their own: an argument that is
// missing, of the wrong type or not finite, an invalid handle or index, or a missing document window
// makes a function do nothing and return no results. Memory running out inside one raises the error
// "Not enough memory" and stops the run (script_buffer.h).
#pragma once

#include <lua.hpp>

#include <vector>

namespace tavu {

class CLuaSandbox;

// In the order of registration: the first part of the document functions, the image functions,
// then the rest of the document functions.
std::vector<luaL_Reg> DocumentFunctionsFirst();
std::vector<luaL_Reg> ImageFunctions32();
std::vector<luaL_Reg> ImageFunctions8();
std::vector<luaL_Reg> ImageFunctions1();
std::vector<luaL_Reg> DocumentFunctionsLast();

// Makes every function a global of the script; false when the interpreter ran out of memory.
bool RegisterDocumentFunctions(CLuaSandbox& sandbox);

}  // namespace tavu
