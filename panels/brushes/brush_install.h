// Brush scripts and brush pictures handed to the program (dropped on the brush window, or a ".bs"
// file opened through the main window) become new brushes: the file is checked, a brush is built
// around it and offered in the brush design dialog; only OK copies the file and adds the brush.
#pragma once

#include <string>

namespace tavu {

class TFormBrush;

void InstallBrushScript(TFormBrush* window, const std::string& path);
void InstallBrushBitmap(TFormBrush* window, const std::string& path);

}  // namespace tavu
