/*
 * Checks presets from end to end: one is taken from an 8-bit layer, saved, loaded into fresh slots
 * and added to a document, then undone. A second test covers the colour of a 32-bit preset and a
 * type that names no layer kind.
 */
#include "panels/layers/custom_layer.h"

#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "support/config_file.h"

using namespace tavu;
using namespace tavu::testing_util;

namespace {

// The layer's values differ from the preset defaults, such as alpha 128 against 255 and 45 lines
// against 60, so a key lost on the way would show.
TEST(CustomLayer, APresetSavedFromALayerComesBackFromTheSettingsAndAddsItsLayer) {
    TCommandBench bench(64, 64, CMangaLayer::kKind32);
    CMangaLayer* grey = AddLayer(bench.doc.get(), CMangaLayer::kKind8);
    grey->prop.alpha = 128;
    grey->prop.mode = 1;
    grey->prop.color = 0xFF112233;
    grey->SetHalftone(1, 45, true);
    CCustomLayer presets[kCustomLayerCount];
    presets[3] = CCustomLayer::FromLayer(*grey, "Tone");
    CConfigFile config;
    SaveCustomLayers(&config, presets);
    int32_t stored = 0;
    EXPECT_TRUE(config.GetNum("LayerWindow", "CustomLayerHalftoneLine3", stored));
    EXPECT_EQ(stored, 45);
    // Slot 0 has no name, so saving must not have written its keys.
    EXPECT_FALSE(config.GetNum("LayerWindow", "CustomLayerType0", stored));

    CCustomLayer loaded[kCustomLayerCount];
    LoadCustomLayers(config, loaded);
    EXPECT_EQ(CustomLayerCaption(loaded[3], 3), "&4 Tone");
    EXPECT_EQ(CustomLayerCaption(loaded[0], 0), "Undefined0");
    // An undefined preset reports 0 and adds nothing.
    EXPECT_EQ(AddCustomLayerCommand(bench.doc.get(), &bench.undo, loaded[0]), 0u);

    const int32_t count = bench.doc->GetLayerCount();
    EXPECT_NE(AddCustomLayerCommand(bench.doc.get(), &bench.undo, loaded[3]), 0u);
    const CMangaLayer* added = bench.doc->GetActiveLayer();
    EXPECT_EQ(bench.doc->GetLayerCount(), count + 1);
    EXPECT_EQ(added->kind, CMangaLayer::kKind8);
    EXPECT_EQ(added->prop.name, "Tone");
    EXPECT_EQ(added->prop.alpha, 128);
    EXPECT_EQ(added->prop.mode, 1);
    EXPECT_EQ(added->prop.color, 0xFF112233u);
    EXPECT_EQ(added->prop.halftoneType, 1);
    EXPECT_EQ(added->prop.halftoneLine, 45);
    EXPECT_EQ(bench.LastCaption(), "Layer Add");
    // A single undo must remove the layer together with the settings copied into it.
    bench.Undo();
    EXPECT_EQ(bench.doc->GetLayerCount(), count);
}

TEST(CustomLayer, TheColourOfA32BitPresetIsKeptButNotApplied) {
    TCommandBench bench(64, 64, CMangaLayer::kKind32);
    CCustomLayer preset;
    preset.name = "Red";
    preset.type = CMangaLayer::kKind32;
    preset.color = 0xFFFF0000;
    AddCustomLayerCommand(bench.doc.get(), &bench.undo, preset);
    // The preset's red is passed over, and the layer keeps the opaque black it was made with.
    EXPECT_EQ(bench.doc->GetActiveLayer()->prop.color, 0xFF000000u);
    // 7 is no layer kind, so the command must refuse it although the preset has a name.
    preset.type = 7;
    EXPECT_EQ(AddCustomLayerCommand(bench.doc.get(), &bench.undo, preset), 0u);
}

}  // namespace
