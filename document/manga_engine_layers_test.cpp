/*
 * Exercises how a manga document keeps its stack of layers, its selections and its vector objects
 * in order while they are added, copied, deleted, merged and linked. The tests drive CMangaEngine
 * directly and check, after an edit, the returned index, the item count, the active number and
 * that one selection flag remains. The merge tests come in two forms: tables of single pixels with
 * worked results, and a random picture drawn before and after the merge and compared. New layers
 * become active, so the order of the adding calls decides what later calls act on. Pointers to
 * layers come from the document and are no longer used once their layer is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/runtime_info.h"

namespace tavu {
namespace {

// Each test starts with a fresh 300 x 200 document of kind 2, which holds one 32-bit layer. The
// language setting lives outside the document, so the fixture saves it before the test and puts it
// back afterwards.
class MangaEngineLayers : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetRuntimeInfo().language;
        // Generated layer names depend on this value: the tests expect "Layer2" and "Copy at
        // Layer3" under 1, and a Japanese suffix under 0. It is set before the document exists so
        // that its first layer is made under the same setting.
        GetRuntimeInfo().language = 1;
        doc_ = std::make_unique<CMangaEngine>(nullptr, nullptr);
        doc_->NewDocument(300, 200, 2);
    }
    // Needed because one test switches the language to 0 midway, and the setting would otherwise
    // carry over into the next test in the same process.
    void TearDown() override { GetRuntimeInfo().language = saved_; }

    // The layer names from the bottom up.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int32_t i = 0; i < doc_->GetLayerCount(); ++i) names.push_back(doc_->GetLayerAt(i)->prop.name);
        return names;
    }
    // The new layer goes directly above the active one and becomes active itself, so calls in a
    // row stack upward. The returned pointer is owned by the document.
    CMangaLayer* Add32(const char* name) {
        int32_t index = 0;
        CMangaLayer* layer = doc_->AddLayer32(&index);
        layer->prop.name = name;
        return layer;
    }

    std::unique_ptr<CMangaEngine> doc_;

private:
    uint8_t saved_ = 0;
};

TEST_F(MangaEngineLayers, AddingPutsTheLayerAboveTheActiveOneAndNamesIt) {
    CMangaEngine empty(nullptr, nullptr);
    // InitCanvas gives the document a size but no layer, so the first AddLayer32 has no active
    // layer to go above and lands at index 0.
    empty.InitCanvas(64, 64);
    int32_t index = -1;
    CMangaLayer* first = empty.AddLayer32(&index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(empty.GetActiveLayer(), first);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(first->tiles32.width, 64u);

    doc_->GetActiveLayer()->prop.name = "A";  // layerCount is 1
    CMangaLayer* b = doc_->AddLayer8(&index);
    EXPECT_EQ(index, 1);
    // The number in the name comes from the running counter, not from the position: the counter
    // goes from 1 to 2 here, and the next layer is "Layer3" although it lands at index 1.
    EXPECT_EQ(b->prop.name, "Layer2");
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(b->kind, 1);
    EXPECT_EQ(b->owner, doc_.get());
    EXPECT_EQ(b->vectorWidth, 300);
    EXPECT_EQ(b->tiles8.height, 200u);
    // Level 1 of the reduced images has half the size: 300 / 2 = 150.
    EXPECT_EQ(b->mipmap8.levels[1]->width, 150u);
    b->prop.name = "B";
    // Making the bottom layer active sends the next one between A and B: C takes index 1 and B
    // moves up to 2.
    doc_->SetActiveLayer(0);
    CMangaLayer* c = doc_->AddLayer1(&index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(c->prop.name, "Layer3");
    EXPECT_EQ(c->kind, 0);
    c->prop.name = "C";
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(doc_->GetActiveLayerIndex(), 1);
    // Adding moves the selection instead of extending it. The count catches a flag left on the old
    // layer, and the next check catches a flag on the wrong one.
    EXPECT_EQ(doc_->layers.CountSelected(), 1);
    EXPECT_TRUE(doc_->layers.IsSelected(1));

    // Set before the vector layer is added, because that layer's drawn image takes its width from
    // the document's reduced image. Its 32-bit tiles stay empty, with width 0.
    doc_->SetNavigatorSize(100, 80);
    CMangaLayer* v = doc_->AddVectorLayer(&index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(v->kind, 3);
    EXPECT_EQ(v->tiles32.width, 0u);
    EXPECT_EQ(v->vectorImage.width, doc_->reducedImage.width);
    EXPECT_EQ(doc_->layerCount, 4);
}

TEST_F(MangaEngineLayers, CopyNamesFollowTheCatalogue) {
    Add32("x");
    doc_->GetActiveLayer()->prop.name = "Layer3";
    doc_->GetActiveLayer()->tiles32.SetPixel(5, 5, 0xff123456u);
    int32_t index = 0;
    CMangaLayer* copy = doc_->CopyLayer(&index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(copy->prop.name, "Copy at Layer3");
    EXPECT_EQ(copy->id, 3);
    EXPECT_EQ(copy->tiles32.GetPixel(5, 5), 0xff123456u);
    // The only painted pixel is 0xff123456, with 0x12 in bits 16 to 23, so table 1 counts one
    // pixel at 0x12. The copy therefore arrives with its histograms already counted.
    EXPECT_EQ(copy->histograms[1][0x12], 1u);
    EXPECT_EQ(doc_->GetActiveLayer(), copy);
    CMangaLayer* copy2 = doc_->CopyLayer(&index);
    // The source is now itself called "Copy at Layer3". The prefix is not added a second time, so
    // two layers share the name and only the id tells them apart.
    EXPECT_EQ(copy2->prop.name, "Copy at Layer3");
    EXPECT_EQ(copy2->id, 4);

    // Japanese: "レイヤー3" gives "レイヤー3のコピー" (Shift-JIS).
    GetRuntimeInfo().language = 0;
    // The literal is split before the 3 because a \x escape takes in every hex digit that follows:
    // "\x5b3" would be read as one oversized character instead of 0x5b and then '3'.
    const std::string layer3 =
        "\x83\x8c\x83\x43\x83\x84\x81\x5b"
        "3";
    doc_->GetActiveLayer()->prop.name = layer3;
    CMangaLayer* jp = doc_->CopyLayer(&index);
    EXPECT_EQ(jp->prop.name, layer3 + "\x82\xcc\x83\x52\x83\x73\x81\x5b");
}

TEST_F(MangaEngineLayers, FullStackRefusesLayersButKeepsTheSelectionRule) {
    int32_t index = 0;
    while (doc_->GetLayerCount() < 256) ASSERT_NE(doc_->AddLayer32(&index), nullptr);
    doc_->SetActiveLayer(100);
    // Sets a second selection flag behind the document's back. The refused calls below must still
    // bring the selection back to the active layer alone, which the count of 1 shows.
    doc_->layers.selected.SetAt(3, true);
    // A refused layer must not use up a number, or the next name would skip one.
    const int32_t counter = doc_->layerCount;
    index = -1;
    EXPECT_EQ(doc_->AddLayer8(&index), nullptr);
    // The insertion place, 100 + 1, is written before the limit of 256 turns the layer away, so a
    // caller has to test the returned pointer and not the index.
    EXPECT_EQ(index, 101);  // reported anyway
    EXPECT_EQ(doc_->CopyLayer(&index), nullptr);
    EXPECT_EQ(doc_->AddVectorLayer(&index), nullptr);
    EXPECT_EQ(doc_->GetLayerCount(), 256);
    EXPECT_EQ(doc_->layers.selected.count, 256);
    EXPECT_EQ(doc_->layerCount, counter);
    EXPECT_EQ(doc_->GetActiveLayerIndex(), 100);
    EXPECT_EQ(doc_->layers.CountSelected(), 1);
    EXPECT_TRUE(doc_->layers.IsSelected(100));

    // 16 selections at most, each appended.
    for (int32_t i = 1; i < 16; ++i) {
        CMangaSelect* s = doc_->AddSelection(&index);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(index, i);
        EXPECT_EQ(s->owner, doc_.get());
        EXPECT_EQ(doc_->GetActiveSelectIndex(), i);
    }
    // The document begins with one selection, so the loop's 15 additions reach the limit of 16 and
    // this call is refused.
    EXPECT_EQ(doc_->AddSelection(&index), nullptr);
    EXPECT_EQ(doc_->GetSelectCount(), 16);
    EXPECT_EQ(doc_->selects.CountSelected(), 1);
}

TEST_F(MangaEngineLayers, DeletingKeepsTheActiveNumberWithinTheStack) {
    doc_->GetActiveLayer()->prop.name = "A";
    Add32("B");
    Add32("C");
    // Each row starts from A, B, C. In {2, 0}, C slides from index 2 to 1 and stays active. In {2,
    // 2} the top layer goes and the number falls back to B. In {1, 1}, C slides into the freed
    // index 1 and becomes active. The indexes -1 and 3 name no layer, so nothing changes.
    struct Case {
        int32_t active, remove;
        std::vector<std::string> names;
        std::string wantActive;
    } cases[] = {
        {2, 0, {"B", "C"}, "C"},
        // The selected layer moved down with its flag, so it stays the active one.
        {1, 0, {"B", "C"}, "B"},
        {2, 2, {"A", "B"}, "B"},
        {1, 1, {"A", "C"}, "C"},
        {1, -1, {"A", "B", "C"}, "B"},
        {1, 3, {"A", "B", "C"}, "B"},
    };
    for (const Case& c : cases) {
        CMangaEngine doc(nullptr, nullptr);
        doc.NewDocument(50, 50, 2);
        doc.GetActiveLayer()->prop.name = "A";
        int32_t index = 0;
        doc.AddLayer32(&index)->prop.name = "B";
        doc.AddLayer32(&index)->prop.name = "C";
        // Painted before SetActiveLayer so that the copy of the active layer has the pixel. In {2,
        // 2} and {1, 1} the painted layer is the one deleted, so a copy left over from it would
        // differ from the new active layer at this point.
        doc.GetLayerAt(c.active)->tiles32.SetPixel(1, 1, 0xff000000u);
        doc.SetActiveLayer(c.active);
        doc.DeleteLayer(c.remove);
        std::vector<std::string> names;
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) names.push_back(doc.GetLayerAt(i)->prop.name);
        EXPECT_EQ(names, c.names) << c.active << " " << c.remove;
        EXPECT_EQ(doc.GetActiveLayer()->prop.name, c.wantActive) << c.active << " " << c.remove;
        EXPECT_EQ(doc.layers.selected.count, doc.GetLayerCount());
        EXPECT_EQ(doc.layers.CountSelected(), 1);
        // The copy follows the active layer.
        EXPECT_EQ(doc.ActiveCopy32().GetPixel(1, 1), doc.GetActiveLayer()->tiles32.GetPixel(1, 1));
    }
    EXPECT_EQ(doc_->layerCount, 3);  // deleting never lowers the counter
}

// CanMergeDown judges the active layer against the one directly below it, so each step changes one
// property of that pair, or moves the active number, and asks again.
TEST_F(MangaEngineLayers, MergeConditions) {
    CMangaLayer* a = doc_->GetActiveLayer();
    EXPECT_FALSE(doc_->CanMergeDown());  // bottom layer
    CMangaLayer* b = Add32("b");
    EXPECT_TRUE(doc_->CanMergeDown());
    EXPECT_FALSE(doc_->CanMergeDownWithColor());  // 32-bit layers
    b->prop.locked = true;
    EXPECT_FALSE(doc_->CanMergeDown());
    b->prop.locked = false;
    a->prop.locked = true;
    EXPECT_FALSE(doc_->CanMergeDown());
    a->prop.locked = false;
    b->prop.mode = 1;
    EXPECT_FALSE(doc_->CanMergeDown());  // different blend modes
    b->prop.mode = 0;

    // A 32-bit clipping layer may merge while its run has a visible member.
    b->prop.clipping = true;
    EXPECT_TRUE(doc_->CanMergeDown());
    b->prop.visible = false;
    EXPECT_FALSE(doc_->CanMergeDown());
    CMangaLayer* c = Add32("c");
    // A masking layer counts as part of the same run as a clipping layer. With b hidden, c is what
    // keeps the run visible for the next check.
    c->prop.masking = true;
    doc_->SetActiveLayer(1);
    EXPECT_TRUE(doc_->CanMergeDown());  // c, in the same run, is visible
    doc_->SetActiveLayer(2);
    EXPECT_FALSE(doc_->CanMergeDown());  // its lower layer is itself clipping
    EXPECT_TRUE(doc_->HasVisibleClippedLayers(0));
    // Asked about b, which is itself in the run, the answer is no although c above it is visible.
    // The index is meant to be that of the layer under the run. Index 7 names no layer and also
    // gives no.
    EXPECT_FALSE(doc_->HasVisibleClippedLayers(1));
    EXPECT_FALSE(doc_->HasVisibleClippedLayers(7));
    // From c the search passes over the clipping layer b and finds the plain layer a.
    EXPECT_TRUE(doc_->HasUnclippedLayerBelow(2));
    EXPECT_FALSE(doc_->HasUnclippedLayerBelow(0));
    EXPECT_TRUE(doc_->HasLayerBelow(1));
    EXPECT_FALSE(doc_->HasLayerBelow(0));

    // Kinds: 1 bit over 8 bits no; 8 over 8 yes, not while clipping; vector never.
    int32_t index = 0;
    CMangaLayer* l8 = doc_->AddLayer8(&index);
    CMangaLayer* l1 = doc_->AddLayer1(&index);
    EXPECT_FALSE(doc_->CanMergeDown());
    // Turns the 1-bit layer into an 8-bit one in place. Its 8-bit image is sized by hand so that
    // it agrees with the new kind, and the pair is now 8 bits over 8 bits.
    l1->kind = 1;
    l1->tiles8.Resize(300, 200);
    EXPECT_TRUE(doc_->CanMergeDown());
    l1->prop.color = 0xff808080u;
    EXPECT_TRUE(doc_->CanMergeDownWithColor());
    l1->prop.color = 0xff000000u;
    EXPECT_FALSE(doc_->CanMergeDownWithColor());  // black applies nothing
    l1->prop.clipping = true;
    EXPECT_FALSE(doc_->CanMergeDown());
    (void)l8;
    // Two are added so that both partners are vector layers: the refusal then comes from the kind
    // itself and not from a mismatch.
    doc_->AddVectorLayer(&index);
    doc_->AddVectorLayer(&index);
    EXPECT_FALSE(doc_->CanMergeDown());
}

TEST_F(MangaEngineLayers, MergeDownDrawsTheUpperLayerIntoTheLowerOne) {
    CMangaLayer* lower = doc_->GetActiveLayer();
    lower->prop.alpha = 200;
    lower->tiles32.SetPixel(10, 10, 0xff0000ffu);
    CMangaLayer* upper = Add32("up");
    // Offset so that part of the upper layer falls outside the lower one and is dropped.
    upper->prop.ofsx = 250;
    upper->tiles32.Resize(128, 128);
    upper->tiles32.SetPixel(10, 10, 0xffff0000u);
    // Lands at 60 + 250 = 310, beyond the lower layer's width of 300, while the pixel before it
    // lands at 260 and is kept.
    upper->tiles32.SetPixel(60, 10, 0xffff0000u);
    upper->prop.alpha = 255;
    // Cleared so that the dirty rectangle and the modified flag checked below can only come from
    // the merge.
    doc_->dirtyRect.Clear();
    doc_->modified = false;

    doc_->MergeDown(1);
    ASSERT_EQ(doc_->GetLayerCount(), 1);
    EXPECT_EQ(doc_->GetActiveLayer(), lower);
    EXPECT_EQ(lower->tiles32.GetPixel(260, 10), 0xffff0000u);
    // The upper layer does not reach this pixel, so it stays fully opaque: the lower layer's alpha
    // of 200 remains a property and is not worked into the pixels.
    EXPECT_EQ(lower->tiles32.GetPixel(10, 10), 0xff0000ffu);
    EXPECT_EQ(lower->tiles32.width, 300u);
    EXPECT_EQ(lower->prop.alpha, 200);  // the lower layer keeps its properties
    EXPECT_TRUE(doc_->modified);
    EXPECT_EQ(doc_->dirtyRect, NRECT(0, 0, 300, 200));
    // Pixel (130, 5) of the half-size level stands for columns 260 and 261 of rows 10 and 11. One
    // of those four is opaque, so its alpha is 255 / 4 = 63, which shows that the reduced levels
    // were rebuilt by the merge.
    EXPECT_EQ(lower->mipmap32.levels[1]->GetPixel(130, 5) >> 24, 0xffu / 4);
    EXPECT_TRUE(lower->IsChanged()) << "its histograms are counted again";

    // Missing layers and mismatched kinds do nothing.
    doc_->MergeDown(0);
    doc_->MergeDown(5);
    doc_->MergeDown(-1);
    int32_t index = 0;
    // An 8-bit layer above a 32-bit one: the kinds differ, so the merge leaves both in place and
    // the count stays 2.
    doc_->AddLayer8(&index)->tiles8.SetPixel(1, 1, 9);
    doc_->MergeDown(1);
    EXPECT_EQ(doc_->GetLayerCount(), 2);
}

TEST_F(MangaEngineLayers, ClippedAndMaskingLayersMergeWithTheirGroupOps) {
    // The lower pixel is 0x80808080 in every row. The multiplying clip gives 0x80 * 0x80 / 255 =
    // 0x40 per channel. A type 0 mask of alpha 0x40 leaves 0x80 - 0x40 = 0x40. Type 1 takes off
    // 0xff - 0x40 = 0xbf, which is more than 0x80, so the result stops at 0. Type 2 with an opaque
    // source has no transparency to take off.
    struct Case {
        bool clipping, masking;
        int32_t maskingType;
        uint8_t mode;
        uint32_t upper, want;
    } cases[] = {
        // Normal clipping: the colour moves toward the source, alpha kept.
        {true, false, 0, 0, 0xffff0000u, 0x80ff0000u},
        // A multiplying clip multiplies, also when merged.
        {true, false, 0, 1, 0xff808080u, 0x80404040u},
        // Masks lower the alpha: by the source alpha, or by its transparency (type 1).
        {false, true, 0, 0, 0x40000000u, 0x40808080u},
        {false, true, 1, 0, 0x40000000u, 0x00808080u},
        {true, true, 0, 0, 0xff000000u, 0x00808080u},   // both flags: merged as a mask
        {false, true, 2, 0, 0xff000000u, 0x80808080u},  // any type but 0 erases by transparency
    };
    for (const Case& c : cases) {
        CMangaEngine doc(nullptr, nullptr);
        doc.NewDocument(10, 10, 2);
        CMangaLayer* lower = doc.GetActiveLayer();
        lower->prop.mode = c.mode;
        lower->tiles32.SetPixel(1, 1, 0x80808080u);
        int32_t index = 0;
        CMangaLayer* upper = doc.AddLayer32(&index);
        upper->prop.mode = c.mode;
        upper->prop.clipping = c.clipping;
        upper->prop.masking = c.masking;
        upper->prop.maskingType = c.maskingType;
        upper->tiles32.SetPixel(1, 1, c.upper);
        doc.MergeDown(1);
        EXPECT_EQ(doc.GetLayerAt(0)->tiles32.GetPixel(1, 1), c.want) << std::hex << c.upper;
    }
}

TEST_F(MangaEngineLayers, MonoLayersMergeByCoverageAndAppliedColour) {
    // For kind 1 the values are 8-bit densities, for kind 0 single bits. Without the colour, the
    // upper density goes over the lower one: 200 over 0 gives 200. With grey 0x80 applied, full
    // coverage writes the density 255 - 128 = 127.
    struct Case {
        uint8_t kind;
        uint32_t colour;
        bool applyColor;
        uint8_t lower, upper, want;
    } cases[] = {
        {1, 0xff000000u, false, 0, 200, 200},
        {1, 0xff000000u, false, 100, 255, 255},
        {1, 0xff808080u, true, 0, 255, 127},  // density 255 - luminance 128
        {0, 0xff000000u, false, 0, 1, 1},
        {0, 0xffffffffu, true, 1, 1, 0},  // a white layer clears what lies under its ink
        {0, 0xff303030u, true, 0, 1, 1},  // a dark colour sets
    };
    for (const Case& c : cases) {
        CMangaEngine doc(nullptr, nullptr);
        doc.NewDocument(10, 10, c.kind);
        int32_t index = 0;
        // Both layers must be of one kind for a merge. The new layer is active at index 1, so the
        // query below, which looks at the active layer, and the merge of layer 1 concern the same
        // pair.
        CMangaLayer* upper = c.kind == 1 ? doc.AddLayer8(&index) : doc.AddLayer1(&index);
        upper->prop.color = c.colour;
        CMangaLayer* lower = doc.GetLayerAt(0);
        if (c.kind == 1) {
            lower->tiles8.SetPixel(2, 2, c.lower);
            upper->tiles8.SetPixel(2, 2, c.upper);
        } else {
            lower->tiles1.SetPixel(2, 2, c.lower);
            upper->tiles1.SetPixel(2, 2, c.upper);
        }
        if (c.applyColor) {
            ASSERT_TRUE(doc.CanMergeDownWithColor());
            doc.MergeDownWithColor(1);
        } else {
            doc.MergeDown(1);
        }
        const uint8_t got = c.kind == 1 ? lower->tiles8.GetPixel(2, 2) : lower->tiles1.GetPixel(2, 2);
        EXPECT_EQ(got, c.want) << int(c.kind) << " " << std::hex << c.colour;
        // The upper colour has gone into the pixels. The lower layer keeps its own black, since a
        // changed colour would be applied a second time when the layer is shown.
        EXPECT_EQ(lower->prop.color, 0xff000000u);
    }
}

// What a column of layers shows over opaque pixels, each layer drawn as the compositor draws a
// layer that is not part of a clipping group.
uint32_t Show32(uint32_t background, const std::vector<const CMangaLayer*>& stack, int32_t x, int32_t y) {
    // The stack is given from the bottom up, and each layer blends onto the result of those before
    // it.
    uint32_t pixel = background;
    for (const CMangaLayer* layer : stack) {
        TBltInfo32 op;
        op.mode = layer->GetBaseBlendOp();
        op.opacity = layer->prop.alpha;
        op.color = layer->prop.color;
        op.over = 1;
        if (layer->kind == CMangaLayer::kKind32) {
            // Turns document coordinates into the layer's own: with ofsx 3, x 10 reads column 7.
            const uint32_t s = layer->tiles32.GetPixel(x - layer->prop.ofsx, y - layer->prop.ofsy);
            BltSpan32(op, &s, 0, &pixel, 0, 1);
        } else if (layer->kind == CMangaLayer::kKind8) {
            const uint8_t s = layer->tiles8.GetPixel(x - layer->prop.ofsx, y - layer->prop.ofsy);
            BltSpan8To32(op, &s, 0, &pixel, 0, 1);
        } else {
            const uint8_t s = layer->tiles1.GetPixel(x - layer->prop.ofsx, y - layer->prop.ofsy);
            BltSpan1To32(op, &s, 0, &pixel, 0, 1);
        }
    }
    return pixel;
}

// Compares the four bytes one by one, alpha included, and returns the largest gap, so errors in
// several channels do not add up.
int MaxChannelDifference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8)
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// Merging two layers of the same multiply, add or inverse mode keeps the picture: over random
// backgrounds each pixel shows as it did before the merge (within the rounding of the blends).
TEST_F(MangaEngineLayers, SameModeMergeKeepsThePicture) {
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    const uint32_t backgrounds[] = {0xffffffffu, 0xff000000u, 0xff8040c0u, 0xff20e060u};
    for (uint8_t mode : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        for (uint8_t kind : {uint8_t(2), uint8_t(1)}) {
            for (uint8_t lowerAlpha : {uint8_t(255), uint8_t(150)}) {
                CMangaEngine doc(nullptr, nullptr);
                doc.NewDocument(64, 16, kind);
                CMangaLayer* lower = doc.GetActiveLayer();
                int32_t index = 0;
                CMangaLayer* upper = kind == 2 ? doc.AddLayer32(&index) : doc.AddLayer8(&index);
                for (CMangaLayer* l : {lower, upper}) {
                    l->prop.mode = mode;
                    l->prop.color = 0xff000000u;
                }
                lower->prop.alpha = lowerAlpha;
                // The upper alpha disappears with its layer and has to be worked into the merged
                // pixels. The lower alpha stays a property and is applied again on showing, so the
                // run with 150 checks that the merge allows for it.
                upper->prop.alpha = 180;
                upper->prop.ofsx = 3;  // the layers overlap shifted
                for (int32_t y = 0; y < 16; ++y) {
                    for (int32_t x = 0; x < 64; ++x) {
                        if (kind == 2) {
                            // Regular columns are left fully clear so that paint over nothing,
                            // nothing over paint and nothing over nothing all occur. At x 10 both
                            // layers are clear, since 10 % 5 and, after the shift of 3, (10 - 3) %
                            // 7 are 0.
                            lower->tiles32.SetPixel(x, y, x % 5 == 0 ? 0 : uint32_t(gen()));
                            upper->tiles32.SetPixel(x, y, x % 7 == 0 ? 0 : uint32_t(gen()));
                        } else {
                            lower->tiles8.SetPixel(x, y, uint8_t(gen()));
                            upper->tiles8.SetPixel(x, y, uint8_t(gen()));
                        }
                    }
                }
                // Recorded before the merge, which overwrites the lower pixels and removes the
                // upper layer.
                std::vector<uint32_t> before;
                for (uint32_t bg : backgrounds)
                    for (int32_t y = 0; y < 16; ++y)
                        for (int32_t x = 0; x < 64; ++x) before.push_back(Show32(bg, {lower, upper}, x, y));

                doc.MergeDown(1);
                ASSERT_EQ(doc.GetLayerCount(), 1);
                EXPECT_EQ(lower->prop.mode, mode);
                // Walks the recorded pixels in sequence, so the loops below must nest as the
                // recording ones did: background, then y, then x.
                size_t i = 0;
                int worst = 0;
                for (uint32_t bg : backgrounds)
                    for (int32_t y = 0; y < 16; ++y)
                        for (int32_t x = 0; x < 64; ++x)
                            worst =
                                std::max(worst, MaxChannelDifference(before[i++], Show32(bg, {lower}, x, y)));
                EXPECT_LE(worst, 3) << "mode " << int(mode) << " kind " << int(kind) << " alpha "
                                    << int(lowerAlpha);
            }
        }
    }

    // Two opaque 50 % grey multiply layers darken white to a quarter, merged as well.
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(4, 4, 2);
    CMangaLayer* lower = doc.GetActiveLayer();
    lower->prop.mode = 1;
    lower->tiles32.SetPixel(0, 0, 0xff808080u);
    int32_t index = 0;
    CMangaLayer* upper = doc.AddLayer32(&index);
    upper->prop.mode = 1;
    upper->tiles32.SetPixel(0, 0, 0xff808080u);
    doc.MergeDown(1);
    // White times 0x80 gives 0x80, and 0x80 * 0x80 / 255 is about 0x40. One step of rounding is
    // allowed.
    EXPECT_LE(MaxChannelDifference(Show32(0xffffffffu, {lower}, 0, 0), 0xff404040u), 1);

    // 1-bit inverse layers: where both have ink, the picture is unchanged.
    CMangaEngine mono(nullptr, nullptr);
    mono.NewDocument(4, 4, 0);
    CMangaLayer* m0 = mono.GetActiveLayer();
    m0->prop.mode = 3;
    // The ink covers the four cases: x 0 only below, x 1 in both, x 2 only above, x 3 in neither.
    // Inverting twice at x 1 gives the background back, so the merged layer must show no inversion
    // there.
    m0->tiles1.SetPixel(0, 0, 1);
    m0->tiles1.SetPixel(1, 0, 1);
    CMangaLayer* m1 = mono.AddLayer1(&index);
    m1->prop.mode = 3;
    m1->tiles1.SetPixel(1, 0, 1);
    m1->tiles1.SetPixel(2, 0, 1);
    std::vector<uint32_t> shown;
    for (int32_t x = 0; x < 4; ++x) shown.push_back(Show32(0xff336699u, {m0, m1}, x, 0));
    mono.MergeDown(1);
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Show32(0xff336699u, {m0}, x, 0), shown[size_t(x)]) << x;
}

TEST_F(MangaEngineLayers, LinkGroupsFormAndDissolve) {
    Add32("b");
    Add32("c");
    // Add32 left c active. Links are made with the active layer, so a has to be active for the
    // toggles that follow.
    doc_->SetActiveLayer(0);
    CMangaLayer* a = doc_->GetLayerAt(0);
    CMangaLayer* b = doc_->GetLayerAt(1);
    CMangaLayer* c = doc_->GetLayerAt(2);
    // Neither layer has a group yet, so both take the first number, 0. When c is toggled next, it
    // joins the group a already has.
    doc_->ToggleLayerLink(1);
    EXPECT_EQ(a->group, 0);
    EXPECT_EQ(b->group, 0);
    doc_->ToggleLayerLink(2);
    EXPECT_EQ(c->group, 0);
    doc_->ToggleLayerLink(1);  // b leaves; a and c stay linked
    EXPECT_EQ(b->group, -1);
    EXPECT_EQ(c->group, 0);
    doc_->ToggleLayerLink(2);  // a alone in its group returns to -1
    EXPECT_EQ(a->group, -1);
    EXPECT_EQ(c->group, -1);

    // A second group takes the next number; joining moves a layer out of its former group.
    doc_->ToggleLayerLink(1);
    doc_->SetActiveLayer(2);
    c->group = -1;
    CMangaLayer* d = Add32("d");
    doc_->SetActiveLayer(3);
    doc_->ToggleLayerLink(2);
    // Group 0 is still held by a and b, so the new pair gets 1.
    EXPECT_EQ(d->group, 1);
    EXPECT_EQ(c->group, 1);
    doc_->ToggleLayerLink(0);  // a joins group 1; b is left alone in group 0
    EXPECT_EQ(a->group, 1);
    EXPECT_EQ(b->group, -1);

    // The active layer itself and indexes out of range do nothing.
    doc_->ToggleLayerLink(3);
    doc_->ToggleLayerLink(4);
    doc_->ToggleLayerLink(-1);
    EXPECT_EQ(d->group, 1);
}

TEST_F(MangaEngineLayers, VectorObjectsAreInsertedCurrentAndAlone) {
    int32_t index = 0;
    CMangaLayer* raster = doc_->GetActiveLayer();
    EXPECT_EQ(doc_->InsertVectorObject(raster, 0), nullptr);
    EXPECT_EQ(doc_->InsertVectorObject(nullptr, 0), nullptr);
    EXPECT_EQ(doc_->GetActiveVectorObjects(), nullptr);
    CMangaLayer* layer = doc_->AddVectorLayer(&index);
    EXPECT_EQ(doc_->GetActiveVectorObjects(), &layer->objects);

    // The order grows as first; first, second; front, first, second; and then outside at the end,
    // because 99 is past the count and the object stays where it was appended.
    CMangaVector* first = doc_->InsertVectorObject(layer, 0);
    CMangaVector* second = doc_->InsertVectorObject(layer, 1);  // = the count: appended
    CMangaVector* front = doc_->InsertVectorObject(layer, 0);
    CMangaVector* outside = doc_->InsertVectorObject(layer, 99);  // left at the end
    ASSERT_EQ(layer->objects.Count(), 4);
    EXPECT_EQ(layer->objects.Get(0), front);
    EXPECT_EQ(layer->objects.Get(1), first);
    EXPECT_EQ(layer->objects.Get(2), second);
    EXPECT_EQ(layer->objects.Get(3), outside);
    EXPECT_EQ(outside->owner, doc_.get());
    EXPECT_EQ(layer->objects.items.current, 3);
    EXPECT_EQ(layer->objects.CountSelected(), 1);
    EXPECT_TRUE(layer->objects.IsSelected(3));

    // Here index is the number of the vector layer. The calls after it fail for a different reason
    // each: object past the end, negative object, no such layer, and a layer that is not a vector
    // layer.
    EXPECT_EQ(doc_->GetVectorObjectAt(index, 1), first);
    EXPECT_EQ(doc_->GetVectorObjectAt(index, 4), nullptr);
    EXPECT_EQ(doc_->GetVectorObjectAt(index, -1), nullptr);
    EXPECT_EQ(doc_->GetVectorObjectAt(index + 1, 0), nullptr);
    EXPECT_EQ(doc_->GetVectorObjectAt(0, 0), nullptr);
    EXPECT_EQ(doc_->GetLayerAt(index + 1), nullptr);
    EXPECT_EQ(doc_->GetLayerAt(-1), nullptr);

    while (layer->objects.Count() < 1024) ASSERT_NE(doc_->InsertVectorObject(layer, 0), nullptr);
    EXPECT_EQ(doc_->InsertVectorObject(layer, 0), nullptr);
    // The limit is 1024 objects, and the refused insertion must not lengthen the list of flags,
    // which runs in step with the objects.
    EXPECT_EQ(layer->objects.selected.count, 1024);
}

}  // namespace
}  // namespace tavu

namespace tavu {
namespace {

// Undo puts layers and objects back at stored indexes and takes them away again; an index that
// names no item does nothing.
TEST(MangaEngineRestore, StoredIndexesAreCheckedBeforeUse) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(40, 40, 2);
    int32_t index = 0;
    doc.AddLayer8(&index);
    doc.AddLayer1(&index);
    doc.AddLayer32(&index);  // 4 layers, 3 active
    doc.SetActiveLayer(2);
    CMangaLayer* removed = doc.GetLayerAt(2);
    removed->prop.name = "two";

    // With four layers, 4 is one past the last and names nothing to remove, yet it is a valid
    // place to insert. The first index refused for insertion is therefore 5.
    EXPECT_FALSE(doc.RemoveLayerAt(4));
    EXPECT_FALSE(doc.RemoveLayerAt(-1));
    EXPECT_EQ(doc.InsertLayerAt(5), nullptr);
    EXPECT_EQ(doc.InsertLayerAt(-1), nullptr);
    EXPECT_EQ(doc.GetLayerCount(), 4);
    EXPECT_EQ(doc.layers.selected.count, 4);

    EXPECT_TRUE(doc.RemoveLayerAt(2));
    EXPECT_EQ(doc.GetLayerCount(), 3);
    // The layer below the removed one becomes active, unlike DeleteLayer, where the layer that
    // slides into the freed index takes over.
    EXPECT_EQ(doc.GetActiveLayerIndex(), 1);
    CMangaLayer* back = doc.InsertLayerAt(2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(doc.GetLayerAt(2), back);
    EXPECT_EQ(back->owner, &doc);
    EXPECT_EQ(doc.GetActiveLayerIndex(), 2);
    EXPECT_EQ(doc.layers.CountSelected(), 1);
    EXPECT_TRUE(doc.layers.IsSelected(2));
    EXPECT_NE(doc.InsertLayerAt(4), nullptr);  // at the end
    EXPECT_TRUE(doc.RemoveLayerAt(0));
    // There is no layer below index 0, so the active number stops at 0.
    EXPECT_EQ(doc.GetActiveLayerIndex(), 0);

    CMangaLayer* vec = doc.AddVectorLayer(&index);
    EXPECT_EQ(doc.InsertObjectAt(doc.GetLayerAt(0), 0), nullptr);  // not a vector layer
    // In an empty list only index 0 is accepted. InsertVectorObject would append here, but a
    // stored index that does not fit is refused.
    EXPECT_EQ(doc.InsertObjectAt(vec, 1), nullptr);
    CMangaVector* a = doc.InsertObjectAt(vec, 0);
    CMangaVector* b = doc.InsertObjectAt(vec, 0);
    // The second insertion at 0 pushed a up to index 1, so 2 equals the count and c goes to the
    // end: b, a, c.
    CMangaVector* c = doc.InsertObjectAt(vec, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(vec->objects.Get(0), b);
    EXPECT_EQ(vec->objects.Get(1), a);
    EXPECT_EQ(c->owner, &doc);
    EXPECT_EQ(vec->objects.items.current, 2);
    EXPECT_EQ(vec->objects.CountSelected(), 1);

    EXPECT_FALSE(doc.RemoveObjectAt(vec, 3));
    EXPECT_FALSE(doc.RemoveObjectAt(nullptr, 0));
    EXPECT_TRUE(doc.RemoveObjectAt(vec, 2));
    EXPECT_EQ(vec->objects.items.current, 1);  // the object below becomes the only selected one
    EXPECT_TRUE(vec->objects.IsSelected(1));
    EXPECT_EQ(vec->objects.CountSelected(), 1);
    EXPECT_TRUE(doc.RemoveObjectAt(vec, 0));
    EXPECT_EQ(vec->objects.Count(), 1);
    EXPECT_EQ(vec->objects.CountSelected(), 1);

    // One object is left, so 5 is out of range and the current object stays 0. A null list is
    // likewise passed over.
    SelectSingleVector(&vec->objects, 5);  // ignored
    SelectSingleVector(nullptr, 0);
    EXPECT_EQ(vec->objects.items.current, 0);
}

}  // namespace
}  // namespace tavu
