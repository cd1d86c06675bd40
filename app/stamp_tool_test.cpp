// The stamp tool in its pattern mode as a user reaches it: the pattern chosen in the brush window's
// pattern page is what a drag with the stamp paints, on 8-bit and 32-bit layers.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "document/manga_control.h"
#include "document/manga_layer.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/brushes/texture_view.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_timer.h"
#include "shortcuts/shortcut_commands.h"

using namespace tavu;
using namespace platform;

namespace {

class StampTool : public ShellFixture {
protected:
    void SetUp() override {
        auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
        ASSERT_NE(toolbar, nullptr);
        toolbar->SelectTool(cmdToolStamp, true);
        ASSERT_NE(FormControl, nullptr);
        ASSERT_NE(FormBrush, nullptr);
    }
    void TearDown() override {
        test::ChooseComboItem(FormControl->ComboBoxStampMode, 0);
        ShellFixture::TearDown();
    }
    // The tool options window's timer copies its controls into the paint state.
    static void Tick() { FormControl->TimerUpdate->OnTimer(FormControl->TimerUpdate); }
    // Pixels of the active layer along the middle line of the drag: how many hold the tone's ink and how
    // many its gaps (no ink at 8 bits; at 32 bits the tone's white, where the plain stamp would have
    // painted the foreground black).
    static void CountInk(TMDIChild* child, int cx, int cy, int* ink, int* gaps) {
        const CMangaLayer* layer = child->document->GetActiveLayer();
        *ink = *gaps = 0;
        for (int x = cx - 30; x <= cx + 30; ++x) {
            const uint32_t p = layer->tiles32.GetPixel(x, cy);
            const bool inked = layer->kind == CMangaLayer::kKind8 ? layer->tiles8.GetPixel(x, cy) != 0
                                                                  : (p >> 24) != 0 && (p & 0xFFFFFFu) == 0;
            ++(inked ? *ink : *gaps);
        }
    }
};

TEST_F(StampTool, PatternModePaintsThePatternChosenInTheBrushWindow) {
    // The user picks the first tone of the pattern page, then the stamp's pattern mode.
    PickFirstTone();
    if (HasFatalFailure()) return;
    test::ChooseComboItem(FormControl->ComboBoxStampMode, 1);
    Tick();
    const CMangaControl* paint = main_->paintState;
    EXPECT_TRUE(paint->stampTexture32 || paint->stampTexture8 || paint->stampTexture1);

    for (const uint8_t kind : {CMangaLayer::kKind8, CMangaLayer::kKind32}) {
        TMDIChild* child = NewWindow();
        ASSERT_NE(child, nullptr);
        int32_t index = 0;
        if (kind == CMangaLayer::kKind8)
            child->document->AddLayer8(&index);
        else
            child->document->AddLayer32(&index);
        child->document->SetActiveLayer(index);
        child->SetZoom(1.0);
        test::Pump();
        Tick();
        int cx = 0, cy = 0;
        DragAcrossTheMiddle(child, &cx, &cy);
        int ink = 0, gaps = 0;
        CountInk(child, cx, cy, &ink, &gaps);
        // A tone has both: ink where its dots are and none between them.
        EXPECT_GT(ink, 0) << int(kind);
        EXPECT_GT(gaps, 0) << int(kind);
        child->undo.Clear();
        child->document->modified = false;
        child->Close();
        test::Pump();
    }
}

}  // namespace
