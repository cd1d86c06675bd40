// The properties of a layer. The field names are also the attribute names under which the
// two-file document format stores them; moveX and moveY are never stored.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

struct TMangaLayerProp {
    // Blend mode: 0 "normal", 1 "mul", 2 "add", 3 "inverse".
    uint8_t mode = 0;
    bool visible = true;
    // Opacity 0 to 255.
    uint8_t alpha = 255;
    // The colour an 8-bit or 1-bit layer is drawn in.
    uint32_t color = 0xff000000;
    // Left out of composites unless they ask for draft layers.
    bool draft = false;
    bool locked = false;
    // Clipped to, or masking, the group of the nearest layer below that does neither.
    bool clipping = false;
    bool masking = false;
    // 1 erases where the mask is transparent, any other value where it is opaque.
    int32_t maskingType = 0;
    // Painting keeps the alpha the pixels have.
    bool protectAlpha = false;
    // Canvas position of the grid's top-left pixel.
    int32_t ofsx = 0;
    int32_t ofsy = 0;
    // Pending move in canvas pixels while the layer is dragged.
    double moveX = 0.0;
    double moveY = 0.0;
    // Halftone screen of an 8-bit layer: 0 "none", 1 "circle", 2 "xline", 3 "yline".
    uint8_t halftoneType = 0;
    // Screen ruling in lines per inch.
    int32_t halftoneLine = 60;
    // Anti-aliasing of a vector layer's objects: 0 "each", 1 "on", 2 "off".
    uint8_t aa = 0;
    // Shift-JIS.
    std::string name;
};

}  // namespace tavu
