// The object window and every window it opens, over a frame window, as the tests of this folder
// drive them. The forms are made once per test program, each one whichever test needs it first, so
// that a test finds all of them whatever ran before it in the same process. Each test gets records
// of its own as a fresh program has them (settings, snap guides, paint state, the object window's and
// the object dialogs' hosts, the object window's size and the language) and leaves none behind.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "document/manga_control.h"
#include "document/save_state.h"
#include "document_objects/form_move.h"
#include "document_objects/form_object_add.h"
#include "document_objects/form_object_comic.h"
#include "document_objects/form_object_img.h"
#include "document_objects/form_object_property.h"
#include "document_objects/form_object_text.h"
#include "document_objects/form_zoom.h"
#include "document_objects/object_dialog_host.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "image/runtime_info.h"
#include "panels/layers/form_object.h"
#include "panels/layers/form_object_filler.h"
#include "panels/layers/object_panel_host.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "panels/scene3d_editor/form_object3d_property.h"
#include "platform/app_application.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"

namespace tavu {

class ObjectPanelFrame : public platform::TForm {
public:
    ObjectPanelFrame() : platform::TForm("TFrameForObjectPanelTest", platform::TFormStyle::MDIForm) {
        SetClientSize(1000, 800);
    }
};

class ObjectPanelFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::EnsureTestApp();
        platform::TApplication& app = platform::Application();
        if (!app.MainForm()) app.CreateForm<ObjectPanelFrame>()->Show();
        Make(FormObject);
        Make(FormObjectProperty);
        Make(FormMove);
        Make(FormZoom);
        Make(FormObjectAdd);
        Make(FormObjectAddPolygon);
        Make(FormObjectComic);
        Make(FormObjectText);
        Make(FormObjectImg);
        Make(FormObjectFiller);
        Make(FormFillerProperty);
        Make(FormObject3D);
        Make(FormObject3DProperty);
        if (madeObjectWindow_.width == 0)
            madeObjectWindow_ = {FormObject->ClientWidth(), FormObject->ClientHeight()};
    }

    void SetUp() override {
        FormObject->SetClientSize(madeObjectWindow_.width, madeObjectWindow_.height);
        TDocumentWindowHost& windows = DocumentWindowHost();
        windows.settings = &settings_;
        windows.align = &align_;
        windows.paintState = &paint_;
        ObjectPanelHost() = TObjectPanelHost();
        ObjectPanelHost().paintState = &paint_;
        ObjectDialogHost() = TObjectDialogHost();
        language_ = GetRuntimeInfo().language;
    }

    void TearDown() override {
        // The windows' timers find the active document window through the hosts: the hosts let go
        // of the windows before they close.
        ObjectPanelHost() = TObjectPanelHost();
        ObjectDialogHost() = TObjectDialogHost();
        for (TMDIChild* child : documentWindows_) {
            MarkDocumentSaved(child->document, &child->undo);  // nothing to ask about on closing
            child->Close();
        }
        platform::test::Pump();
        documentWindows_.clear();
        TDocumentWindowHost& windows = DocumentWindowHost();
        windows.settings = nullptr;
        windows.align = nullptr;
        windows.paintState = nullptr;
        GetRuntimeInfo().language = language_;
    }

    // A document window, shown, that the test's end closes.
    TMDIChild* MakeDocumentWindow() {
        TMDIChild* child = platform::Application().CreateForm<TMDIChild>();
        child->Show();
        platform::test::Pump();
        documentWindows_.push_back(child);
        return child;
    }

    // The records the document windows and the object window share, made for each test.
    CMangaSystem settings_;
    CMangaAlign align_;
    CMangaControl paint_;

private:
    struct TFormSize {
        int width, height;
    };
    // The application keeps the form and sets the global as the form is made.
    template <class Form>
    static void Make(Form*& global) {
        if (!global) platform::Application().CreateForm<Form>();
    }
    std::vector<TMDIChild*> documentWindows_;
    uint8_t language_ = 0;
    // The object window's size as it was made: tests press at places in it, and some resize it.
    inline static TFormSize madeObjectWindow_{0, 0};
};

}  // namespace tavu
