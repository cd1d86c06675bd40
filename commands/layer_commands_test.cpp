/*
 * Runs the layer commands on a small document and checks the event flags they return, the caption
 * of the step they record and the state they leave. State() gives the document as a string, so a
 * snapshot taken before a command and compared after Undo() shows whether the step restores what
 * it changed. A refused command shows as a return of 0. Many commands act on the active layer, so
 * which layer is active matters before each call.
 */
#include "commands/layer_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "commands/command_test_util.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"

using namespace tavu;
using namespace tavu::testing_util;

namespace {

// Three layers: 32-bit at the bottom, 8-bit, 32-bit on top (active).
struct Stack : TCommandBench {
    // The base class supplies the bottom layer, so the added ones get indices 1 and 2; tests rely
    // on index 1 being the 8-bit layer.
    Stack() : TCommandBench(200, 150, CMangaLayer::kKind32) {
        AddLayer(doc.get(), CMangaLayer::kKind8);
        AddLayer(doc.get(), CMangaLayer::kKind32);
        doc->modified = false;
    }
};

TEST(LayerCommands, MaskItemsCycleThroughMaskInverseMaskAndOff) {
    Stack s;
    const int32_t top = s.doc->GetActiveLayerIndex();
    const TMangaLayerProp& p = s.Layer()->prop;
    struct Step {
        bool inverse;
        bool masking;
        int32_t type;
    };
    // Starting without a mask: the mask item switches it on as type 0, the inverse item changes it
    // to type 1, the inverse item again switches it off. The last three steps go through the same
    // with the items exchanged. The type is compared only while masking is on.
    for (const Step& step : {Step{false, true, 0}, Step{true, true, 1}, Step{true, false, 1}, Step{true, true, 1},
                             Step{false, true, 0}, Step{false, false, 0}}) {
        EXPECT_NE(ToggleMaskCommand(s.doc.get(), &s.undo, top, step.inverse), 0u);
        EXPECT_EQ(p.masking, step.masking);
        if (step.masking) {
            EXPECT_EQ(p.maskingType, step.type);
        }
        EXPECT_EQ(s.LastCaption(), "Mask");
    }
    EXPECT_TRUE(s.doc->modified);
    // A masking layer is never offered clipping, and the bottom layer never a mask.
    ToggleMaskCommand(s.doc.get(), &s.undo, top, false);
    // The loop ended with the mask off, so the toggle above has switched it on again.
    EXPECT_FALSE(CanToggleClipping(s.doc.get(), top));
    EXPECT_FALSE(CanToggleMasking(s.doc.get(), 0));
    EXPECT_EQ(ToggleMaskCommand(s.doc.get(), &s.undo, 0, false), 0u);
}

TEST(LayerCommands, ALockedLayerRefusesEveryChangeButItsLock) {
    Stack s;
    const std::string before = s.State();
    s.Layer()->prop.locked = true;
    const int32_t top = s.doc->GetActiveLayerIndex();
    // With three layers the rule about the last layer does not apply, so it is the lock that
    // refuses here. The same goes for To8 below, which an unlocked 32-bit layer is offered.
    EXPECT_EQ(DeleteLayerCommand(s.doc.get(), &s.undo), 0u);
    EXPECT_EQ(ToggleClippingCommand(s.doc.get(), &s.undo, top), 0u);
    EXPECT_EQ(SetLayerOpacityCommand(s.doc.get(), &s.undo, 10), 0u);
    EXPECT_EQ(SetLayerModeCommand(s.doc.get(), &s.undo, 1), 0u);
    EXPECT_EQ(SetLayerProtectCommand(s.doc.get(), true), 0u);
    EXPECT_EQ(ConvertLayerCommand(s.doc.get(), &s.undo, TLayerConversion::To8, false, 0), 0u);
    EXPECT_EQ(s.undo.PeekUndo(), nullptr);
    EXPECT_NE(SetLayerLockCommand(s.doc.get(), false), 0u);
    s.Layer()->prop.locked = false;
    EXPECT_EQ(s.State(), before);
}

TEST(LayerCommands, ConvertMenuOffersTheConversionsOfTheLayersDepth) {
    Stack s;
    using C = TLayerConversion;
    // One digit for each conversion, in the order of the list: "110011" means To1, To8, Opaque and
    // Line are offered, To32 and FixHalftone are not.
    auto offered = [&s] {
        std::string out;
        for (C c : {C::To1, C::To8, C::To32, C::FixHalftone, C::Opaque, C::Line})
            out += CanConvertLayer(s.doc.get(), c) ? '1' : '0';
        return out;
    };
    EXPECT_EQ(offered(), "110011");
    s.doc->SetActiveLayer(1);
    EXPECT_EQ(offered(), "101000");
    // A halftone on the 8-bit layer adds FixHalftone, the fourth digit.
    s.Layer()->SetHalftone(1, 60, true);
    EXPECT_EQ(offered(), "101100");
    EXPECT_NE(ConvertLayerCommand(s.doc.get(), &s.undo, C::To1, false, 0), 0u);
    EXPECT_EQ(s.Layer()->kind, CMangaLayer::kKind1);
    EXPECT_EQ(offered(), "011000");
    EXPECT_EQ(s.LastCaption(), "Layer (to 1bpp)");
    s.Undo();
    EXPECT_EQ(s.Layer()->kind, CMangaLayer::kKind8);
}

TEST(LayerCommands, StackCommandsAreUndoneExactly) {
    Stack s;
    s.Layer()->tiles32.SetPixel(3, 4, 0xFF102030);
    const std::string before = s.State();
    // With three layers, count - 1 is index 2, the top layer; the insert case moves it to the
    // bottom.
    const int32_t count = s.doc->GetLayerCount();
    struct Case {
        const char* caption;
        std::function<uint32_t()> run;
    };
    const Case cases[] = {
        {"Layer Add (Vector)", [&] { return AddLayerCommand(s.doc.get(), &s.undo, &s.view, CMangaLayer::kKindVector); }},
        {"Layer (Copy)", [&] { return CopyLayerCommand(s.doc.get(), &s.undo); }},
        {"Layer (Delete)", [&] { return DeleteLayerCommand(s.doc.get(), &s.undo); }},
        {"Layer (Insert)", [&] { return MoveLayerCommand(s.doc.get(), &s.undo, count - 1, 0); }},
        {"Layer Property (Opacity)", [&] { return SetLayerOpacityCommand(s.doc.get(), &s.undo, 128); }},
        {"Clipping", [&] { return ToggleClippingCommand(s.doc.get(), &s.undo, count - 1); }},
    };
    for (const Case& c : cases) {
        s.doc->modified = false;
        EXPECT_NE(c.run(), 0u) << c.caption;
        EXPECT_EQ(s.LastCaption(), c.caption);
        EXPECT_TRUE(s.doc->modified) << c.caption;
        s.Undo();
        EXPECT_EQ(s.State(), before) << c.caption;
        // The next case works on the active layer, so the top one is chosen again whatever the
        // undo left active.
        s.doc->SetActiveLayer(count - 1);
    }
}

// The drawing of the vector layer's objects becomes a 32-bit layer above it, its tiles only where
// the objects lie; undo takes the layer away and leaves the vector layer as it was.
TEST(LayerCommands, RasterizingAVectorLayerKeepsItsDrawingInANewLayer) {
    Stack s;
    AddLayer(s.doc.get(), CMangaLayer::kKindVector);
    CMangaLayer* vector = s.Layer();
    ASSERT_TRUE(s.doc->InsertObjectAt(vector, 0)->SetEllipse(20, 30, 60, 40));
    CMangaVector* rect = s.doc->InsertObjectAt(vector, 1);
    ASSERT_TRUE(rect->SetRect(150, 95, 30, 20));
    rect->rot = 0.5;
    // The expected picture is drawn before the command runs, at the document's size and straight
    // from the objects.
    CImageTile32 drawn;
    drawn.Resize(200, 150);
    vector->RenderVectorsScaled(&drawn, nullptr);
    const std::string before = s.State();
    ASSERT_NE(RasterizeLayerCommand(s.doc.get(), &s.undo), 0u);
    EXPECT_EQ(s.LastCaption(), "Layer (Rasterize)");
    const CMangaLayer* raster = s.Layer();
    ASSERT_EQ(raster->kind, CMangaLayer::kKind32);
    EXPECT_EQ(raster->tiles32.CountTiles(), drawn.CountTiles());
    EXPECT_LT(drawn.CountTiles(), drawn.tileSlots);
    int32_t differ = 0;
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x) differ += raster->tiles32.GetPixel(x, y) != drawn.GetPixel(x, y);
    EXPECT_EQ(differ, 0);
    // The ellipse's centre, 20 + 60 / 2 and 30 + 40 / 2. Without this check two empty pictures
    // would also count as equal.
    EXPECT_EQ(raster->tiles32.GetPixel(50, 50), 0xff000000u);
    s.Undo();
    EXPECT_EQ(s.State(), before);
}

TEST(LayerCommands, OpacityReadsAsATruncatedPercentage) {
    // 128 * 100 / 255 is 50.2 and shows as 50%; 1 gives 0.4 and shows as 0% although the layer is
    // not fully transparent.
    for (auto [alpha, text] : {std::pair{255, "100%"}, {128, "50%"}, {0, "0%"}, {1, "0%"}})
        EXPECT_EQ(FormatOpacity(uint8_t(alpha)), text);
}

}  // namespace
