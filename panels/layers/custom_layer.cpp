/*
 * Moves layer settings between a live layer, a preset and the settings file. FromLayer captures a
 * layer, SaveCustomLayers and LoadCustomLayers carry the presets through numbered keys, and
 * AddCustomLayerCommand turns a preset back into a layer with an undo entry. The name decides
 * whether a preset counts: an unnamed one is neither saved nor added.
 */
#include "panels/layers/custom_layer.h"

#include "document/document_growth.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "panels/layers/layer_window_section.h"
#include "support/config_file.h"
#include "support/number_text.h"

namespace tavu {

namespace {

std::string Key(const char* name, int32_t index) { return name + IntToString(index); }

// A missing key leaves the field as it was. Only the low eight bits are kept, so a stored 300
// arrives as 44.
void ReadByte(const CConfigFile& config, const std::string& key, uint8_t* field) {
    int32_t value = 0;
    if (config.GetNum(kLayerWindowSection, key, value)) *field = uint8_t(value & 0xFF);
}

}  // namespace

CCustomLayer CCustomLayer::FromLayer(const CMangaLayer& layer, const std::string& name) {
    CCustomLayer preset;
    preset.name = name;
    preset.type = layer.kind;
    preset.mode = layer.prop.mode;
    preset.alpha = layer.prop.alpha;
    preset.draft = layer.prop.draft;
    preset.color = layer.prop.color;
    // Only this kind carries a screen; for the others the preset keeps its defaults, no halftone
    // and 60 lines.
    if (layer.kind == CMangaLayer::kKind8) {
        preset.halftoneEnabled = layer.prop.halftoneType != 0;
        preset.halftoneLine = layer.prop.halftoneLine;
    }
    return preset;
}

void LoadCustomLayers(const CConfigFile& config, CCustomLayer (&presets)[kCustomLayerCount]) {
    for (int32_t i = 0; i < kCustomLayerCount; ++i) {
        CCustomLayer& p = presets[i];
        ReadByte(config, Key("CustomLayerType", i), &p.type);
        ReadByte(config, Key("CustomLayerMode", i), &p.mode);
        ReadByte(config, Key("CustomLayerAlpha", i), &p.alpha);
        // The channels start from the preset's present colour, so a missing key keeps just its own
        // channel. Stored values 0x11, 0x22 and 0x33 are joined below to 0xFF112233.
        uint8_t r = (p.color >> 16) & 0xFF, g = (p.color >> 8) & 0xFF, b = p.color & 0xFF;
        ReadByte(config, Key("CustomLayerColorR", i), &r);
        ReadByte(config, Key("CustomLayerColorG", i), &g);
        ReadByte(config, Key("CustomLayerColorB", i), &b);
        p.color = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        config.GetBool(kLayerWindowSection, Key("CustomLayerDraft", i), p.draft);
        config.GetBool(kLayerWindowSection, Key("CustomLayerHalftoneEnabled", i), p.halftoneEnabled);
        config.GetNum(kLayerWindowSection, Key("CustomLayerHalftoneLine", i), p.halftoneLine);
        config.GetStr(kLayerWindowSection, Key("CustomLayerName", i), p.name);
    }
}

void SaveCustomLayers(CConfigFile* config, const CCustomLayer (&presets)[kCustomLayerCount]) {
    if (!config) return;
    for (int32_t i = 0; i < kCustomLayerCount; ++i) {
        const CCustomLayer& p = presets[i];
        // Nothing is written for an unnamed slot, and keys it already has in the settings are not
        // removed.
        if (!p.IsDefined()) continue;
        config->SetNum(kLayerWindowSection, Key("CustomLayerType", i), p.type);
        config->SetNum(kLayerWindowSection, Key("CustomLayerMode", i), p.mode);
        config->SetNum(kLayerWindowSection, Key("CustomLayerAlpha", i), p.alpha);
        config->SetNum(kLayerWindowSection, Key("CustomLayerColorR", i), (p.color >> 16) & 0xFF);
        config->SetNum(kLayerWindowSection, Key("CustomLayerColorG", i), (p.color >> 8) & 0xFF);
        config->SetNum(kLayerWindowSection, Key("CustomLayerColorB", i), p.color & 0xFF);
        config->SetBool(kLayerWindowSection, Key("CustomLayerDraft", i), p.draft);
        config->SetBool(kLayerWindowSection, Key("CustomLayerHalftoneEnabled", i), p.halftoneEnabled);
        config->SetNum(kLayerWindowSection, Key("CustomLayerHalftoneLine", i), p.halftoneLine);
        config->SetStr(kLayerWindowSection, Key("CustomLayerName", i), p.name);
    }
}

std::string CustomLayerCaption(const CCustomLayer& preset, int32_t index) {
    if (!preset.IsDefined()) return "Undefined" + IntToString(index);
    // The ampersand makes the digit the menu item's access key, which is why the number counts
    // from 1 here but from 0 for an undefined preset.
    return "&" + IntToString(index + 1) + " " + preset.name;
}

uint32_t AddCustomLayerCommand(CMangaEngine* doc, CMangaUndo* undo, const CCustomLayer& preset, int64_t drawingBytes) {
    // Type values above the vector kind stop here; those below it that name no kind end in the
    // switch's default.
    if (!doc || !preset.IsDefined() || preset.type > CMangaLayer::kKindVector) return 0;
    // The layer is weighed as it is made, empty (its screen's dots too); painting it is weighed then.
    const bool halftone = preset.type == CMangaLayer::kKind8 && preset.halftoneEnabled;
    // Asked before anything is added, so a refusal leaves the document and the undo list
    // unchanged.
    if (!AllowDocumentGrowth(*doc, NewLayerCourse(*doc, preset.type, halftone, drawingBytes))) return 0;
    int32_t index = 0;
    CMangaLayer* layer = nullptr;
    switch (preset.type) {
        case CMangaLayer::kKind1: layer = doc->AddLayer1(&index); break;
        case CMangaLayer::kKind8: layer = doc->AddLayer8(&index); break;
        case CMangaLayer::kKind32: layer = doc->AddLayer32(&index); break;
        case CMangaLayer::kKindVector: layer = doc->AddVectorLayer(&index); break;
        default: return 0;
    }
    if (!layer) return 0;
    // The new layer is the active one by now, so the active index names it. The settings below get
    // no undo entries of their own: undoing the insertion takes them away with the layer.
    if (undo) undo->PushLayerInsert(doc->GetActiveLayerIndex(), "Layer Add");
    // Mode 0 or a stored value above 3 leaves the mode the new layer was made with.
    if (preset.mode >= 1 && preset.mode <= 3) layer->prop.mode = preset.mode;
    layer->prop.name = preset.name;
    layer->prop.alpha = preset.alpha;
    layer->prop.draft = preset.draft;
    // A colour belongs only to the kinds up to kKind8; on others the preset's colour is ignored.
    if (layer->kind <= CMangaLayer::kKind8) layer->prop.color = preset.color;
    if (layer->kind == CMangaLayer::kKind8 && preset.halftoneEnabled) layer->SetHalftone(1, preset.halftoneLine, true);
    doc->InvalidateCanvas();
    doc->SetModified();
    // Tells the caller what to refresh; being non-zero, it also reports success.
    return kEventLayerList | kEventLayerLayout | kEventNaviLayout | kEventObjectLayout | kEventCanvasRedraw;
}

}  // namespace tavu
