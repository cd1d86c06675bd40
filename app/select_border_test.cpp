// Select > "選択境界の描画(&B)..." as a user draws a selection's border: a rectangle selected with the
// mouse, Ctrl+B, the side and width chosen in the dialog, OK. The band lands in the active layer in
// the foreground colour, inside, outside or astride the edge, as one undo step that undo takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/selection_dialogs.h"
#include "document/undo_data.h"
#include "document/manga_control.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_edit.h"
#include "platform/forms_up_down.h"
#include "platform/input_key_state.h"
#include "platform/input_virtual_keys.h"
#include "shortcuts/shortcut_commands.h"

using namespace tavu;
using namespace platform;

namespace {

// The selected rectangle, canvas pixels.
constexpr int32_t kLeft = 100, kTop = 80, kRight = 300, kBottom = 240;

class SelectBorder : public ShellFixture {
protected:
    void SetUp() override {
        ClearKeyStates();
        toolbar_ = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
        ASSERT_NE(toolbar_, nullptr);
    }
    void TearDown() override {
        ClearKeyStates();
        ShellFixture::TearDown();
    }
    // A new page of 400 x 320 pixels whose upper layer has the depth of the new-image dialog's
    // entry (0 one bit, 1 eight bits, 2 32 bits), a rectangle selected over its middle with the
    // mouse, and a red foreground.
    TMDIChild* PageWithSelection(int layerEntry) {
        test::RunSoon([layerEntry] {
            TFormNew& form = NewImageForm();
            form.PageControl->SetActivePageIndex(0);
            form.ComboBoxDpi->SetText("600");
            form.SizeEdit.SetSize(kUnitPixel, kUnitPixel, 400, 320, 600);
            form.ComboBoxLayer->SetItemIndex(layerEntry);
            form.ComboBoxAlpha->SetItemIndex(1);
            form.BackColor = 0xFFFFFFFFu;
            form.BitBtnOk->Click();
        });
        EXPECT_TRUE(main_->ChooseMenuItem("FileNewItem"));
        test::Pump();
        TMDIChild* child = main_->GetActiveChild();
        if (!child) return nullptr;
        child->SetZoom(1.0);
        test::Pump();
        toolbar_->SelectTool(cmdToolSelectRect, true);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        child->view.CanvasToWindow(kLeft, kTop, &x0, &y0);
        child->view.CanvasToWindow(kRight, kBottom, &x1, &y1);
        test::MouseMove(child, int(x0), int(y0));
        test::MouseDown(child, int(x0), int(y0));
        test::MouseMove(child, int(x0 + x1) / 2, int(y0 + y1) / 2);
        test::MouseMove(child, int(x1), int(y1));
        test::MouseUp(child, int(x1), int(y1));
        test::Pump();
        main_->paintState->SetForeColor(0xffff0000u);
        return child;
    }
    // Ctrl+B; in the dialog the side chosen (-1 keeps the proposed one) and the width typed, then OK.
    void DrawBorder(TMDIChild* child, int side, const std::string& width) {
        bool shown = false;
        test::RunSoon([&] {
            shown = test::ModalWindowShown();
            TFormSelectBorder& form = SelectBorderForm();
            proposedSide_ = form.ComboBox->ItemIndex();
            proposedWidth_ = form.Edit->Text();
            if (side >= 0) test::ChooseComboItem(form.ComboBox, side);
            if (!width.empty()) {
                form.Edit->SetFocus();
                test::KeyPressInFocus('A', ssCtrl);
                test::TypeInFocus(width);
            }
            test::Click(form.BitBtnOk, 10, 10);
        });
        AdvanceClock(1000);
        test::KeyDown(child, VK_CONTROL, ssCtrl);
        test::KeyDown(child, 'B', ssCtrl);
        test::KeyUp(child, 'B', ssCtrl);
        test::KeyUp(child, VK_CONTROL, 0);
        test::Pump();
        EXPECT_TRUE(shown) << "Ctrl+B opened the border dialog";
    }
    // Every pixel of the layer, as its depth holds it.
    static std::vector<uint32_t> Pixels(const CMangaLayer* layer) {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 400; ++x) out.push_back(Pixel(layer, x, y));
        return out;
    }
    static uint32_t Pixel(const CMangaLayer* layer, int32_t x, int32_t y) {
        switch (layer->kind) {
            case CMangaLayer::kKind32: return layer->tiles32.GetPixel(x, y);
            case CMangaLayer::kKind8: return layer->tiles8.GetPixel(x, y);
            default: return layer->tiles1.GetPixel(x, y);
        }
    }
    TFormToolbar* toolbar_ = nullptr;
    // What the dialog offered when it opened.
    int proposedSide_ = -1;
    std::string proposedWidth_;
};

TEST_F(SelectBorder, TheBandIsPaintedOnEachSideOnEveryDepthAndUndoTakesItBack) {
    struct Case {
        int side;           // 0 inside, 1 outside, 2 on the border
        const char* width;  // typed
        int32_t outside;    // pixels of the band outside the selection
        int32_t inside;     // and inside it
    };
    const Case cases[] = {{0, "1", 0, 1}, {1, "1", 1, 0}, {2, "1", 1, 0},
                          {0, "4", 0, 4}, {1, "3", 3, 0}, {2, "4", 2, 2}};
    // The dialog proposes the side and width last chosen, from the previous case on.
    const Case* previous = nullptr;
    for (const int entry : {2, 1, 0}) {
        TMDIChild* child = PageWithSelection(entry);
        ASSERT_NE(child, nullptr);
        CMangaSelect* select = child->document->GetActiveSelect();
        ASSERT_TRUE(select && select->mask.HasTiles());
        ASSERT_EQ(select->mask.GetPixel(kLeft, kTop), 255u);
        ASSERT_EQ(select->mask.GetPixel(kLeft - 1, kTop), 0u);
        CMangaLayer* layer = main_->GetActiveLayer();
        ASSERT_TRUE(layer->IsRaster());
        const uint32_t band = layer->kind == CMangaLayer::kKind32 ? 0xffff0000u
                              : layer->kind == CMangaLayer::kKind8 ? 255u - 76u  // ink of red
                                                                   : 1u;
        for (const Case& c : cases) {
            SCOPED_TRACE("layer entry " + std::to_string(entry) + ", side " + std::to_string(c.side) + ", width " +
                         c.width);
            const std::vector<uint32_t> before = Pixels(layer);
            child->undo.Clear();
            DrawBorder(child, c.side, c.width);
            if (previous) {
                EXPECT_EQ(proposedSide_, previous->side);
                EXPECT_EQ(proposedWidth_, previous->width);
            }
            previous = &c;
            ASSERT_EQ(child->undo.count, 1);
            EXPECT_EQ(child->undo.PeekUndo()->caption, "Fill (Border)");
            // Along the middle of the left edge and of the top edge, from outside in.
            const int32_t midY = (kTop + kBottom) / 2, midX = (kLeft + kRight) / 2;
            for (int32_t d = -6; d < 6; ++d) {
                const bool inBand = d < 0 ? -d <= c.outside : d < c.inside;
                EXPECT_EQ(Pixel(layer, kLeft + d, midY), inBand ? band : before[size_t(midY * 400 + kLeft + d)])
                    << "left edge " << d;
                EXPECT_EQ(Pixel(layer, midX, kTop + d), inBand ? band : before[size_t((kTop + d) * 400 + midX)])
                    << "top edge " << d;
            }
            // The middle of the selection is untouched.
            EXPECT_EQ(Pixel(layer, midX, midY), before[size_t(midY * 400 + midX)]);
            ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
            EXPECT_TRUE(Pixels(layer) == before) << "undo restores the layer";
        }
        child->undo.Clear();
        child->document->modified = false;
        child->Close();
        test::Pump();
    }
}

}  // namespace
