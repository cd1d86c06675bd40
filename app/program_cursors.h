// The program's own pointer shapes, registered at start under fixed ids (5 to 66) that the
// document window and the tool windows select. Each is drawn here: a cross, dot, square, magnifier,
// hand or arrows for the tool, and a small plus, minus, tick or cross for its variants.
#pragma once

namespace tavu {

struct TCursorName {
    int id;
    const char* name;
};

// The 60 cursors in id order.
const TCursorName* ProgramCursorNames(int* count);

// Registers every cursor with the platform; answers how many were registered.
int RegisterProgramCursors();

}  // namespace tavu
