// The 3D scene editor driven as a user drives it under the offscreen platform: the Object, Camera and
// Scene menus and their shortcuts, the tool strip and the tool keys, the side panel's edit boxes and
// arrows, the wheel over the panel, meshes read through the open dialog, the property dialog opened
// from the list, the canvas overlay, and Escape leaving the window.
#include "panels/scene3d_editor/form_object3d.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/object_dialog_host.h"
#include "panels/scene3d_editor/form_object3d_property.h"
#include "panels/scene3d_editor/form_object3d_texts.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_page_control.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/input_virtual_keys.h"
#include "platform/services_file_dialog.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;

// Tests the editor through one window that the whole suite shares: the forms are created once,
// SetUp gives each test a fresh scene, and TearDown undoes settings that would leak into the next.
// Choose, ListClick and Type turn a user's actions into events, and the tests then read the form's
// public members and the scene's objects. A modal window blocks the call that opens it, so its
// actions are queued with RunSoon, or its answers scripted, before that call. The editor's own
// texts are compared in Shift-JIS, which this helper produces from UTF-8 literals.
std::string Sjis(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// Binary mode keeps the bytes as given, line ends included. The stream is a temporary, so the file
// is flushed and closed at the end of that statement, before the path is handed out.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A block 2 wide, 4 high and 1 deep.
const char* const kBlockObj =
    "# block\nv 0 0 0\nv 2 0 0\nv 2 4 0\nv 0 4 0\nv 0 0 1\nv 2 0 1\nv 2 4 1\nv 0 4 1\n"
    "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 4 3 7 8\n";

// State set on the form outlives a test. Anything changed that SetUp and TearDown do not reset,
// such as the aspect lock, must be put back by the test itself.
class FormObject3DTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureTestApp();
        // The global pointer tells whether the forms exist already. The property dialog registers
        // itself in its constructor and is reached through FormObject3DProperty afterwards.
        if (!FormObject3D) {
            Application().CreateForm<TFormObject3D>();
            Application().CreateForm<TFormObject3DProperty>();
        }
    }

    void SetUp() override {
        editor = FormObject3D;
        editor->FTargetRect = NRECT(0, 0, 640, 480);
        // A fixed colour for new primitives, so that tests can expect 0xff40ff40 whatever an
        // earlier OK in the property dialog left here.
        editor->FNewObjectColor = 0xff40ff40;
        // The view may not exist yet when the first test starts, hence the check; a tool chosen by
        // an earlier test is otherwise reset to selecting.
        if (editor->FView) editor->FView->mode = CScene3DView::kModeSelect;
        editor->NewScene();
        editor->Show();
        test::Pump();
        editor->LayoutAndDraw();
    }

    void TearDown() override {
        editor->Hide();
        // The overlay test installs a function that refers to a document local to its body, and
        // that document is already destroyed when TearDown runs. The function is dropped before
        // the overlay item is touched.
        ObjectDialogHost().activeDocument = nullptr;
        if (editor->SceneOverlayItem->Checked()) editor->SceneOverlayItem->SetChecked(false);
        editor->FView->background = nullptr;
        ClearShownMessageBoxes();
        test::Pump();
    }

    // The user opens the item's menu and chooses it.
    void Choose(TMenuItem* item) {
        // Collects the menus from the item outwards and inserts each at the front, so the
        // outermost opens first. The walk stops before the root, which has no parent and is not
        // itself opened.
        std::vector<TMenuItem*> menus;
        for (TMenuItem* menu = item->Parent(); menu && menu->Parent(); menu = menu->Parent())
            menus.insert(menus.begin(), menu);
        for (TMenuItem* menu : menus) test::OpenMenu(menu);
        // Checked after the menus have opened, since opening may update the item's state. A
        // disabled item is passed over silently, and the test's later expectations have to notice
        // that nothing happened.
        if (item->Enabled()) test::ChooseMenuItem(item);
        test::Pump();
    }
    // The row of an object in the list panel, clicked in its object column (or its mark column).
    void ListClick(int32_t index, bool markColumn = false) {
        // The list shows the newest object at the top, so the index counts from the bottom. With
        // three objects, index 0 is row 2, and the click lands at top + 40 * 2 + 20, the middle of
        // that 40-pixel row.
        const int32_t row = editor->FObjects.Count() - 1 - index;
        const int32_t x = editor->PageControl->Left() + (markColumn ? 8 : 60);
        const int32_t y = editor->FListView.top + 40 * row + 20;
        test::MouseMove(editor, x, y);
        test::Click(editor, x, y);
        test::Pump();
    }
    // Replaces the whole text and sends just the key-up, the event on which the form applies a
    // field. The key given is the last one the user would have pressed.
    void Type(TEdit* edit, const std::string& text, int vk) {
        edit->SetText(text);
        test::KeyUp(edit, vk);
    }
    CObject3D* Current() { return editor->FObjects.objects.GetCurrent(); }
    std::string Status() { return editor->StatusBar->SimpleText(); }

    TFormObject3D* editor = nullptr;
};

TEST_F(FormObject3DTest, ANewSceneHoldsTheStageAndTheShortcutsAddNamedPrimitives) {
    ASSERT_EQ(editor->FObjects.Count(), 1);
    EXPECT_TRUE(Current()->IsStage());
    EXPECT_EQ(editor->PageControl->ActivePage(), editor->TabSheetPlane);
    EXPECT_FALSE(editor->TabSheetBox->TabVisible());
    test::KeyDown(editor, 'B', ssCtrl);
    test::KeyDown(editor, 'B', ssCtrl);
    ASSERT_EQ(editor->FObjects.Count(), 3);
    const CObject3D* box = Current();
    EXPECT_EQ(box->name, "Box2");
    // Index 0 is the stage, so the first box sits at 1. Names count upwards within a kind, and the
    // newest object becomes the current one.
    EXPECT_EQ(editor->FObjects.objects.Get(1)->name, "Box1");
    EXPECT_EQ(box->color, 0xff40ff40u);
    EXPECT_EQ(box->py, 0);
    EXPECT_EQ(editor->PageControl->ActivePage(), editor->TabSheetBox);
    EXPECT_TRUE(editor->TabSheetBox->TabVisible());
    EXPECT_FALSE(editor->TabSheetPlane->TabVisible());
    for (TEdit* e : {editor->EditBoxX, editor->EditBoxY, editor->EditBoxZ}) EXPECT_EQ(e->Text(), "100");
    // All three sides are 100, so the box has no longer side to divide. The size test sees the
    // field enabled once x becomes 12.5.
    EXPECT_FALSE(editor->LabelBoxLong->Enabled());
    EXPECT_FALSE(editor->EditBoxDivLong->Enabled());
    EXPECT_EQ(box->divlong, 1);

    struct Case {
        char key;
        const char* name;
        TTabSheet* page;
    };
    const Case cases[] = {{'P', "Plane1", editor->TabSheetPlane},
                          {'R', "Roof1", editor->TabSheetRoof},
                          {'S', "Stairway1", editor->TabSheetStairway}};
    for (const Case& c : cases) {
        test::KeyDown(editor, c.key, ssCtrl);
        // The plane is named Plane1 although the stage uses the plane page too, so the stage does
        // not take up a number.
        EXPECT_EQ(Current()->name, c.name);
        EXPECT_EQ(editor->PageControl->ActivePage(), c.page) << c.name;
    }
    // The stage, two boxes, and one each of plane, roof and stairway.
    EXPECT_EQ(editor->FObjects.Count(), 6);
    // The stage cannot be deleted, converted or duplicated.
    ListClick(0);
    // The menu is opened before its items are read, so that their states belong to the object just
    // clicked.
    test::OpenMenu(editor->ObjectItem);
    EXPECT_FALSE(editor->ObjectDeleteItem->Enabled());
    EXPECT_FALSE(editor->ObjectDupItem->Enabled());
    EXPECT_FALSE(editor->ObjectConvertItem->Enabled());
    EXPECT_TRUE(editor->ObjectPropItem->Enabled());
}

TEST_F(FormObject3DTest, TheToolStripAndTheDigitKeysChooseTheToolAndItsHint) {
    const int32_t sceneWidth = editor->SceneAreaWidth();
    EXPECT_EQ(sceneWidth, 438);
    test::MouseMove(editor, 100, 100);
    test::MouseMove(editor, 101, 100);
    EXPECT_EQ(Status(), "Distance: 600[cm] / Rot: 0[deg]");
    // The strip begins at the scene's right edge and its icons are 24 pixels wide, so offset 30
    // falls on the second icon, the move tool.
    test::Click(editor, sceneWidth + 30, 10);
    test::Pump();
    EXPECT_EQ(editor->FView->mode, CScene3DView::kModeMove);
    EXPECT_EQ(Status(), Sjis(kObject3DHintMove));
    // Only the chosen icon is bright.
    EXPECT_EQ(editor->FToolStrip.GetPixel(24 + 12, 1), editor->FToolIcons[1].GetPixel(12, 1));
    EXPECT_NE(editor->FToolStrip.GetPixel(12, 1), editor->FToolIcons[0].GetPixel(12, 1));
    // The empty strip beyond the third icon chooses nothing.
    test::Click(editor, sceneWidth + 24 * 3 + 10, 10);
    // Offset 24 * 3 + 10 = 82 falls in a fourth slot, which has no tool, so the mode must stay as
    // it was.
    EXPECT_EQ(editor->FView->mode, CScene3DView::kModeMove);
    test::KeyDown(editor->BitBtnOk, '3');
    test::KeyUp(editor->BitBtnOk, '3');
    EXPECT_EQ(editor->FView->mode, CScene3DView::kModeRotate);
    EXPECT_EQ(Status(), Sjis(kObject3DHintRotate));
    // The digit on the numeric keypad has a key code of its own and must choose the same tool as
    // the digit in the main row.
    test::KeyDown(editor->BitBtnOk, VK_NUMPAD0 + 1);
    test::KeyUp(editor->BitBtnOk, VK_NUMPAD0 + 1);
    EXPECT_EQ(editor->FView->mode, CScene3DView::kModeSelect);
    // Keys reach the view through the OK button too.
    test::KeyDown(editor->BitBtnOk, VK_PRIOR);
    // One Page Up takes the camera from 600 to 580, the same step as one wheel notch of -120.
    EXPECT_EQ(editor->FScene.camera.distance, 580);

    // Dragging the stage is refused, with the stage's own message.
    test::KeyPress(editor, '2');
    test::MouseDown(editor, 200, 300);
    test::MouseMove(editor, 200, 320);
    // Read while the button is still down, because the refusal is reported during the drag.
    EXPECT_EQ(Status(), Sjis(kObject3DStageCannotMove));
    test::MouseUp(editor, 200, 320);
}

TEST_F(FormObject3DTest, EscapeLeavesTheWindowAsItsCloseBoxDoesWhereverTheFocusIs) {
    // SetUp showed the window without a modal loop; it is hidden so that ShowModal can open it
    // afresh for each case.
    editor->Hide();
    test::Pump();
    const struct {
        const char* where;
        std::function<void()> press;
    } cases[] = {
        {"the close box", [&] { test::CloseBox(editor); }},
        {"the scene", [&] { test::KeyPress(editor, VK_ESCAPE); }},
        {"the OK button", [&] { test::KeyPress(editor->BitBtnOk, VK_ESCAPE); }},
        {"a field of the side panel", [&] { test::KeyPress(editor->EditPlaneX, VK_ESCAPE); }},
    };
    for (const auto& c : cases) {
        bool shown = false;
        // Queued before ShowModal, which does not return until the window closes; the callback
        // runs inside its message loop.
        test::RunSoon([&] {
            shown = editor->Visible();
            c.press();
            // Should the key not leave, OK ends the window and the result says so.
            test::RunSoon([&] {
                if (editor->Visible()) editor->BitBtnOk->Click();
            });
        });
        EXPECT_NE(editor->ShowModal(), mrOk) << c.where;
        // Proves that the callback ran with the window open. Otherwise the check that it is hidden
        // afterwards could pass without the key having done anything.
        EXPECT_TRUE(shown) << c.where;
        EXPECT_FALSE(editor->Visible()) << c.where;
    }
    // Shown without a caller waiting for it, the window takes Escape as no command.
    editor->Show();
    test::KeyPress(editor, VK_ESCAPE);
    EXPECT_TRUE(editor->Visible());
}

TEST_F(FormObject3DTest, SizeBoxesApplyAsTheUserTypesAndCountsStayWithinRange) {
    test::KeyDown(editor, 'B', ssCtrl);
    CObject3D* box = Current();
    TEdit* x = editor->EditBoxX;
    Type(x, "1", '1');
    EXPECT_EQ(box->box.x, 1);
    Type(x, "12", '2');
    EXPECT_EQ(box->box.x, 12);
    Type(x, "12.", VK_OEM_PERIOD);
    // The half-typed number must stay as typed. If the form rewrote it as "12", the user could
    // never get as far as "12.5".
    EXPECT_EQ(x->Text(), "12.");
    Type(x, "12.5", '5');
    EXPECT_EQ(box->box.x, 12.5);
    EXPECT_TRUE(editor->EditBoxDivLong->Enabled());
    // A text that is no number applies nothing.
    Type(editor->EditBoxY, "abc", 'C');
    // The text "abc" leaves the stored 100 alone, and the next line makes the field valid again
    // for the steps that follow.
    EXPECT_EQ(box->box.y, 100);
    Type(editor->EditBoxY, "100", '0');

    // The arrows stop at both ends, 1 and 1024. No key-up is sent here, so the 1024 found in the
    // box afterwards was applied by the arrow click.
    editor->EditBoxDivShort->SetText("1");
    editor->UpDownBoxDivShort->ClickArrow(btPrev);
    EXPECT_EQ(editor->EditBoxDivShort->Text(), "1");
    editor->EditBoxDivShort->SetText("1024");
    editor->UpDownBoxDivShort->ClickArrow(btNext);
    EXPECT_EQ(editor->EditBoxDivShort->Text(), "1024");
    EXPECT_EQ(box->divshort, 1024);
    Type(editor->EditBoxDivLong, "3", '3');
    EXPECT_EQ(box->divlong, 3);

    // Typed counts beyond what the arrows give are held to 1024.
    test::KeyDown(editor, 'S', ssCtrl);
    CObject3D* stairs = Current();
    Type(editor->EditStairwayStep, "100000000", '0');
    // The clamped count goes into the object and back into the field. At the other end, -4 is
    // raised to 1.
    EXPECT_EQ(stairs->stairway.n, 1024);
    EXPECT_EQ(editor->EditStairwayStep->Text(), "1024");
    Type(editor->EditStairwayDivShort, "-4", '4');
    EXPECT_EQ(stairs->divshort, 1);
}

TEST_F(FormObject3DTest, ThePlanePageShowsCellSizesAndAppliesPresets) {
    test::KeyDown(editor, 'P', ssCtrl);
    CObject3D* plane = Current();
    // Three fields are filled without any event, and the key-up in the fourth applies them all, so
    // the handler has to read the whole page and not just the field that sent it.
    editor->EditPlaneX->SetText("300");
    editor->EditPlaneZ->SetText("200");
    editor->EditPlaneDivLong->SetText("3");
    Type(editor->EditPlaneDivShort, "4", '4');
    EXPECT_EQ(plane->plane.x, 300);
    EXPECT_EQ(plane->divlong, 3);
    // Cell size is side over count: 300 / 3 = 100 and 200 / 4 = 50.
    EXPECT_EQ(editor->LabelPlaneLongValue->Caption(), "100 cm");
    EXPECT_EQ(editor->LabelPlaneShortValue->Caption(), "50 cm");
    // A stored plane without divisions shows the whole side as one cell.
    plane->divshort = 0;
    // A count of 0 must not be used as a divisor; it is shown as one cell of the full 200.
    editor->ShowObjectPage();
    EXPECT_EQ(editor->LabelPlaneShortValue->Caption(), "200 cm");

    ListClick(0);
    ASSERT_TRUE(Current()->IsStage());
    test::ChooseComboItem(editor->ComboBoxPlaneTemplate, 0);
    test::ChooseComboItem(editor->ComboBoxPlaneTemplate, 1);
    const CObject3D* stage = Current();
    // The second preset replaces the first completely. Its 364 by 273 in 4 by 3 cells gives square
    // cells of 91. The stage remains the stage, and the combo box returns to no selection.
    EXPECT_EQ(stage->plane.x, 364);
    EXPECT_EQ(stage->plane.z, 273);
    EXPECT_EQ(stage->divlong, 4);
    EXPECT_EQ(stage->divshort, 3);
    EXPECT_TRUE(stage->IsStage());
    EXPECT_EQ(editor->ComboBoxPlaneTemplate->ItemIndex(), -1);
}

TEST_F(FormObject3DTest, TheWheelOverTheSidePanelMovesTheCameraAsOverTheScene) {
    test::KeyDown(editor, 'B', ssCtrl);
    test::Wheel(editor, 200, 200, -120);
    const double overScene = editor->FScene.camera.distance;
    EXPECT_EQ(overScene, 580);
    editor->FScene.camera.Reset();
    // The point lies inside an edit box; it goes through screen coordinates because the wheel
    // event is sent with positions relative to the editor.
    const TPoint p = editor->ScreenToClient(editor->EditBoxX->ClientToScreen(TPoint{5, 5}));
    test::Wheel(editor, p.x, p.y, -120);
    EXPECT_EQ(editor->FScene.camera.distance, overScene);
    test::Wheel(editor, p.x, p.y, 120);
    // The steps differ by direction: -120 took 600 to 580, and +120 adds 15, which gives 595.
    EXPECT_EQ(editor->FScene.camera.distance, 595);
}

TEST_F(FormObject3DTest, MeshesComeFromTheOpenDialogAndKeepTheirProportions) {
    const std::string path = WriteFile("block.obj", kBlockObj);
    // The answer is queued first, because the menu command opens the file dialog and waits for it.
    PushScriptedFileAnswer({true, {path}, 1});
    Choose(editor->ObjectAddFileItem);
    EXPECT_EQ(LastFileDialog().filter, kObject3DMeshFilter);
    ASSERT_EQ(editor->FObjects.Count(), 2);
    CObject3D* mesh = Current();
    EXPECT_EQ(mesh->name, "block.obj");
    EXPECT_EQ(mesh->color, 0xff40ff40u);
    EXPECT_EQ(editor->PageControl->ActivePage(), editor->TabSheetObj);
    // The block measures 2 x 4 x 1 and is scaled so that its largest side becomes 30. The factor
    // is 7.5, which gives 15, 30 and 7.5.
    EXPECT_EQ(editor->EditObjX->Text(), "15");
    EXPECT_EQ(editor->EditObjY->Text(), "30");
    EXPECT_EQ(editor->EditObjZ->Text(), "7.5");
    Type(editor->EditObjX, "60", '0');
    // Width 15 to 60 is a factor of 4, and the locked proportions carry it over: 30 becomes 120
    // and 7.5 becomes 30.
    EXPECT_EQ(mesh->mesh.sizeY, 120);
    EXPECT_EQ(editor->EditObjY->Text(), "120");
    EXPECT_EQ(editor->EditObjZ->Text(), "30");
    // Without the lock only the edited size changes.
    editor->CheckBoxObjAspect->SetChecked(false);
    Type(editor->EditObjZ, "10", '0');
    EXPECT_EQ(mesh->mesh.sizeZ, 10);
    EXPECT_EQ(mesh->mesh.sizeY, 120);
    // The lock belongs to the shared form and SetUp does not reset it, so it is switched on again
    // here.
    editor->CheckBoxObjAspect->SetChecked(true);

    // Mesh commands: the mirror keeps the bounds and turns the faces.
    test::OpenMenu(editor->ObjectItem);
    EXPECT_TRUE(editor->ObjectConvertXItem->Enabled());
    EXPECT_FALSE(editor->ObjectConvertBoxItem->Enabled());
    const int32_t firstCorner = mesh->faces.faces[0].idx1;
    Choose(editor->ObjectConvertXItem);
    // The first vertex has x = 0 in a block reaching from 0 to 2, so the mirror moves it to 2.
    // Mirroring reverses the winding of a face, so the corner order must change as well to keep
    // the faces pointing outwards.
    EXPECT_EQ(mesh->vertices.vertices[0].x, 2);
    EXPECT_NE(mesh->faces.faces[0].idx1, firstCorner);

    // Files that are not meshes: the message and nothing added.
    const std::string empty = WriteFile("picture.obj", "\x89PNG\r\n");
    // The content is a valid block, but under an extension that is not accepted, so this case
    // fails by its name. The others fail by content and by a file that does not exist.
    const std::string other = WriteFile("model.3ds", kBlockObj);
    for (const std::string& file : {empty, other, testing::TempDir() + "missing.mqo"}) {
        ClearShownMessageBoxes();
        PushScriptedFileAnswer({true, {file}, 1});
        PushScriptedMessageBoxAnswer(1);
        Choose(editor->ObjectAddFileItem);
        ASSERT_EQ(ShownMessageBoxes().size(), 1u) << file;
        // Searching backwards from position 0 is a prefix test: the message must begin with this
        // text and may go on after it.
        EXPECT_EQ(ShownMessageBoxes()[0].text.rfind(Sjis(kObject3DUnsupportedFormat), 0), 0u);
        EXPECT_EQ(editor->FObjects.Count(), 2);
    }
    // Cancelling the dialog adds nothing either.
    PushScriptedFileAnswer({false, {}, 1});
    Choose(editor->ObjectAddFileItem);
    EXPECT_EQ(editor->FObjects.Count(), 2);
}

TEST_F(FormObject3DTest, ThePropertyDialogPreviewsTheColourAndCancelPutsItBackExactly) {
    test::KeyDown(editor, 'B', ssCtrl);
    CObject3D* box = Current();
    // Both values are chosen to be lost by the dialog's own handling: the picker forces alpha to
    // 0xff, and the field shows 12.34 as 12.3. Only a true restore brings them back.
    box->color = 0x80123456;
    box->px = 12.34;
    TFormObject3DProperty* dialog = FormObject3DProperty;
    uint32_t shown = 0;
    test::RunSoon([&] {
        EXPECT_EQ(dialog->EditName->Text(), "Box1");
        EXPECT_EQ(dialog->EditBoxX->Text(), "12.3");
        const int32_t gx = dialog->PaintBoxGrad->Left(), gy = dialog->PaintBoxGrad->Top();
        // The events go to the dialog and not to the paint box, which is hidden and only marks the
        // place of the square.
        test::MouseDown(dialog, gx + 120, gy + 10);
        test::MouseMove(dialog, gx + 110, gy + 12);
        test::MouseUp(dialog, gx + 110, gy + 12);
        // Taken while the dialog is still open, to show that the picked colour reached the box
        // before Cancel.
        shown = box->color;
        dialog->BitBtnCancel->Click();
    });
    // The box is the newest object and therefore row 0, whose middle is 20 pixels below the top of
    // the list.
    const int32_t x = editor->PageControl->Left() + 60, y = editor->FListView.top + 20;
    test::MouseMove(editor, x, y);
    test::DoubleClick(editor, x, y);
    test::Pump();
    EXPECT_NE(shown, 0x80123456u);
    EXPECT_EQ(shown >> 24, 0xffu);
    EXPECT_EQ(box->color, 0x80123456u);
    EXPECT_EQ(box->px, 12.34);
    // A cancelled run must not change the colour for new primitives either.
    EXPECT_EQ(editor->FNewObjectColor, 0xff40ff40u);

    // OK takes the name, the shown position and the colour for the next primitive.
    test::RunSoon([&] {
        dialog->EditName->SetText("");
        // The key-up is what makes the dialog check the name; SetText alone is not relied on to
        // switch OK.
        test::KeyUp(dialog->EditName, VK_BACK);
        EXPECT_FALSE(dialog->BitBtnOk->Enabled());
        dialog->EditName->SetText("Tower");
        test::KeyUp(dialog->EditName, 'R');
        EXPECT_TRUE(dialog->BitBtnOk->Enabled());
        test::MouseDown(dialog, dialog->PaintBoxGrad->Left() + 100, dialog->PaintBoxGrad->Top() + 20);
        test::MouseUp(dialog, dialog->PaintBoxGrad->Left() + 100, dialog->PaintBoxGrad->Top() + 20);
        shown = dialog->FColor;
        dialog->BitBtnOk->Click();
    });
    Choose(editor->ObjectPropItem);
    EXPECT_EQ(box->name, "Tower");
    // The field was loaded with 12.3 and not edited, and OK stores the shown number in place of
    // 12.34.
    EXPECT_EQ(box->px, 12.3);
    EXPECT_EQ(box->color, shown);
    EXPECT_EQ(editor->FNewObjectColor, shown);
    test::KeyDown(editor, 'B', ssCtrl);
    EXPECT_EQ(Current()->color, shown);
}

TEST_F(FormObject3DTest, APropertyDialogForTheStageOrACameraLocksWhatTheyCannotChange) {
    TFormObject3DProperty* dialog = FormObject3DProperty;
    test::RunSoon([&] {
        // A new scene has the stage as its current object: its colour can be edited, its position
        // cannot.
        EXPECT_TRUE(dialog->LabelColor->Enabled());
        EXPECT_FALSE(dialog->EditBoxX->Enabled());
        dialog->BitBtnCancel->Click();
    });
    Choose(editor->ObjectPropItem);
    Choose(editor->CameraAddItem);
    CObject3D* camera = Current();
    ASSERT_EQ(camera->type, CObject3D::kCamera);
    test::RunSoon([&] {
        EXPECT_FALSE(dialog->LabelColor->Enabled());
        EXPECT_EQ(dialog->LabelR->Caption(), "R : ---");
        EXPECT_FALSE(dialog->EditBoxY->Enabled());
        dialog->BitBtnOk->Click();
    });
    Choose(editor->ObjectPropItem);
    // OK on a camera hands on the camera's own colour, because the dialog loads it even though the
    // picker is locked.
    EXPECT_EQ(editor->FNewObjectColor, camera->color);
}

TEST_F(FormObject3DTest, CamerasAreSavedChosenAndHandOverTheDefault) {
    Choose(editor->CameraAddItem);
    CObject3D* first = Current();
    EXPECT_EQ(first->name, "Camera1");
    EXPECT_TRUE(first->camera.defaultCamera);
    EXPECT_EQ(editor->PageControl->ActivePage(), editor->TabSheetCamera);
    // The view still equals what the camera stored, so there is nothing to update. As the only
    // camera it is also the default, and its check box is locked.
    EXPECT_FALSE(editor->ButtonCameraUpdate->Enabled());
    EXPECT_FALSE(editor->CheckBoxDefaultCamera->Enabled());
    // Moving the view enables the update button; pressing it stores the view in the camera.
    test::Wheel(editor, 200, 200, -120);
    EXPECT_TRUE(editor->ButtonCameraUpdate->Enabled());
    editor->ButtonCameraUpdate->Click();
    EXPECT_EQ(first->camera.distance, 580);
    EXPECT_FALSE(editor->ButtonCameraUpdate->Enabled());
    editor->TrackBarCameraAngle->SetPosition(60);
    EXPECT_EQ(editor->FScene.camera.angle, 60);
    // The track bar turns the current view alone; the saved camera keeps its 90 until the update
    // button is pressed.
    EXPECT_EQ(first->camera.angle, 90);

    editor->FScene.camera.Reset();
    Choose(editor->CameraAddItem);
    CObject3D* second = Current();
    EXPECT_EQ(second->name, "Camera2");
    EXPECT_FALSE(second->camera.defaultCamera);
    // The page follows the chosen camera, its labels too.
    EXPECT_EQ(editor->LabelCameraAngleValue->Caption(), "90 deg");
    test::KeyDown(editor, 'C', ssCtrl);
    // Ctrl+C goes to the default camera, the first one, which was updated at 580; the second was
    // saved from the reset view at 600.
    EXPECT_EQ(editor->FScene.camera.distance, 580);
    // The default camera deleted, the other one takes its part.
    ListClick(1);
    ASSERT_EQ(Current(), first);
    Choose(editor->ObjectDeleteItem);
    EXPECT_EQ(editor->FObjects.Count(), 2);
    // After the deletion index 1 holds the former second camera. It becomes the default and the
    // view follows it, from 580 back to 600.
    EXPECT_TRUE(editor->FObjects.objects.Get(1)->camera.defaultCamera);
    EXPECT_EQ(editor->FScene.camera.distance, 600);
}

TEST_F(FormObject3DTest, TheOverlayShowsTheCanvasUnderTheObject) {
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.NewDocument(800, 600, CMangaLayer::kKind32));
    // The marked pixel is the corner of the target rectangle set below, so it must appear at 0, 0
    // of the overlay. It is opaque red, so blending with what lies beneath cannot alter it.
    doc.GetActiveLayer()->tiles32.SetPixel(100, 50, 0xffff0000);
    ObjectDialogHost().activeDocument = [&doc]() -> CMangaEngine* { return &doc; };
    editor->FTargetRect = NRECT(100, 50, 640, 480);
    test::KeyDown(editor, 'O', ssCtrl);
    EXPECT_TRUE(editor->SceneOverlayItem->Checked());
    EXPECT_EQ(editor->FView->background, &editor->FOverlayImage);
    EXPECT_EQ(editor->FOverlayImage.width, editor->FView->sceneImage->width);
    EXPECT_EQ(editor->FOverlayImage.GetPixel(0, 0), doc.GetCombinedColorAt(100, 50));
    EXPECT_EQ(editor->FOverlayImage.GetPixel(0, 0), 0xffff0000u);
    test::KeyDown(editor, 'O', ssCtrl);
    EXPECT_EQ(editor->FView->background, nullptr);
}

TEST_F(FormObject3DTest, EveryNamedTextFindsItsComponent) {
    // Guards against a misspelt name in the text tables, which would leave a component without its
    // text. Rows with an empty name refer to no component and are skipped.
    for (int i = 0; i < kFormObject3DEnglishTextCount; ++i) {
        const char* name = kFormObject3DEnglishTexts[i].name;
        if (*name) {
            EXPECT_NE(editor->FindComponent(name), nullptr) << name;
        }
    }
    for (int i = 0; i < kFormObject3DMenuCount; ++i)
        EXPECT_NE(editor->FindComponent(kFormObject3DMenu[i].name), nullptr) << kFormObject3DMenu[i].name;
    // The first row of the text table holds the window's own caption.
    EXPECT_EQ(editor->Caption(), Sjis(kFormObject3DTexts[0].text));
    EXPECT_EQ(editor->CameraDefaultItem->ShortCut(), uint16_t(scCtrl | 'C'));
}

}  // namespace
}  // namespace tavu
