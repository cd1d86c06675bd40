// The canvas, transform and clipboard commands reached through the main window's menus, as a user
// would under the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/shell_fixture.h"
#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "commands/canvas_dialogs.h"
#include "commands/canvas_size_check.h"
#include "commands/clipboard_transfer.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "panels/layers/form_layer.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_menus.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

using namespace tavu;
using namespace platform;

namespace {

class CanvasMenus : public ShellFixture {
protected:
    bool EnabledInMenu(const char* menu, const char* item) {
        test::OpenMenu(main_->Item(menu));
        return main_->Item(item)->Enabled();
    }
    // A command chosen from the main menu, or from the layer window's Edit menu (false where the
    // item is disabled there).
    static bool MainMenu(const char* item) { return main_->ChooseMenuItem(item); }
    static bool LayerMenu(const char* item) {
        test::OpenMenu(FormLayer->Item("EditItem"));
        if (!FormLayer->Item(item)->Enabled()) return false;
        test::ChooseMenuItem(FormLayer->Item(item));
        return true;
    }
};


TEST_F(CanvasMenus, RotatingTheCanvasTurnsItsSizeAndUndoTurnsItBack) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    const int32_t w = child->document->width, h = child->document->height;
    ASSERT_NE(w, h);
    ASSERT_TRUE(main_->ChooseMenuItem("EditRotateRightItem"));
    test::Pump();
    EXPECT_EQ(child->document->width, h);
    EXPECT_EQ(child->document->height, w);
    ASSERT_TRUE(main_->ChooseMenuItem("EditRotate180Item"));
    EXPECT_EQ(child->document->width, h);
    ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
    EXPECT_EQ(child->document->width, w);
    EXPECT_EQ(child->document->height, h);
    // A document of one layer has no draft layer to delete.
    EXPECT_FALSE(EnabledInMenu("EditItem", "EditDraftDeleteItem"));
}

TEST_F(CanvasMenus, CopyThenPasteMakesANewLayerWithTheCopiedPixels) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    ClearClipboard();
    // Nothing to crop to, cut or copy combined without a selection; Copy itself is always there.
    EXPECT_FALSE(EnabledInMenu("EditItem", "EditSelectCutItem"));
    EXPECT_FALSE(main_->Item("EditCutItem")->Enabled());
    EXPECT_FALSE(main_->Item("EditPasteItem")->Enabled());
    EXPECT_TRUE(main_->Item("EditCopyItem")->Enabled());
    EXPECT_FALSE(EnabledInMenu("FileItem", "FileNewClipItem"));

    ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("EditFillItem"));
    test::Pump();
    const int32_t layers = child->document->GetLayerCount();
    EXPECT_TRUE(EnabledInMenu("EditItem", "EditCutItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("EditCopyItem"));
    EXPECT_TRUE(IsDibOnClipboard());
    ASSERT_TRUE(EnabledInMenu("EditItem", "EditPasteItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("EditPasteItem"));
    test::Pump();
    ASSERT_EQ(child->document->GetLayerCount(), layers + 1);
    CMangaLayer* pasted = child->document->GetActiveLayer();
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->kind == CMangaLayer::kKind32 ? pasted->tiles32.HasTiles() : pasted->tiles8.HasTiles() ||
                                                                                        pasted->tiles1.HasTiles());
    // The clipboard's picture also opens as a document of its own.
    ASSERT_TRUE(EnabledInMenu("FileItem", "FileNewClipItem"));
    const int windows = main_->MDIChildCount();
    ASSERT_TRUE(main_->ChooseMenuItem("FileNewClipItem"));
    test::Pump();
    EXPECT_EQ(main_->MDIChildCount(), windows + 1);
}

TEST_F(CanvasMenus, ImageSizeDialogResizesTheCanvasAndCancelLeavesIt) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    const int32_t w = child->document->width, h = child->document->height;
    TFormResize2& form = Resize2Form();
    test::RunSoon([&form] { form.BitBtnCancel->Click(); });
    ASSERT_TRUE(main_->ChooseMenuItem("EditResizeItem"));
    EXPECT_EQ(child->document->width, w);
    EXPECT_FALSE(child->CanUndo());

    form.CheckBoxAspect->SetChecked(false);
    test::RunSoon([&form, h] {
        form.EditWidth->SetText("600");
        test::KeyUp(form.EditWidth, '0');
        form.EditHeight->SetText(std::to_string(h - 100));
        test::KeyUp(form.EditHeight, '0');
        form.BitBtnOk->Click();
    });
    ASSERT_TRUE(main_->ChooseMenuItem("EditResizeItem"));
    test::Pump();
    EXPECT_EQ(child->document->width, 600);
    EXPECT_EQ(child->document->height, h - 100);
    EXPECT_TRUE(child->CanUndo());
    ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
    EXPECT_EQ(child->document->width, w);
}

// The canvas size and resolution dialogs are kept for the program's life, the documents they are
// used on are not. A document window closed while its dialog is open is gone when OK is pressed:
// the command changes nothing, not even the window that came to the front. Shown again later (the
// check of every window's captions shows each form), the dialog reads nothing of the closed document.
TEST_F(CanvasMenus, TheCanvasDialogsLeaveADocumentClosedUnderThemAlone) {
    struct TCase {
        const char* item;
        bool (*choose)(const char* item);
        TForm* form;
        TEdit* width;
        TBitBtn* ok;
    };
    TFormResize2& resize = Resize2Form();
    TFormResample& resample = ResampleForm();
    for (const TCase& c :
         {TCase{"EditResizeItem", MainMenu, &resize, resize.EditWidth, resize.BitBtnOk},
          TCase{"EditResampleItem", MainMenu, &resample, resample.EditWidth, resample.BitBtnOk},
          TCase{"EditZoomItem", LayerMenu, &resample, resample.EditWidth, resample.BitBtnOk}}) {
        SCOPED_TRACE(c.item);
        TMDIChild* stays = NewWindow(400, 300);
        TMDIChild* closes = NewWindow(800, 600);
        ASSERT_NE(stays, nullptr);
        ASSERT_NE(closes, stays);
        bool closed = false;
        test::RunSoon([&] {
            ASSERT_TRUE(test::ModalWindowShown());
            test::CloseBox(closes);
            test::Pump();
            closed = main_->MDIChildCount() == 1;
            c.width->SetText("200");
            test::KeyUp(c.width, '0');
            c.ok->Click();
        });
        ASSERT_TRUE(c.choose(c.item));
        test::Pump();
        ASSERT_TRUE(closed) << "the document window closed while the dialog was open";
        ASSERT_EQ(main_->GetActiveChild(), stays);
        EXPECT_EQ(stays->document->width, 400);
        EXPECT_EQ(stays->document->height, 300);
        EXPECT_EQ(stays->document->GetActiveLayer()->GetWidth(), 400);
        EXPECT_FALSE(stays->CanUndo());

        c.form->Show();
        test::Pump();
        c.form->Hide();
        main_->DiscardDocumentWindow(stays);
        test::Pump();
    }
    EXPECT_EQ(resize.preview.GetPixel(resize.preview.width / 2, resize.preview.height / 2), 0xff808080u)
        << "an empty preview";
}

// The canvas size, the resolution and the layer's stretch, each from its menu, refuse a side out of
// range as File > New does: the message, the dialog left open, and once the user gives up the page
// and the layer as they were.
TEST_F(CanvasMenus, EveryCanvasSizeDialogRefusesASideOutOfRangeFromItsMenu) {
    struct TCase {
        const char* item;
        bool (*choose)(const char* item);
        TForm* form;
        TEdit* width;
        TBitBtn* ok;
        TBitBtn* cancel;
    };
    TFormResize2& resize = Resize2Form();
    TFormResample& resample = ResampleForm();
    TMDIChild* child = NewWindow(400, 300);
    ASSERT_NE(child, nullptr);
    for (const TCase& c :
         {TCase{"EditResizeItem", MainMenu, &resize, resize.EditWidth, resize.BitBtnOk, resize.BitBtnCancel},
          TCase{"EditResampleItem", MainMenu, &resample, resample.EditWidth, resample.BitBtnOk,
                resample.BitBtnCancel},
          TCase{"EditZoomItem", LayerMenu, &resample, resample.EditWidth, resample.BitBtnOk,
                resample.BitBtnCancel}}) {
        SCOPED_TRACE(c.item);
        ClearShownMessageBoxes();
        bool stayedOpen = false;
        test::RunSoon([&] {
            c.width->SetText("-5");
            test::KeyUp(c.width, '5');
            PushScriptedMessageBoxAnswer(1);
            c.ok->Click();
            test::Pump();
            stayedOpen = c.form->Visible();
            c.cancel->Click();
        });
        ASSERT_TRUE(c.choose(c.item));
        test::Pump();
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(ShownMessageBoxes()[0].text, InLanguage(kCanvasSizeRefused));
        EXPECT_EQ(child->document->width, 400);
        EXPECT_EQ(child->document->GetActiveLayer()->GetWidth(), 400);
        EXPECT_FALSE(child->CanUndo());
    }
}

}  // namespace
