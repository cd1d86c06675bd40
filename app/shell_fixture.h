// The main window of the tests, made once per test program: a settings folder of its own, the
// start-up forms and the progress window. Each test leaves with every document window closed and
// the program otherwise as it started (app/shell_start_state.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/shell_start_state.h"
#include "app/start_forms.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document_window/mdi_child.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/texture_view.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_page_control.h"
#include "platform/forms_timer.h"
#include "platform/forms_panel.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "settings/form_new.h"
#include "widgets/unit_size_edit.h"

namespace tavu {

inline std::string& ShellFolder() {
    static std::string folder;
    return folder;
}

class ShellFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (main_) return;
        platform::EnsureTestApp();
        ShellFolder() = platform::GetPrivateTempFolder() + "/shell_settings/";
        const std::string& folder = ShellFolder();
        std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
        // A "config.xml" beside the program makes the folder the settings folder.
        std::ofstream(folder + "config.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Sorvel/>";
        TMainForm::SetProgramFolderForTesting(folder);
        TMainForm::SetClockForTesting(&TestClock);
        InstallProgressWindow();
        main_ = CreateStartForms();
        main_->Show();
        platform::test::Pump();
        start_ = TShellStartState::Of(*main_);
    }
    void TearDown() override {
        AdvanceClock(1000);  // the next test starts clear of every key guard
        // A window that keeps refusing to close (a test that failed half way can leave its
        // document busy) is removed by force after a while, so one failure does not hang the rest.
        for (int tries = 0; main_->MDIChildCount() > 0; ++tries) {
            auto* child = dynamic_cast<TMDIChild*>(main_->MDIChildren(0));
            if (tries >= 20) {
                ADD_FAILURE() << "a document window did not close";
                platform::Application().ReleaseForm(child);
                delete child;
                continue;
            }
            child->undo.Clear();
            child->document->modified = false;
            child->Close();
            platform::test::Pump();
        }
        platform::ClearShownMessageBoxes();
        start_.Restore(*main_);
    }
    // File > New, answered with a 1200 x 1700 pixel page (or the size given) at 600 dpi: a 32-bit
    // layer on white.
    TMDIChild* NewWindow(int width = 1200, int height = 1700) {
        platform::test::RunSoon([width, height] {
            TFormNew& form = NewImageForm();
            form.PageControl->SetActivePageIndex(0);
            form.ComboBoxDpi->SetText("600");
            form.SizeEdit.SetSize(kUnitPixel, kUnitPixel, width, height, 600);
            form.ComboBoxLayer->SetItemIndex(2);
            form.ComboBoxAlpha->SetItemIndex(1);
            form.BackColor = 0xFFFFFFFFu;
            form.BitBtnOk->Click();
        });
        EXPECT_TRUE(main_->ChooseMenuItem("FileNewItem"));
        platform::test::Pump();
        // The tool windows follow the window in front at the main window's next watch tick, within
        // a twentieth of a second; a test clicks sooner than a person could.
        main_->TimerWatch->Tick();
        platform::test::Pump();
        return main_->GetActiveChild();
    }
    // A new page filled with the foreground colour, without a selection, with the clock past the
    // key guard of the fill: keys that reach Select > All, Edit > Clear, Edit > Fill or Edit > Undo
    // show on it, and Unchanged says whether any did.
    struct TFilledPage {
        TMDIChild* child = nullptr;
        CMangaLayer* layer = nullptr;
        uint32_t filled = 0;
        int32_t steps = 0;
        int32_t redo = 0;
        void ExpectUnchanged() const {
            EXPECT_EQ(layer->tiles32.GetPixel(10, 10), filled);
            EXPECT_EQ(child->undo.count, steps);
            EXPECT_EQ(child->undo.redoOffset, redo);
            CMangaSelect* select = child->document->GetActiveSelect();
            EXPECT_FALSE(select && select->mask.HasTiles()) << "the page was not selected";
        }
    };
    TFilledPage NewFilledPage() {
        TFilledPage page;
        page.child = NewWindow();
        if (!page.child) return page;
        EXPECT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
        EXPECT_TRUE(main_->ChooseMenuItem("EditFillItem"));
        EXPECT_TRUE(main_->ChooseMenuItem("SelectClearItem"));
        platform::test::Pump();
        page.layer = main_->GetActiveLayer();
        page.filled = page.layer->tiles32.GetPixel(10, 10);
        EXPECT_NE(page.filled, 0u);
        page.steps = page.child->undo.count;
        page.redo = page.child->undo.redoOffset;
        AdvanceClock(1000);
        return page;
    }
    // A drag of the mouse across the middle of the page, as a user paints a stroke; answers the canvas
    // point halfway along it.
    static void DragAcrossTheMiddle(TMDIChild* child, int* canvasX, int* canvasY) {
        *canvasX = child->document->width / 2;
        *canvasY = child->document->height / 2;
        DragAlongRow(child, *canvasY);
    }
    // The same drag along a row of the page, through its middle column.
    static void DragAlongRow(TMDIChild* child, int canvasY) {
        double wx = 0, wy = 0;
        child->view.CanvasToWindow(child->document->width / 2, canvasY, &wx, &wy);
        const int x0 = int(wx) - 40, y = int(wy);
        platform::test::MouseMove(child, x0, y);
        platform::test::MouseDown(child, x0, y);
        for (int i = 1; i <= 16; ++i) platform::test::MouseMove(child, x0 + 5 * i, y);
        platform::test::MouseUp(child, x0 + 80, y);
        platform::test::Pump();
    }
    // Every form of the program in turn, shown as the user opens it (the toolkit lays a window's pages
    // out only then), handed to check, and hidden again when it was hidden.
    static void WithEveryFormShown(const std::function<void(platform::TForm*)>& check) {
        for (platform::TForm* form : platform::LiveForms()) {
            const bool shown = form->Visible();
            if (!shown) form->Show();
            platform::test::Pump();
            check(form);
            if (!shown) form->Hide();
        }
    }
    // The user opens the brush window's pattern page in 25-pixel rows and picks its first tone (a
    // press on the selected tone would paste it; the first press selects it).
    static void PickFirstTone() {
        FormBrush->Show();
        FormBrush->SetPage(1);
        FormBrush->patternView->SetViewMode(1);
        FormBrush->FormResize(FormBrush);
        platform::test::Pump();
        ASSERT_FALSE(FormBrush->patterns.empty()) << "a first start brings the starter tones";
        if (FormBrush->patternView->selected != 0)
            platform::test::Click(FormBrush, 40, FormBrush->PanelTexture->Height() + 10);
        ASSERT_EQ(FormBrush->patternView->selected, 0);
    }
    // The clock of the main window's key guards: it stands still until a test moves it on, as a user
    // waits between two key commands.
    static uint32_t TestClock() { return clockMs_; }
    static void AdvanceClock(uint32_t ms) { clockMs_ += ms; }
    inline static uint32_t clockMs_ = 100000;
    inline static TMainForm* main_ = nullptr;

private:
    inline static TShellStartState start_;
};

}  // namespace tavu
