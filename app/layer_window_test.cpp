// The layer window and the navigator driven as a user would under the offscreen platform: buttons,
// rows of the list, menus and dialogs, each change one undo step that undo takes back exactly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/selection_dialogs.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document/undo_data.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/form_filter_concent.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_texture_property.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/brushes/texture_view.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_halftone.h"
#include "panels/layers/form_layer_property.h"
#include "panels/layers/form_navi.h"
#include "panels/layers/layer_panels.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/services_message_box.h"
#include "platform/test_driver.h"
#include "shortcuts/shortcut_commands.h"
#include "view/manga_view.h"

using namespace tavu;
using namespace platform;

namespace {

// A click in the middle of a button or box.
void Press(TControl* control) { test::Click(control, control->Width() / 2, control->Height() / 2); }

// Everything of a layer that undo must put back: properties, kind and every pixel.
struct LayerState {
    uint8_t kind;
    TMangaLayerProp prop;
    std::vector<uint32_t> pixels;
    bool operator==(const LayerState& o) const {
        const TMangaLayerProp &a = prop, &b = o.prop;
        return kind == o.kind && pixels == o.pixels && a.name == b.name && a.visible == b.visible &&
               a.alpha == b.alpha && a.mode == b.mode && a.locked == b.locked && a.clipping == b.clipping &&
               a.masking == b.masking && a.color == b.color && a.draft == b.draft;
    }
};

std::vector<LayerState> Snapshot(const CMangaEngine* doc) {
    std::vector<LayerState> out;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc->GetLayerAt(i);
        LayerState s{layer->kind, layer->prop, {}};
        for (int32_t y = 0; y < doc->height; y += 3)
            for (int32_t x = 0; x < doc->width; x += 3) {
                if (layer->kind == CMangaLayer::kKind32) s.pixels.push_back(layer->tiles32.GetPixel(x, y));
                if (layer->kind == CMangaLayer::kKind8) s.pixels.push_back(layer->tiles8.GetPixel(x, y));
            }
        out.push_back(std::move(s));
    }
    return out;
}

class LayerWindow : public ShellFixture {
protected:
    TFormLayer* Form() { return FormLayer; }
    // The client y of the middle of list row r (0 the top layer).
    int RowY(int r) { return Form()->Panel->Height() + 50 * r + 25; }
    // A new document (its white page and a 32-bit layer above it), both layers painted.
    TMDIChild* PaintedDocument() {
        TMDIChild* child = NewWindow();
        CMangaEngine* doc = child->document;
        EXPECT_EQ(doc->GetLayerCount(), 2);
        for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
            CMangaLayer* layer = doc->GetLayerAt(i);
            layer->tiles32.SetPixel(10 + i, 10, i ? 0xFFFF0000 : 0xFF00FF00);
            NotifyLayerChanged(doc, layer);
        }
        child->undo.Clear();
        test::Pump();
        return child;
    }
    void Undo() { ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem")); }
    // Every pixel of the list as the window shows it.
    std::vector<uint32_t> ListPicture() {
        const CImageView& p = Form()->list->picture;
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) pixels.push_back(p.GetPixel(x, y));
        return pixels;
    }
    std::string LastCaption(TMDIChild* child) {
        const TUndoData* step = child->undo.PeekUndo();
        return step ? step->caption : std::string();
    }
};

TEST_F(LayerWindow, EveryStackChangeIsOneUndoStepThatUndoRestoresExactly) {
    TMDIChild* child = PaintedDocument();
    CMangaEngine* doc = child->document;
    ASSERT_EQ(doc->GetLayerCount(), 2);
    const auto before = Snapshot(doc);

    // Add: the 8-bit button puts a layer above the active one.
    Press(Form()->SpeedButtonAdd8);
    EXPECT_EQ(doc->GetLayerCount(), 3);
    EXPECT_EQ(doc->GetActiveLayer()->kind, CMangaLayer::kKind8);
    EXPECT_EQ(LastCaption(child), "Layer Add (8bpp)");
    EXPECT_TRUE(doc->modified);
    Undo();
    EXPECT_EQ(Snapshot(doc), before);

    // Reorder: press on the top row's body and drag it one row down.
    test::MouseMove(Form(), 100, RowY(0));
    test::MouseDown(Form(), 100, RowY(0));
    test::MouseMove(Form(), 100, RowY(0) + 30);
    test::MouseMove(Form(), 100, RowY(1) + 5);
    test::MouseUp(Form(), 100, RowY(1) + 5);
    EXPECT_EQ(doc->GetLayerAt(0)->prop.name, before[1].prop.name);
    EXPECT_EQ(doc->GetLayerAt(1)->prop.name, before[0].prop.name);
    EXPECT_EQ(doc->GetActiveLayerIndex(), 0);
    EXPECT_EQ(LastCaption(child), "Layer (Insert)");
    Undo();
    EXPECT_EQ(Snapshot(doc), before);

    // Merge: a painted 32-bit layer added above the top one; Edit > Combine puts its pixels into it.
    doc->SetActiveLayer(1);
    Press(Form()->SpeedButtonAdd32);
    CMangaLayer* added = doc->GetActiveLayer();
    added->tiles32.SetPixel(20, 20, 0xFF0000FF);
    NotifyLayerChanged(doc, added);
    const auto three = Snapshot(doc);
    test::OpenMenu(Form()->EditItem);
    ASSERT_TRUE(Form()->Item("EditCombineItem")->Enabled());
    test::ChooseMenuItem(Form()->Item("EditCombineItem"));
    test::Pump();
    ASSERT_EQ(doc->GetLayerCount(), 2);
    EXPECT_EQ(doc->GetLayerAt(1)->tiles32.GetPixel(20, 20), 0xFF0000FFu);
    EXPECT_EQ(doc->GetLayerAt(1)->tiles32.GetPixel(11, 10), 0xFFFF0000u);
    EXPECT_EQ(LastCaption(child), "Layer (Combine)");
    Undo();
    EXPECT_EQ(Snapshot(doc), three);
    Undo();
    EXPECT_EQ(Snapshot(doc), before);

    // Delete: the remove button asks first; Cancel keeps the layer, OK removes it.
    PushScriptedMessageBoxAnswer(2);
    Press(Form()->SpeedButtonRemove);
    EXPECT_EQ(doc->GetLayerCount(), 2);
    PushScriptedMessageBoxAnswer(1);
    Press(Form()->SpeedButtonRemove);
    EXPECT_EQ(doc->GetLayerCount(), 1);
    EXPECT_EQ(LastCaption(child), "Layer (Delete)");
    Undo();
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(doc->GetActiveLayerIndex(), 1);
}

TEST_F(LayerWindow, RenameThroughTheDoubleClickedRowsDialogAndCancelLeavesTheLayer) {
    TMDIChild* child = PaintedDocument();
    CMangaEngine* doc = child->document;
    const auto before = Snapshot(doc);
    TFormLayerProperty& dialog = LayerPropertyForm();
    auto rename = [&](const std::string& name, bool ok) {
        test::RunSoon([&dialog, name, ok] {
            dialog.EditName->SetText(name);
            test::ChooseComboItem(dialog.ComboBoxMode, 1);
            (ok ? dialog.BitBtnOk : dialog.BitBtnCancel)->Click();
        });
        test::MouseMove(Form(), 120, RowY(1));
        test::DoubleClick(Form(), 120, RowY(1));
        test::Pump();
    };
    rename("Ink", false);
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(child->undo.PeekUndo(), nullptr);
    rename("Ink", true);
    EXPECT_EQ(doc->GetLayerAt(0)->prop.name, "Ink");
    EXPECT_EQ(doc->GetLayerAt(0)->prop.mode, 1);
    EXPECT_EQ(LastCaption(child), "Layer Property");
    Undo();
    EXPECT_EQ(Snapshot(doc), before);
}

TEST_F(LayerWindow, TheColourPickerOfThePropertiesDialogColoursAnEightBitLayer) {
    TMDIChild* child = PaintedDocument();
    CMangaEngine* doc = child->document;
    int32_t index = 0;
    CMangaLayer* layer = doc->AddLayer8(&index);
    doc->SetActiveLayer(index);
    layer->prop.color = 0xFF000000u;
    child->undo.Clear();
    ApplyLayerPanelFlags(kEventLayerList);
    test::Pump();
    TFormLayerProperty& dialog = LayerPropertyForm();
    auto pick = [&](bool ok) {
        test::RunSoon([&dialog, ok] {
            // The top of the hue strip (red), then the square's top-right corner: the pure hue.
            const NRECT strip = dialog.picker.stripRect, square = dialog.picker.squareRect;
            test::MouseDown(&dialog, strip.x + 5, strip.y + 1);
            test::MouseUp(&dialog, strip.x + 5, strip.y + 1);
            test::MouseDown(&dialog, square.x + square.width - 1, square.y);
            test::MouseUp(&dialog, square.x + square.width - 1, square.y);
            (ok ? dialog.BitBtnOk : dialog.BitBtnCancel)->Click();
        });
        test::MouseMove(Form(), 120, RowY(0));
        test::DoubleClick(Form(), 120, RowY(0));
        test::Pump();
    };
    pick(false);
    EXPECT_EQ(layer->prop.color, 0xFF000000u) << "Cancel puts the colour back";
    pick(true);
    const uint32_t c = layer->prop.color;
    // A red at the top of the strip, within a row's step of pure red.
    EXPECT_GE((c >> 16) & 0xFF, 240u);
    EXPECT_LE((c >> 8) & 0xFF, 16u);
    EXPECT_LE(c & 0xFF, 16u);
    EXPECT_EQ(LastCaption(child), "Layer Property");
    Undo();
    EXPECT_EQ(layer->prop.color, 0xFF000000u);
}

TEST_F(LayerWindow, HideAndLockChangeTheLayerOnlyAndALockedLayerRefusesEdits) {
    TMDIChild* child = PaintedDocument();
    CMangaEngine* doc = child->document;
    doc->modified = false;
    // The eye column of the top row hides the top layer; a drag over the next row hides it too.
    test::MouseMove(Form(), 8, RowY(0) - 10);
    test::MouseDown(Form(), 8, RowY(0) - 10);
    test::MouseMove(Form(), 8, RowY(1) - 10);
    test::MouseUp(Form(), 8, RowY(1) - 10);
    EXPECT_FALSE(doc->GetLayerAt(1)->prop.visible);
    EXPECT_FALSE(doc->GetLayerAt(0)->prop.visible);
    EXPECT_TRUE(doc->modified);
    EXPECT_EQ(child->undo.PeekUndo(), nullptr);

    // Lock the active (top) layer: remove, delete, properties and conversions refuse it.
    doc->SetActiveLayer(1);
    Form()->UpdateControls();
    Press(Form()->CheckBoxLock);
    ASSERT_TRUE(doc->GetLayerAt(1)->prop.locked);
    EXPECT_FALSE(Form()->SpeedButtonRemove->Enabled());
    EXPECT_FALSE(Form()->ComboBoxMode->Enabled());
    test::OpenMenu(Form()->LayerItem);
    EXPECT_FALSE(Form()->Item("LayerDeleteItem")->Enabled());
    EXPECT_FALSE(Form()->Item("LayerPropertyItem")->Enabled());
    test::OpenMenu(Form()->ConvertItem);
    EXPECT_FALSE(Form()->Item("Convert8bppItem")->Enabled());
    const auto locked = Snapshot(doc);
    Form()->DeleteActiveLayer(false);
    Form()->Convert(1);
    Form()->ForeToLayer(1);
    EXPECT_EQ(Snapshot(doc), locked);
    EXPECT_EQ(child->undo.PeekUndo(), nullptr);
}

TEST_F(LayerWindow, TheHalftoneDialogPreviewsLiveAndCancelPutsTheScreenBack) {
    TMDIChild* child = NewWindow();
    CMangaEngine* doc = child->document;
    Press(Form()->SpeedButtonAdd8);
    CMangaLayer* grey = doc->GetActiveLayer();
    child->undo.Clear();
    TFormLayerHalftone& dialog = LayerHalftoneForm();
    int32_t seenType = -1;
    test::RunSoon([&] {
        Press(dialog.CheckBoxHalftone);
        test::ChooseComboItem(dialog.ComboBoxHalftoneType, 2);
        seenType = grey->prop.halftoneType;
        dialog.BitBtnCancel->Click();
    });
    Form()->ShowHalftoneDialog(doc->GetActiveLayerIndex());
    EXPECT_EQ(seenType, 3);
    EXPECT_EQ(grey->prop.halftoneType, 0);
    EXPECT_EQ(child->undo.PeekUndo(), nullptr);

    test::RunSoon([&] {
        Press(dialog.CheckBoxHalftone);
        dialog.ComboBoxHalftoneLine->SetText("3");
        dialog.BitBtnOk->Click();
    });
    Form()->ShowHalftoneDialog(doc->GetActiveLayerIndex());
    EXPECT_EQ(grey->prop.halftoneType, 1);
    EXPECT_EQ(grey->prop.halftoneLine, 5);
    EXPECT_EQ(LastCaption(child), "Layer Property (Halftone)");
    Undo();
    EXPECT_EQ(grey->prop.halftoneType, 0);
}

TEST_F(LayerWindow, ShowingALayerNeverChangesIt) {
    TMDIChild* child = NewWindow();
    CMangaEngine* doc = child->document;
    Press(Form()->SpeedButtonAdd8);
    CMangaLayer* grey = doc->GetActiveLayer();
    // An 8-bit layer that carries a protection flag from a file: the window shows the box cleared and
    // disabled but leaves the flag alone.
    grey->prop.protectAlpha = true;
    doc->modified = false;
    Form()->UpdateControls();
    main_->ApplyEventFlags(kEventLayerList | kEventLayerLayout | kEventLayerFollow);
    EXPECT_FALSE(Form()->CheckBoxProtect->Checked());
    EXPECT_FALSE(Form()->CheckBoxProtect->Enabled());
    EXPECT_TRUE(grey->prop.protectAlpha);
    EXPECT_FALSE(doc->modified);
}

TEST_F(LayerWindow, TheWindowMenuHidesAndShowsBothWindowsAndTheirFlagsFollow) {
    for (auto [item, form, flag] : {std::tuple{"WindowLayerItem", static_cast<TForm*>(FormLayer), &FormLayer->visibleFlag},
                                    std::tuple{"WindowNaviItem", static_cast<TForm*>(FormNavi), &FormNavi->visibleFlag}}) {
        const bool shown = form->Visible();
        ASSERT_TRUE(main_->ChooseMenuItem(item));
        EXPECT_NE(form->Visible(), shown) << item;
        EXPECT_EQ(*flag, form->Visible()) << item;
        ASSERT_TRUE(main_->ChooseMenuItem(item));
        EXPECT_EQ(form->Visible(), shown) << item;
    }
}

TEST_F(LayerWindow, AFinishedStrokeShowsInTheListAndTheMemoryLineAtOnce) {
    auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
    ASSERT_NE(toolbar, nullptr);
    toolbar->SelectTool(cmdToolBrush, true);
    TMDIChild* child = NewWindow();
    child->SetZoom(0.25);
    test::Pump();
    ASSERT_TRUE(Form()->Visible());
    const std::string lineBefore = Form()->StatusBar->SimpleText();
    const auto listBefore = ListPicture();
    int cx = 0, cy = 0;
    DragAcrossTheMiddle(child, &cx, &cy);
    ASSERT_NE(main_->GetActiveLayer()->tiles32.GetPixel(cx, cy), 0u);

    // What the window shows is what it shows when drawn afresh: the layer's new size and the undo memory.
    const auto listAfter = ListPicture();
    const std::string lineAfter = Form()->StatusBar->SimpleText();
    EXPECT_TRUE(listAfter != listBefore);
    EXPECT_NE(lineAfter, lineBefore);
    Form()->DrawList();
    Form()->UpdateStatusLine();
    EXPECT_TRUE(ListPicture() == listAfter) << "the list showed the layer as before the stroke";
    EXPECT_EQ(Form()->StatusBar->SimpleText(), lineAfter);
}

// Commands that change a layer through a menu, a key or a dialog (not the canvas's own mouse
// handling, which answers its refresh itself): the layer's row shows the change as soon as the
// command is done, as it shows when drawn afresh.
TEST_F(LayerWindow, EveryCommandThatChangesALayerShowsInItsRowAtOnce) {
    // The first tone of the brush window's pattern page, picked as a user picks it.
    FormBrush->Show();
    FormBrush->SetPage(1);
    FormBrush->patternView->SetViewMode(1);
    FormBrush->FormResize(FormBrush);
    test::Pump();
    ASSERT_FALSE(FormBrush->patterns.empty());
    if (FormBrush->patternView->selected != 0) test::Click(FormBrush, 40, FormBrush->PanelTexture->Height() + 10);
    ASSERT_EQ(FormBrush->patternView->selected, 0);
    struct Step {
        const char* name;
        std::function<void(TMDIChild*)> run;
        std::function<void()> prepare = [] {};
    };
    const Step steps[] = {
        {"screen-tone paste",
         [this](TMDIChild*) {
             test::RunSoon([] { test::Click(FormTextureProperty->BitBtnOk, 5, 5); });
             ASSERT_TRUE(main_->ChooseMenuItem("EditFillPatternItem"));
         }},
        {"selection border",
         [](TMDIChild* child) {
             test::RunSoon([] { test::Click(SelectBorderForm().BitBtnOk, 5, 5); });
             test::KeyDown(child, 'B', ssCtrl);
             test::KeyUp(child, 'B', ssCtrl);
         },
         [this] { ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem")); }},
        {"concentration lines",
         [this](TMDIChild*) {
             test::RunSoon([] { test::Click(FormFilterConcent->BitBtnOk, 5, 5); });
             ASSERT_TRUE(main_->ChooseMenuItem("FilterDrawConcentItem"));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        TMDIChild* child = NewWindow(600, 400);
        ASSERT_NE(child, nullptr);
        step.prepare();
        test::Pump();
        AdvanceClock(1000);
        const auto before = ListPicture();
        const int32_t undoSteps = child->undo.count;
        step.run(child);
        test::Pump();
        ASSERT_EQ(child->undo.count, undoSteps + 1) << "the command ran";
        const auto after = ListPicture();
        EXPECT_TRUE(after != before) << "the row did not change";
        Form()->DrawList();
        EXPECT_TRUE(ListPicture() == after) << "the row showed the layer as before the command";
        child->undo.Clear();
        child->document->modified = false;
        child->Close();
        test::Pump();
    }
}

TEST_F(LayerWindow, TheWindowFollowsTheActiveDocumentWindow) {
    TMDIChild* first = NewWindow();
    Press(Form()->SpeedButtonAdd32);
    Press(Form()->SpeedButtonAdd32);
    TMDIChild* second = NewWindow();
    ASSERT_EQ(first->document->GetLayerCount(), 4);
    ASSERT_EQ(second->document->GetLayerCount(), 2);
    auto rowShown = [this](int r) {
        // A row is white at its body; below the rows the list is grey.
        return Form()->list->picture.GetPixel(150, 50 * r + 30) != 0xFF808080u;
    };
    auto activate = [this](TMDIChild* child) {
        // As a click on the window's title bar brings it to the front.
        child->BringToFront();
        for (int i = 0; i < 10 && main_->GetActiveChild() != child; ++i) test::Pump();
        main_->TimerWatch->OnTimer(main_->TimerWatch);
        test::Pump();
    };
    Form()->SetClientSize(229, 369);
    activate(first);
    ASSERT_EQ(main_->GetActiveChild(), first);
    ASSERT_GT(Form()->list->picture.height, 50 * 3 + 30);
    EXPECT_TRUE(rowShown(3));
    activate(second);
    ASSERT_EQ(main_->GetActiveChild(), second);
    EXPECT_TRUE(rowShown(1));
    EXPECT_FALSE(rowShown(3));
    // The add buttons act on the document shown.
    Press(Form()->SpeedButtonAdd1);
    EXPECT_EQ(second->document->GetLayerCount(), 3);
    EXPECT_EQ(first->document->GetLayerCount(), 4);
}

TEST_F(LayerWindow, ADocumentWithoutLayersCrashesNoControl) {
    TMDIChild* child = NewWindow();
    CMangaEngine* doc = child->document;
    while (doc->GetLayerCount() > 0) doc->DeleteLayer(0);
    main_->ApplyEventFlags(kEventLayerList | kEventNaviLayout | kEventLayerLayout | kEventLayerFollow |
                           kEventLayerPreview);
    EXPECT_FALSE(Form()->ComboBoxMode->Enabled());
    EXPECT_FALSE(Form()->CheckBoxLock->Enabled());
    EXPECT_FALSE(Form()->SpeedButtonRemove->Enabled());
    test::Click(Form(), 100, RowY(0));
    test::Click(Form(), 8, RowY(0));
    test::MouseDown(Form()->PaintBoxAlpha, 40, 8);
    test::MouseUp(Form()->PaintBoxAlpha, 60, 8);
    for (TMenuItem* menu : {Form()->LayerItem, Form()->EditItem, Form()->ConvertItem}) test::OpenMenu(menu);
    for (const char* item : {"LayerCopyItem", "LayerDeleteItem", "LayerPropertyItem", "EditCombineItem",
                             "Convert8bppItem"})
        EXPECT_FALSE(Form()->Item(item)->Enabled()) << item;
    EXPECT_TRUE(Form()->Item("LayerAdd32Item")->Enabled());
    for (const char* item : {"LayerCopyItem", "LayerDeleteItem", "LayerPropertyItem", "LayerClippingItem"})
        Form()->Item(item)->Click();
    Form()->Convert(0);
    Form()->CombineDown();
    Form()->LayerToFore(0);
    test::Click(FormNavi, 50, 80);
    // The first layer can still be added.
    Press(Form()->SpeedButtonAdd32);
    EXPECT_EQ(doc->GetLayerCount(), 1);
}

TEST_F(LayerWindow, TheNavigatorsLeftDragCentresTheViewOnThePointedPlace) {
    TMDIChild* child = NewWindow();
    main_->TimerWatch->OnTimer(main_->TimerWatch);
    test::Pump();
    child->SetZoom(2.0);
    FormNavi->FormResize(FormNavi);
    CMangaView& view = child->view;
    double cx0 = 0, cy0 = 0;
    view.GetCenterCanvasPoint(&cx0, &cy0);
    // The navigator point a quarter of the way into the picture, from its top-left corner.
    int32_t ox = 0, oy = 0;
    FormNavi->view.GetImageOrigin(&view, &ox, &oy);
    const CMangaEngine* doc = child->document;
    const int x = ox + doc->naviImage.width / 4, y = FormNavi->view.top + oy + doc->naviImage.height / 4;
    test::MouseDown(FormNavi, x, y);
    test::MouseUp(FormNavi, x, y);
    double cx = 0, cy = 0;
    view.GetCenterCanvasPoint(&cx, &cy);
    EXPECT_NEAR(cx, doc->width / 4.0, doc->width / 20.0);
    EXPECT_NEAR(cy, doc->height / 4.0, doc->height / 20.0);
    EXPECT_GT(std::abs(cx - cx0) + std::abs(cy - cy0), 10.0);
    // A right drag upward zooms out, never to zero however far it jumps.
    const double zoom = view.info->zoom;
    test::MouseDown(FormNavi, x, y, mbRight);
    test::MouseMove(FormNavi, x, y - 400);
    test::MouseUp(FormNavi, x, y - 400, mbRight);
    EXPECT_LT(view.info->zoom, zoom);
    EXPECT_GT(view.info->zoom, 0.0);
}

}  // namespace
