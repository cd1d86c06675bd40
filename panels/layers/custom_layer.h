// The eight custom layer presets of the layer window: named sets of layer settings from which a layer
// is added in one step. A preset without a name is undefined. They live in "config.xml", section
// "LayerWindow", one key per field with the preset's digit appended ("CustomLayerType0").
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CConfigFile;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;

struct CCustomLayer {
    uint8_t type = 0;
    uint8_t mode = 0;
    uint8_t alpha = 255;
    uint32_t color = 0xff000000;
    bool draft = false;
    bool halftoneEnabled = false;
    int32_t halftoneLine = 60;
    std::string name;

    bool IsDefined() const { return !name.empty(); }
    // The preset made from a layer under a name.
    static CCustomLayer FromLayer(const CMangaLayer& layer, const std::string& name);
};

constexpr int32_t kCustomLayerCount = 8;

// Each field replaced only when its key is there; the colour's alpha is always 255.
void LoadCustomLayers(const CConfigFile& config, CCustomLayer (&presets)[kCustomLayerCount]);
// Only named presets are written (all ten keys each).
void SaveCustomLayers(CConfigFile* config, const CCustomLayer (&presets)[kCustomLayerCount]);
// The caption of a preset's menu item: "&3 name", or "Undefined2" for an undefined one.
std::string CustomLayerCaption(const CCustomLayer& preset, int32_t index);
// Adds a layer of the preset above the active one ("Layer Add"); the flags, 0 when nothing was added
// (undefined preset, bad type, 256 layers, no memory for it). `drawingBytes`: what the document's
// window takes to draw a vector layer.
uint32_t AddCustomLayerCommand(CMangaEngine* doc, CMangaUndo* undo, const CCustomLayer& preset,
                               int64_t drawingBytes = 0);

}  // namespace tavu
