// 3D scenes through the object window, driven as a user drives them under the offscreen platform:
// the Add menu's 3D item opens the scene editor, where primitives are added from the menus, a mesh
// from an OBJ file, the camera is orbited and moved with Alt drags, objects are chosen in the list
// and moved in the view, and a property is set in the property dialog. OK stores the scene as one
// undo step, the scene saves and reopens in both native formats, Cancel changes nothing, and editing
// an existing scene again is one step that undoes exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "document/document_test_state.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/save_state.h"
#include "document/undo_redo.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_panel_fixture.h"
#include "panels/layers/object_panel_host.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "panels/scene3d_editor/form_object3d_property.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_menus.h"
#include "platform/forms_page_control.h"
#include "platform/input_virtual_keys.h"
#include "platform/services_file_dialog.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"

namespace tavu {
namespace {

using namespace platform;
using testing_util::DocumentState;
using testing_util::Scene3DState;

class ObjectScene3DTest : public ObjectPanelFixture {
protected:
    void SetUp() override {
        ObjectPanelFixture::SetUp();
        child = MakeDocumentWindow();
        ASSERT_TRUE(child->document->NewDocument(1200, 900, CMangaLayer::kKind32));
        int32_t index = 0;
        child->document->AddVectorLayer(&index);
        child->view.RefreshViewCaches(true, 0, -1);
        child->FormResize(nullptr);
        ObjectPanelHost().activeChild = [this] { return child; };
        FormObject->Show();
        editor = FormObject3D;
    }

    CMangaLayer* Layer() { return child->document->GetActiveLayer(); }
    int32_t Steps() { return child->undo.count + child->undo.redoOffset; }
    std::string LastCaption() {
        TUndoData* r = child->undo.PeekUndo();
        return r ? r->caption : std::string();
    }
    void UndoRedoStep(int32_t mode) { UndoRedo(mode, child, child->document, &child->view, &child->undo); }

    // The editor's menus as the user opens them, then the item.
    void Choose(TMenuItem* item) {
        for (TMenuItem* menu = item->Parent(); menu && menu->Parent(); menu = menu->Parent()) test::OpenMenu(menu);
        test::ChooseMenuItem(item);
        test::Pump();
    }
    void ListClick(int32_t index) {
        const int32_t x = editor->PageControl->Left() + 60;
        const int32_t y = editor->FListView.top + 40 * (editor->FObjects.Count() - 1 - index) + 20;
        test::MouseMove(editor, x, y);
        test::Click(editor, x, y);
    }
    void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, TMouseButton button = mbLeft) {
        test::MouseMove(editor, x0, y0);
        test::MouseDown(editor, x0, y0, button);
        for (int i = 1; i <= 4; ++i) test::MouseMove(editor, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
        test::MouseUp(editor, x1, y1, button);
    }
    void AltDrag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, TMouseButton button) {
        test::KeyDown(editor, VK_MENU);
        Drag(x0, y0, x1, y1, button);
        test::KeyUp(editor, VK_MENU);
    }
    // Opens the object window's Add > 3D item while the steps run in the editor.
    void AddSceneObject(std::function<void()> steps) {
        test::RunSoon(std::move(steps));
        test::OpenMenu(FormObject->ObjectItem);
        test::ChooseMenuItem(FormObject->ObjectAdd3DItem);
        test::Pump();
    }
    void EditSceneObject(std::function<void()> steps) {
        test::RunSoon(std::move(steps));
        test::OpenMenu(FormObject->ObjectItem);
        test::ChooseMenuItem(FormObject->ObjectPropertyItem);
        test::Pump();
    }

    TMDIChild* child = nullptr;
    TFormObject3D* editor = nullptr;
};

TEST_F(ObjectScene3DTest, AUserBuildsASceneThatTheDocumentStoresSavesAndUndoes) {
    const std::string before = DocumentState(*child->document);
    const std::string objPath = testing::TempDir() + "tower.obj";
    std::ofstream(objPath) << "v 0 0 0\nv 1 0 0\nv 1 3 0\nv 0 3 0\nv 0 0 1\nv 1 0 1\nv 1 3 1\nv 0 3 1\n"
                              "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 4 3 7 8\nf 2 6 7 3\nf 1 4 8 5\n";
    std::string edited;
    AddSceneObject([&] {
        EXPECT_TRUE(editor->Visible());
        EXPECT_EQ(editor->FTargetRect.width, 640);
        for (TMenuItem* item : {editor->ObjectAddBoxItem, editor->ObjectAddPlaneItem, editor->ObjectAddRoofItem,
                                editor->ObjectAddStairwayItem})
            Choose(item);
        PushScriptedFileAnswer({true, {objPath}, 1});
        Choose(editor->ObjectAddFileItem);
        ASSERT_EQ(editor->FObjects.Count(), 6);
        // Orbit and move the camera.
        const double ry = editor->FScene.camera.ry;
        AltDrag(100, 200, 160, 200, mbLeft);
        EXPECT_NEAR(editor->FScene.camera.ry, ry - 0.6, 1e-9);
        AltDrag(100, 200, 100, 230, mbRight);
        EXPECT_NE(editor->FScene.camera.ay, 0);
        // Choose the box in the list, move it with the move tool and rename it in the property dialog.
        ListClick(1);
        ASSERT_EQ(editor->FObjects.objects.GetCurrent()->name, "Box1");
        test::KeyPress(editor->BitBtnOk, '2');
        Drag(200, 300, 240, 300);
        Drag(200, 300, 200, 280, mbRight);
        EXPECT_NE(editor->FObjects.objects.Get(1)->px, 0);
        EXPECT_NE(editor->FObjects.objects.Get(1)->py, 0);
        test::RunSoon([&] {
            FormObject3DProperty->EditName->SetText("House");
            FormObject3DProperty->BitBtnOk->Click();
        });
        Choose(editor->ObjectPropItem);
        EXPECT_EQ(editor->FObjects.objects.Get(1)->name, "House");
        edited = Scene3DState(editor->FObjects, editor->FScene);
        editor->BitBtnOk->Click();
    });
    ASSERT_FALSE(edited.empty());
    ASSERT_EQ(Layer()->objects.Count(), 1);
    CMangaVector* object = Layer()->objects.Get(0);
    EXPECT_EQ(object->prop.kind, TMangaVectorProp::kScene3D);
    EXPECT_EQ(object->GetName(), GetMessageText(46));
    EXPECT_EQ(object->rect.width, 640);
    EXPECT_EQ(object->rect.height, 480);
    ASSERT_TRUE(object->objects3D);
    EXPECT_EQ(Scene3DState(*object->objects3D, object->scene), edited);
    EXPECT_EQ(object->scene.objects, object->objects3D.get());
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastCaption(), "Vector (3D)");
    EXPECT_TRUE(child->document->modified);
    // The layer draws the line art inside the object's rectangle on white paper, and nothing else.
    CImage32 page(1200, 900);
    page.Fill(0);
    Layer()->RenderVectorsInto(&page);
    int32_t lines = 0, outside = 0;
    for (int32_t y = 0; y < page.height; y += 2)
        for (int32_t x = 0; x < page.width; x += 2) {
            const uint32_t p = page.GetPixel(x, y);
            if (!object->rect.Contains(x, y)) outside += p != 0;
            else lines += (p & 0xffffff) != 0xffffff;
        }
    EXPECT_GT(lines, 500);
    EXPECT_EQ(outside, 0);

    // Both native formats keep the scene (numbers to the six digits they write).
    const std::string saved = Scene3DState(*object->objects3D, object->scene, 6);
    const std::string svk = testing::TempDir() + "scene.svk", svl = testing::TempDir() + "scene.svl";
    ASSERT_TRUE(SaveSvk(child->document, svk, nullptr));
    ASSERT_TRUE(SaveSvl(child->document, svl, nullptr));
    for (const std::string& path : {svk, svl}) {
        CMangaEngine reopened(nullptr, nullptr);
        ASSERT_TRUE(path == svk ? LoadSvk(&reopened, path, nullptr, nullptr) : LoadSvl(&reopened, path, nullptr, nullptr));
        const CMangaVector* back = nullptr;
        for (int32_t i = 0; i < reopened.GetLayerCount() && !back; ++i)
            if (reopened.GetLayerAt(i)->IsVector()) back = reopened.GetLayerAt(i)->objects.Get(0);
        ASSERT_TRUE(back && back->objects3D) << path;
        EXPECT_EQ(Scene3DState(*back->objects3D, back->scene, 6), saved) << path;
        EXPECT_EQ(back->rect.width, 640);
    }

    UndoRedoStep(kUndoModeUndo);
    EXPECT_EQ(DocumentState(*child->document), before);
    UndoRedoStep(kUndoModeRedo);
    ASSERT_EQ(Layer()->objects.Count(), 1);
    object = Layer()->objects.Get(0);
    EXPECT_EQ(Scene3DState(*object->objects3D, object->scene), edited);
}

TEST_F(ObjectScene3DTest, ClosingTheEditorWithoutOkLeavesTheDocumentAsItWas) {
    const std::string before = DocumentState(*child->document);
    AddSceneObject([&] {
        Choose(editor->ObjectAddBoxItem);
        test::CloseBox(editor);
    });
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(DocumentState(*child->document), before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Layer()->objects.Count(), 0);
}

TEST_F(ObjectScene3DTest, ANewSceneFitsTheSelectionWhenThereIsOne) {
    ASSERT_TRUE(child->document->GetActiveSelect());
    CImageTile8& mask = child->document->GetActiveSelect()->mask;
    // A mask whose tiles hold no set pixel is no selection: the scene takes its usual 640 x 480.
    mask.SetPixel(700, 700, 255);
    mask.SetPixel(700, 700, 0);
    ASSERT_TRUE(mask.HasTiles());
    AddSceneObject([&] {
        EXPECT_EQ(editor->FTargetRect.width, 640);
        EXPECT_EQ(editor->FTargetRect.height, 480);
        test::CloseBox(editor);
    });
    for (int32_t y = 300; y < 420; ++y)
        for (int32_t x = 200; x < 360; ++x) mask.SetPixel(x, y, 255);
    AddSceneObject([&] {
        EXPECT_EQ(editor->FView->imageRect.width, 160);
        EXPECT_EQ(editor->FView->imageRect.height, 120);
        editor->BitBtnOk->Click();
    });
    ASSERT_EQ(Layer()->objects.Count(), 1);
    const NRECT& r = Layer()->objects.Get(0)->rect;
    EXPECT_TRUE(r == NRECT(200, 300, 160, 120));
}

// Editing a stored scene: the editor starts from the object's own list and camera, OK records the
// whole object as one step that undoes exactly, and Cancel leaves everything as it was.
TEST_F(ObjectScene3DTest, EditingAStoredSceneIsOneStepAndCancelChangesNothing) {
    AddSceneObject([&] {
        Choose(editor->ObjectAddBoxItem);
        Choose(editor->CameraAddItem);
        // A camera is never left current in the document.
        editor->BitBtnOk->Click();
    });
    ASSERT_EQ(Layer()->objects.Count(), 1);
    CMangaVector* object = Layer()->objects.Get(0);
    EXPECT_EQ(object->objects3D->objects.GetCurrentIndex(), 0);
    const std::string stored = DocumentState(*child->document);
    const std::string storedScene = Scene3DState(*object->objects3D, object->scene);

    EditSceneObject([&] {
        EXPECT_EQ(Scene3DState(editor->FObjects, editor->FScene), storedScene);
        EXPECT_TRUE(editor->FTargetRect == object->GetBounds());
        EXPECT_EQ(editor->FView->mode, CScene3DView::kModeSelect);
        Choose(editor->ObjectAddRoofItem);
        test::CloseBox(editor);
    });
    EXPECT_EQ(DocumentState(*child->document), stored);
    EXPECT_EQ(Steps(), 1);

    std::string edited;
    EditSceneObject([&] {
        Choose(editor->ObjectAddRoofItem);
        ListClick(1);
        Choose(editor->ObjectDeleteItem);
        edited = Scene3DState(editor->FObjects, editor->FScene);
        editor->BitBtnOk->Click();
    });
    object = Layer()->objects.Get(0);
    EXPECT_EQ(Scene3DState(*object->objects3D, object->scene), edited);
    EXPECT_NE(edited, storedScene);
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(LastCaption(), "Vector(3D)");
    UndoRedoStep(kUndoModeUndo);
    EXPECT_EQ(DocumentState(*child->document), stored);
}

// A cube has no long side, so its page shows a long-side count of 1; opening the page must not put
// that into the object: OK without an edit leaves the scene as it was, an edit stores it.
TEST_F(ObjectScene3DTest, OpeningAnObjectsPageChangesNothingUntilTheUserEdits) {
    AddSceneObject([&] {
        Choose(editor->ObjectAddBoxItem);
        editor->BitBtnOk->Click();
    });
    ASSERT_EQ(Layer()->objects.Count(), 1);
    CMangaVector* object = Layer()->objects.Get(0);
    // As a file written with other division counts holds it.
    CObject3D* box = object->objects3D->objects.Get(1);
    ASSERT_EQ(box->type, CObject3D::kBox);
    box->divlong = 4;
    box->divshort = 2;
    object->objects3D->objects.SetCurrent(1);
    const std::string stored = Scene3DState(*object->objects3D, object->scene);

    EditSceneObject([&] {
        EXPECT_EQ(editor->PageControl->ActivePage(), editor->TabSheetBox);
        EXPECT_EQ(editor->EditBoxDivLong->Text(), "1");
        EXPECT_FALSE(editor->EditBoxDivLong->Enabled());
        EXPECT_EQ(editor->EditBoxDivShort->Text(), "2");
        // Choosing the stage and the box again shows the pages once more.
        ListClick(0);
        ListClick(1);
        editor->BitBtnOk->Click();
    });
    object = Layer()->objects.Get(0);
    EXPECT_EQ(Scene3DState(*object->objects3D, object->scene), stored);
    EXPECT_EQ(object->objects3D->objects.Get(1)->divlong, 4);

    EditSceneObject([&] {
        editor->EditBoxX->SetText("100");
        test::KeyUp(editor->EditBoxX, '0');
        editor->BitBtnOk->Click();
    });
    object = Layer()->objects.Get(0);
    EXPECT_EQ(object->objects3D->objects.Get(1)->divlong, 1);
    EXPECT_EQ(object->objects3D->objects.Get(1)->divshort, 2);
}

// The wheel and the zoom keys bring the camera no nearer than a small distance: the view never turns
// inside out.
TEST_F(ObjectScene3DTest, TheCameraStopsShortOfItsTarget) {
    AddSceneObject([&] {
        Choose(editor->ObjectAddBoxItem);
        for (int i = 0; i < 120; ++i) test::Wheel(editor, 200, 200, -120);
        for (int i = 0; i < 10; ++i) test::KeyDown(editor->BitBtnOk, VK_PRIOR);
        EXPECT_EQ(editor->FScene.camera.distance, CScene3DView::kMinCameraDistance);
        test::Wheel(editor, 200, 200, 120);
        EXPECT_GT(editor->FScene.camera.distance, CScene3DView::kMinCameraDistance);
        editor->BitBtnOk->Click();
    });
    ASSERT_EQ(Layer()->objects.Count(), 1);
    EXPECT_GT(Layer()->objects.Get(0)->scene.camera.distance, 0);
}

}  // namespace
}  // namespace tavu
