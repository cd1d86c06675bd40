// One brush definition: its type, name, size, opacity and pressure behaviour. The paint state
// holds three of them (the brush in use by default, the eraser and the stamp brush) and the
// tool windows edit them.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CBrushInfo {
public:
    // 0 pen, 1 erase, 4 edge, 5 blur, 8 watercolour, 9 airbrush, 13 round, 14 program, 15 bitmap.
    int8_t type = 0;
    // Shift-JIS.
    std::string name = "NONAME";
    // The drawing size in pixels (the diameter at full pressure), changed while working.
    double size = 10.0;
    // The registered size, the one stored with the brush.
    double R = 10.0;
    // Opacity 0 to 1.
    double alpha = 1.0;
    // Width at zero pressure as a fraction of the size, 0 to 1.
    double minR = 0.0;
    bool pressWidth = true;
    bool pressTrans = false;
    // Exponent of the pressure curve.
    double control = 1.0;
    bool softEdge = false;
};

}  // namespace tavu
