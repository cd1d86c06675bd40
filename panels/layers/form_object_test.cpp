// The object window driven as a user drives it under the offscreen platform: objects of every kind
// added through the Object menu's dialogs, properties previewed and then cancelled or confirmed,
// conversions, moves, scaling, duplicates and deletions from the menus, presses and drags in the
// list, copy and paste between two document windows, the page guide dialog and vector-layer
// files. Every change is one undo step, and undoing restores the document exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/object_clipboard.h"
#include "commands/object_commands.h"
#include "document/document_test_state.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/save_state.h"
#include "document/undo_redo.h"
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
#include "formats/images/png_file.h"
#include "formats/native/form_open_preview_gfx.h"
#include "image/image_tile.h"
#include "panels/layers/form_object.h"
#include "panels/layers/form_object_filler.h"
#include "panels/layers/object_panel_fixture.h"
#include "panels/layers/object_panel_host.h"
#include "platform/app_application.h"
#include "platform/clipboard.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_memo.h"
#include "platform/forms_menus.h"
#include "platform/input_virtual_keys.h"
#include "platform/services_file_dialog.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
#include "support/manga_system.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/font_list.h"
#include "vector/manga_vector.h"
#include "vector/manga_align.h"

namespace tavu {
namespace {

using namespace platform;
using testing_util::DocumentState;

// Runs the object panel, its dialogs and the fill window against two real document windows, with
// active_ deciding which one the panel sees. A test queues its dialog input with RunSoon and then
// chooses the menu item; the queued steps run while the modal dialog is up, and the choice returns
// once it has closed. Results are read back as a whole-document state string, object names, step
// counts and undo captions. Objects placed by Add bypass undo, so step counts start from zero
// until a command runs.
class ObjectWindowTest : public ObjectPanelFixture {
protected:
    // The base fixture must be set up first, because MakeWindow and the host settings build on it.
    // The host callbacks read active_ when they are called, so a test switches windows by
    // assigning active_, with no need to install the callbacks again.
    void SetUp() override {
        ObjectPanelFixture::SetUp();
        ObjectDialogHost().fonts = &fonts_;
        SetClipboardStoreForTesting(&clipboard_);
        a_ = MakeWindow();
        b_ = MakeWindow();
        active_ = a_;
        TObjectPanelHost& host = ObjectPanelHost();
        host.fonts = &fonts_;
        host.recentFonts = recent_;
        host.activeChild = [this] { return active_; };
        host.documentWindows = [this] { return std::vector<TMDIChild*>{a_, b_}; };
        host.objectWindow = []() -> TForm* { return FormObject; };
        ObjectDialogHost().activeDocument = [this]() -> CMangaEngine* { return active_->document; };
        ObjectDialogHost().redrawDocument = [this] { active_->FormResize(nullptr); };
        FormObject->Show();
        FormObject->FormResize(FormObject);
    }

    // The clipboard store is a member of this fixture, so its pointer has to be withdrawn before
    // the fixture is destroyed; otherwise later clipboard use would reach a dead object.
    void TearDown() override {
        ObjectPanelFixture::TearDown();
        SetClipboardStoreForTesting(nullptr);
    }

    // Builds a 300 x 200 document and adds a vector layer, which Layer() then returns as the
    // active one. EXPECT_TRUE is used because a fatal ASSERT cannot stand in a function that
    // returns a value.
    TMDIChild* MakeWindow() {
        TMDIChild* child = MakeDocumentWindow();
        EXPECT_TRUE(child->document->NewDocument(300, 200, CMangaLayer::kKind32));
        int32_t index = 0;
        child->document->AddVectorLayer(&index);
        child->view.RefreshViewCaches(true, 0, -1);
        child->FormResize(nullptr);
        return child;
    }

    // Without an argument this and the helpers below act on active_, so their meaning changes when
    // a test switches windows. Pass a_ or b_ to hold on to one window.
    CMangaLayer* Layer(TMDIChild* c = nullptr) { return (c ? c : active_)->document->GetActiveLayer(); }
    TObjectArray& Objects(TMDIChild* c = nullptr) { return Layer(c)->objects; }
    // Puts a 20 x 10 object at the end of the list, which is the top row in the panel. It calls
    // the document directly and records no undo step, so a test can lay out objects and still
    // expect Steps() to be 0.
    CMangaVector* Add(double x, double y, const std::string& name, TMDIChild* c = nullptr) {
        c = c ? c : active_;
        CMangaVector* o = c->document->InsertVectorObject(Layer(c), Objects(c).Count());
        o->SetRect(x, y, 20, 10);
        o->prop.name = name;
        o->UpdateThumbnail();
        return o;
    }
    std::string State(TMDIChild* c = nullptr) { return DocumentState(*(c ? c : active_)->document); }
    // Lists names in index order, bottom row first, with a space after each one, so expected
    // strings end in a space.
    std::string Names(TMDIChild* c = nullptr) {
        std::string s;
        for (int32_t i = 0; i < Objects(c).Count(); ++i) s += Objects(c).Get(i)->prop.name + " ";
        return s;
    }
    int32_t Steps(TMDIChild* c = nullptr) {
        const CMangaUndo& u = (c ? c : active_)->undo;
        return u.count + u.redoOffset;
    }
    std::string LastCaption(TMDIChild* c = nullptr) {
        TUndoData* r = (c ? c : active_)->undo.PeekUndo();
        return r ? r->caption : std::string();
    }
    void Undo(TMDIChild* c = nullptr) {
        c = c ? c : active_;
        UndoRedo(kUndoModeUndo, c, c->document, &c->view, &c->undo);
    }
    // Opens the Object menu (its items are enabled as it opens) and chooses the item.
    static void Choose(TMenuItem* item) {
        test::OpenMenu(FormObject->ObjectItem);
        test::ChooseMenuItem(item);
    }
    // The text goes in first and the key-up handler is then called by hand, so a form that reacts
    // to typing reads the new value. An edit without a handler just takes the text.
    static void Type(TEdit* edit, const std::string& text) {
        edit->SetText(text);
        uint16_t key = 0x30;
        if (edit->OnKeyUp) edit->OnKeyUp(edit, key, 0);
    }

    // Static, so the tests of this fixture share one font list; both hosts keep a pointer to it.
    static CFontList fonts_;
    MemoryClipboardStore clipboard_;
    // The host works on this array itself, so a test can fill it beforehand and read the panel's
    // changes straight from it.
    std::string recent_[10];
    TMDIChild* a_ = nullptr;
    TMDIChild* b_ = nullptr;
    TMDIChild* active_ = nullptr;
};

CFontList ObjectWindowTest::fonts_;

TEST_F(ObjectWindowTest, EveryKindIsAddedByItsDialogAndEachAdditionUndoesExactly) {
    const std::string empty = State();
    paint_.foreColor = 0xFF204060;
    // A size of 0 keeps the dialog open; Cancel then adds nothing.
    test::RunSoon([] {
        Type(FormObjectAdd->EditW, "0");
        FormObjectAdd->BitBtnOk->Click();
        EXPECT_TRUE(FormObjectAdd->Visible());
        FormObjectAdd->BitBtnCancel->Click();
    });
    Choose(FormObject->ObjectAddRectItem);
    EXPECT_EQ(State(), empty);

    // RunSoon has to come before Choose: Choose does not return until the dialog is closed, so
    // steps queued after it would come too late to close it.
    test::RunSoon([] {
        Type(FormObjectAdd->EditW, "101");
        Type(FormObjectAdd->EditH, "51");
        test::ChooseComboItem(FormObjectAdd->ComboBoxPos, 2);
        EXPECT_FALSE(FormObjectAdd->EditX->Enabled());
        FormObjectAdd->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectAddRectItem);
    ASSERT_EQ(Objects().Count(), 1);
    EXPECT_EQ(Objects().Get(0)->prop.kind, TMangaVectorProp::kRect);
    // Position choice 2 centres the object. The odd sizes show the rounding: (300 - 101) / 2 =
    // 99.5 becomes 100 and (200 - 51) / 2 = 74.5 becomes 75.
    EXPECT_EQ(Objects().Get(0)->rect, NRECT(100, 75, 101, 51));
    EXPECT_EQ(Objects().Get(0)->prop.color, 0xFF204060u);

    const struct {
        TMenuItem* item;
        int8_t kind;
    } shapes[] = {{FormObject->ObjectAddEllipseItem, TMangaVectorProp::kEllipse},
                  {FormObject->ObjectAddFrameItem, TMangaVectorProp::kFrame},
                  {FormObject->ObjectAddRectFrameItem, TMangaVectorProp::kFrameRect}};
    for (const auto& s : shapes) {
        test::RunSoon([] {
            // Choice 0 makes the dialog use the typed X and Y, whereas the centred choice above
            // turns the X field off. It is selected before the coordinates are typed.
            test::ChooseComboItem(FormObjectAdd->ComboBoxPos, 0);
            Type(FormObjectAdd->EditX, "10");
            Type(FormObjectAdd->EditY, "20");
            FormObjectAdd->BitBtnOk->Click();
        });
        Choose(s.item);
        EXPECT_EQ(Objects().GetCurrent()->prop.kind, s.kind);
        EXPECT_EQ(Objects().GetCurrent()->GetBounds().x, 10);
    }
    test::RunSoon([] {
        Type(FormObjectAddPolygon->EditNum, "3");
        FormObjectAddPolygon->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectAddPolygonItem);
    EXPECT_EQ(Objects().GetCurrent()->prop.kind, TMangaVectorProp::kPolygon);
    // The polygon stores two points for each unit of the number entered, so 3 gives 6.
    EXPECT_EQ(Objects().GetCurrent()->points.size(), 6u);

    test::RunSoon([] {
        test::ChooseComboItem(FormObjectComic->ComboBoxTemplate, 3);
        FormObjectComic->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectAddComicItem);
    const CMangaVector* guide = Objects().GetCurrent();
    ASSERT_EQ(guide->prop.kind, TMangaVectorProp::kComicPage);
    EXPECT_EQ(guide->prop.comicPage.innerWidth, 15.0);
    EXPECT_EQ(guide->prop.comicPage.outerHeight, 25.7);
    EXPECT_TRUE(guide->prop.comicPage.open);
    EXPECT_EQ(LastCaption(), "Vector (Add Template)");
    // One page guide per document: the item is off now.
    test::OpenMenu(FormObject->ObjectItem);
    EXPECT_FALSE(FormObject->ObjectAddComicItem->Enabled());

    test::RunSoon([] {
        FormObjectText->Memo->SetText("Hello\r\nWorld\r\n");
        FormObjectText->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectAddNameItem);
    EXPECT_EQ(Objects().GetCurrent()->prop.kind, TMangaVectorProp::kText);
    // The object is named after the first line of its text; the second line does not reach the
    // name.
    EXPECT_EQ(Objects().GetCurrent()->prop.name, "Hello");
    EXPECT_EQ(LastCaption(), "Vector (Add Text)");
    EXPECT_EQ(Objects().Count(), 7);

    // Seven steps stand for the rectangle, the three shapes of the loop, the polygon, the page
    // guide and the text. The cancelled dialog at the start recorded none, so seven undos must
    // land exactly on the empty state.
    for (int i = 0; i < 7; ++i) Undo();
    EXPECT_EQ(State(), empty);
}

TEST_F(ObjectWindowTest, TextAddedAndCancelledLeavesTheLayerAndItsSelectionAsTheyWere) {
    Add(0, 0, "A");
    Add(30, 0, "B");
    // The current object is deliberately not the last one, so the cancelled text starts from a
    // selection other than the end of the list.
    Objects().SetCurrent(0);
    const std::string before = State();
    test::RunSoon([] { FormObjectText->BitBtnCancel->Click(); });
    Choose(FormObject->ObjectAddNameItem);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(ObjectWindowTest, PropertyPreviewIsUndoneByCancelAndConfirmedAsOneStep) {
    Add(10, 10, "R0");
    Add(40, 10, "R1");
    Objects().SetCurrent(1);
    const std::string before = State();
    auto dragOpacity = [] {
        // The slider lies at (72, 36) over 145 x 21: a drag to its left end previews 0.
        test::MouseDown(FormObjectProperty, 140, 46);
        // The release at x = 60 is 12 pixels left of the slider's edge at 72, so the value has to
        // be held at 0 rather than run below it.
        test::MouseMove(FormObjectProperty, 60, 46);
        test::MouseUp(FormObjectProperty, 60, 46);
    };
    // Opened for the object that is not current: the preview and the restore act on it alone.
    test::RunSoon([&] {
        dragOpacity();
        // Read while the dialog is still open: the preview writes into the real object, which is
        // why Cancel has to put the old value back.
        EXPECT_LT(Objects().Get(0)->prop.alpha, 255);
        EXPECT_EQ(Objects().Get(1)->prop.alpha, 255);
        FormObjectProperty->BitBtnCancel->Click();
    });
    // Takes the index of the object to edit, while the menu item used further down works from the
    // selection.
    FormObject->EditProperties(0);
    EXPECT_EQ(Objects().Get(0)->prop.alpha, 255);
    EXPECT_EQ(Objects().Get(1)->prop.alpha, 255);
    EXPECT_EQ(Steps(), 0);

    test::RunSoon([&] {
        dragOpacity();
        FormObjectProperty->EditName->SetText("Renamed");
        FormObjectProperty->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectPropertyItem);
    EXPECT_EQ(Objects().GetCurrent()->prop.name, "Renamed");
    // The opacity drag and the new name were separate edits in the dialog, yet OK records them
    // together as a single step.
    EXPECT_EQ(Objects().GetCurrent()->prop.alpha, 0);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastCaption(), "Vector Property");
    Undo();
    EXPECT_EQ(Objects().Get(0)->prop.name, "R0");
    EXPECT_EQ(Objects().Get(0)->prop.alpha, 255);
}

TEST_F(ObjectWindowTest, ARectangleOpensWithAntiAliasingOffUntilRounded) {
    Add(10, 10, "R0");
    test::RunSoon([this] {
        EXPECT_FALSE(FormObjectProperty->CheckBoxAA->Enabled());
        EXPECT_FALSE(FormObjectProperty->EditLineWidth->Enabled());
        FormObjectProperty->CheckBoxRound->SetChecked(true);
        // The box is set first and its click handler is then called by hand, so the handler finds
        // the new state when it updates the other controls and the preview.
        FormObjectProperty->CheckBoxRoundClick(nullptr);
        EXPECT_TRUE(FormObjectProperty->CheckBoxAA->Enabled());
        // Rounding is already in the object before OK, so the check after Cancel proves a restore
        // and not just that nothing was written.
        EXPECT_TRUE(Objects().Get(0)->prop.round);
        FormObjectProperty->BitBtnCancel->Click();
    });
    Choose(FormObject->ObjectPropertyItem);
    EXPECT_FALSE(Objects().Get(0)->prop.round);
}

TEST_F(ObjectWindowTest, ConvertMoveScaleDuplicateAndDeleteFromTheMenusUndoExactly) {
    CMangaVector* line = Add(0, 0, "L");
    line->SetLine({{10, 10}, {50, 10}, {50, 40}}, false, 1, 3);
    const std::string before = State();

    Choose(FormObject->ObjectConvertStrokeItem);
    EXPECT_EQ(Objects().Get(0)->prop.kind, TMangaVectorProp::kStroke);
    EXPECT_EQ(LastCaption(), "Vector Convert");

    test::RunSoon([] {
        Type(FormMove->EditX, "2.5");
        Type(FormMove->EditY, "-2.5");
        FormMove->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectMoveItem);
    // Halves go upward in both directions: 10 + 2.5 = 12.5 gives 13, and 10 - 2.5 = 7.5 gives 8 in
    // the next check.
    EXPECT_EQ(Objects().Get(0)->strokePoints[0].x, 13);
    EXPECT_EQ(Objects().Get(0)->strokePoints[0].y, 8);

    test::RunSoon([] {
        // A scale of 0 is refused and the dialog stays open, so the same queued steps can go on to
        // enter a valid one. Typing X also fills Y, as the check on EditY shows.
        Type(FormZoom->EditX, "0");
        FormZoom->BitBtnOk->Click();
        EXPECT_TRUE(FormZoom->Visible());
        Type(FormZoom->EditX, "200");
        EXPECT_EQ(FormZoom->EditY->Text(), "200");
        FormZoom->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectZoomItem);
    // Scaling is measured from the page origin and not from the object's own corner: 13 * 200% =
    // 26.
    EXPECT_EQ(Objects().Get(0)->strokePoints[0].x, 26);
    EXPECT_EQ(LastCaption(), "Transform Vector");

    Choose(FormObject->ObjectCopyItem);
    EXPECT_EQ(Objects().Count(), 2);
    EXPECT_EQ(Objects().GetCurrentIndex(), 1);
    // The duplicate became the current object, so this deletes the copy and leaves the original.
    Choose(FormObject->ObjectDeleteItem);
    EXPECT_EQ(Objects().Count(), 1);
    // Convert, move, scale, duplicate and delete make five steps; the refused scale of 0 adds
    // none.
    EXPECT_EQ(Steps(), 5);
    for (int i = 0; i < 5; ++i) Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(ObjectWindowTest, MenusFollowTheLayerAndTheSelection) {
    Add(0, 0, "R");
    CMangaVector* t1 = Add(0, 0, "T1");
    t1->InitText("T1");
    CMangaVector* t2 = Add(0, 0, "T2");
    t2->InitText("T2");
    // Object 1 is current and object 2 is added to the selection. Both are texts, a group whose
    // properties can be edited together but which cannot be duplicated.
    Objects().SetCurrent(1);
    Objects().SetSelected(2, true);
    test::OpenMenu(FormObject->ObjectItem);
    EXPECT_TRUE(FormObject->ObjectPropertyItem->Enabled());
    EXPECT_FALSE(FormObject->ObjectCopyItem->Enabled());
    // Adding the rectangle mixes kinds in the selection, and that turns the property item off.
    Objects().SetSelected(0, true);
    test::OpenMenu(FormObject->ObjectItem);
    EXPECT_FALSE(FormObject->ObjectPropertyItem->Enabled());
    // Everything selected: both Select items are off.
    for (int32_t i = 0; i < 3; ++i) Objects().SetSelected(i, true);
    test::OpenMenu(FormObject->SelectItem);
    EXPECT_FALSE(FormObject->SelectAllItem->Enabled());
    // A raster layer shows its panel and offers no object menus.
    active_->document->layers.SetCurrent(0);
    // The current layer was changed directly in the document, so the window's resize handler is
    // run to make it look at the layer again.
    FormObject->FormResize(FormObject);
    EXPECT_FALSE(FormObject->ObjectItem->Enabled());
}

TEST_F(ObjectWindowTest, PressesSelectAndHideAndADragReordersWithOneStep) {
    Add(0, 0, "R0");
    Add(30, 0, "R1");
    Add(60, 0, "R2");
    // Add does not tell the panel about new objects; this refresh lets the presses below find
    // their rows. Rows are 40 pixels high, so y = 20, 60 and 100 fall in the first, second and
    // third.
    FormObject->FormResize(FormObject);
    // Rows from the top: R2, R1, R0.
    test::Click(FormObject, 100, 60);
    EXPECT_EQ(Objects().GetCurrentIndex(), 1);
    test::MouseDown(FormObject, 100, 20, mbLeft, ssCtrl);
    test::MouseUp(FormObject, 100, 20, mbLeft, ssCtrl);
    // Ctrl adds R2 to the selection and keeps R1, which the plain click had chosen.
    EXPECT_EQ(Objects().CountSelected(), 2);
    // The same row reacts differently by column: a press at x = 10 switches visibility, while x =
    // 100 selects or starts a drag.
    test::Click(FormObject, 10, 100);
    EXPECT_FALSE(Objects().Get(0)->prop.visible);
    // Counted after the selecting and hiding, so the comparison below measures the drag alone.
    const int32_t steps = Steps();
    test::MouseDown(FormObject, 100, 100);
    test::MouseMove(FormObject, 100, 60);
    test::MouseMove(FormObject, 100, 10);
    test::MouseUp(FormObject, 100, 10);
    // R0 is dropped above the top row. The top row is the last index, so R0 moves from index 0 to
    // index 2 and the others shift down by one.
    EXPECT_EQ(Names(), "R1 R2 R0 ");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastCaption(), "Vector (Insert)");
    Undo();
    EXPECT_EQ(Names(), "R0 R1 R2 ");
}

TEST_F(ObjectWindowTest, ObjectsCopiedInOneWindowArePastedIntoAnotherAndUndoneThere) {
    Add(0, 0, "A0", a_);
    Add(30, 0, "A1", a_);
    Add(60, 0, "A2", a_);
    Objects(a_).SetCurrent(0);
    // The current object counts as selected along with the added one, so A0 and A2 are copied and
    // A1 is skipped.
    Objects(a_).SetSelected(2, true);
    const std::string beforeB = State(b_);
    active_ = a_;
    FormObject->CopyVectorObjects();
    EXPECT_TRUE(ClipboardHasVectorObjects());
    active_ = b_;
    FormObject->PasteVectorObjects();
    EXPECT_EQ(Names(b_), "A0 A2 ");
    EXPECT_EQ(LastCaption(b_), "Paste Vector");
    Undo(b_);
    EXPECT_EQ(State(b_), beforeB);

    // A cut moves them: gone from the first window once pasted into the second.
    active_ = a_;
    FormObject->CutVectorObjects();
    // Cutting only marks the objects; they stay in their layer until a paste succeeds in moving
    // them.
    EXPECT_TRUE(Objects(a_).Get(0)->prop.cutMark);
    active_ = b_;
    FormObject->PasteVectorObjects();
    EXPECT_EQ(Names(b_), "A0 A2 ");
    EXPECT_EQ(Names(a_), "A1 ");
    // The removal is recorded in the source window's own history, separate from the paste in the
    // target. Undoing it here brings the objects back without touching the other window.
    EXPECT_EQ(LastCaption(a_), "Cut Vector");
    Undo(a_);
    EXPECT_EQ(Names(a_), "A0 A1 A2 ");
}

TEST_F(ObjectWindowTest, ThePageGuideDialogRefusesBadSizesAndKeepsTheGuideOnCancel) {
    TComicPageProp page;
    // The guide is added by a direct call and not through the window, so the event needs its
    // control set first.
    active_->event.control = &paint_;
    ASSERT_NE(AddComicPageObject(active_->event, "Custom", page), nullptr);
    const int32_t steps = Steps();
    const std::string before = State();
    test::RunSoon([] {
        EXPECT_EQ(FormObjectComic->EditInnerWidth->Text(), "18.00");
        Type(FormObjectComic->EditInnerWidth, "abc");
        // Editing a size by hand means the values no longer belong to a template, so the template
        // box shows no choice.
        EXPECT_EQ(FormObjectComic->ComboBoxTemplate->ItemIndex(), -1);
        FormObjectComic->BitBtnOk->Click();
        EXPECT_TRUE(FormObjectComic->Visible());
        FormObjectComic->BitBtnCancel->Click();
    });
    Choose(FormObject->ObjectPropertyItem);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Steps(), steps);
    // Only the outer width is typed, yet OK is accepted: the dialog loads its fields from the
    // object again, so the "abc" left in the cancelled round is gone.
    test::RunSoon([] {
        Type(FormObjectComic->EditOuterWidth, "25");
        FormObjectComic->BitBtnOk->Click();
    });
    Choose(FormObject->ObjectPropertyItem);
    EXPECT_EQ(Objects().Get(0)->prop.comicPage.outerWidth, 25.0);
    // The bleed the up-down was not moved from stays exactly as it was.
    EXPECT_EQ(Objects().Get(0)->prop.comicPage.cutSize, page.cutSize);
    EXPECT_EQ(LastCaption(), "Comic Template");
    Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(ObjectWindowTest, AVectorLayerFileReplacesTheObjectsOfAnotherLayerAndUndoBringsThemBack) {
    testtools::ScratchFolder folder;
    const std::string path = folder.Path() + "/layer.rvl";
    Add(0, 0, "A0", a_);
    Add(30, 0, "A1", a_);
    active_ = a_;
    ASSERT_TRUE(ExportActiveVectorLayer(path));
    Add(0, 0, "B0", b_);
    Add(0, 0, "B1", b_);
    Add(0, 0, "B2", b_);
    // Index 2 is valid among three objects but past the end of the two that the file brings, so
    // the import has to move the current index back into range.
    Objects(b_).SetCurrent(2);
    const std::string before = State(b_);
    active_ = b_;
    ASSERT_TRUE(FormObject->ImportVectorLayer(path));
    EXPECT_EQ(Names(b_), "A0 A1 ");
    EXPECT_TRUE(Objects(b_).IsValidIndex(Objects(b_).GetCurrentIndex()));
    EXPECT_EQ(LastCaption(b_), "Vector (Import)");
    Undo(b_);
    EXPECT_EQ(State(b_), before);
}

TEST_F(ObjectWindowTest, APictureAndALayerFileAreChosenInOpenDialogsThatPreviewThem) {
    testtools::ScratchFolder folder;
    CImageTile32 picture;
    ASSERT_TRUE(picture.Resize(40, 30));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) picture.SetPixel(x, y, 0xFF00FF00u);
    ASSERT_TRUE(SavePngTiles32(folder.Path() + "/pic.png", picture, nullptr));
    Add(0, 0, "A0", a_);
    // Exported before the picture is added, so the file holds A0 alone and the import at the end
    // must drop the picture.
    ASSERT_TRUE(ExportActiveVectorLayer(folder.Path() + "/layer.rvl"));
    // The user types the name and confirms; the dialog shows what was chosen before it closes.
    auto chooseIn = [&folder](const std::string& name, bool* documents, std::string* sizeText) {
        // The name is captured by value because the parameter is gone by the time the queued steps
        // run. The folder and the two results belong to the test body and outlive the dialog.
        test::RunSoon([&folder, name, documents, sizeText] {
            // If no dialog is up the results stay untouched, and the checks after the menu choice
            // then fail instead of the queued steps using a missing window.
            if (!test::ModalWindowShown()) return;
            TFormOpenPreview* dialog = OpenPreviewDialog();
            if (!dialog) return;
            *documents = dynamic_cast<TFormOpenPreviewGFX*>(dialog) != nullptr;
            test::TypeInFocus(folder.Path() + "/" + name);
            *sizeText = SjisToUtf8(dialog->SizeText->Caption());
            // Return may be needed more than once to confirm. The loop stops as soon as the dialog
            // closes, so no extra key reaches the window behind it.
            for (int i = 0; i < 3 && test::ModalWindowShown(); ++i) test::KeyPressInFocus(VK_RETURN);
        });
    };
    // Starts as the opposite of the expected answer, so the check below also proves that the
    // queued steps ran. The second round likewise starts from false and expects true.
    bool documents = true;
    std::string sizeText;
    chooseIn("pic.png", &documents, &sizeText);
    Choose(FormObject->ObjectAddImageItem);
    EXPECT_FALSE(documents) << "pictures only";
    // The caption is kept in Shift JIS and converted to UTF-8 before comparing. The cast is needed
    // where a u8 literal has its own character type, as in C++20.
    EXPECT_EQ(sizeText, reinterpret_cast<const char*>(u8"画像サイズ : 40 * 30 pixel"));
    ASSERT_EQ(Objects().Count(), 2);
    EXPECT_EQ(Objects().GetCurrent()->prop.name, "pic.png");

    chooseIn("layer.rvl", &documents, &sizeText);
    Choose(FormObject->ObjectImportFileItem);
    EXPECT_TRUE(documents);
    EXPECT_EQ(LastFileDialog().filter, "RVL (*.rvl)|*.rvl");
    EXPECT_EQ(Names(), "A0 ");
}

TEST_F(ObjectWindowTest, RecentFontsMoveToTheFrontAndNeverGrowBeyondTen) {
    for (int i = 0; i < 10; ++i) recent_[i] = "F" + std::to_string(i);
    // F4 leaves index 4 for the front, so F0 to F3 each move down one place while F5 and later
    // stay where they are.
    FormObject->PushRecentFont("F4");
    EXPECT_EQ(recent_[0], "F4");
    EXPECT_EQ(recent_[1], "F0");
    EXPECT_EQ(recent_[4], "F3");
    EXPECT_EQ(recent_[5], "F5");
    FormObject->PushRecentFont("New");
    EXPECT_EQ(recent_[0], "New");
    // A new name shifts the whole list and pushes out the last entry, F9, which leaves F8 at the
    // end.
    EXPECT_EQ(recent_[9], "F8");
}

TEST_F(ObjectWindowTest, FillsAreChosenHiddenReorderedAndDeletedInTheFillWindow) {
    CMangaVector* o = Add(10, 10, "R");
    // The third argument becomes the gradient's first colour, so each colour identifies its fill
    // after reordering: 0xFF0000FF starts at index 0, 0xFF00FF00 at 1 and 0xFFFF0000 at 2.
    for (uint32_t c : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}) o->fills.AddGradient(0, 0, c, 20, 10, 0xFFFFFFFF, 0, 0, 0);
    o->fills.fills.SetCurrent(0);
    // The timer handler is what brings the fill window up for the current object; calling it
    // directly avoids waiting for the timer.
    FormObjectFiller->TimerVisibleTimer(nullptr);
    ASSERT_TRUE(FormObjectFiller->Visible());
    FormObjectFiller->FormResize(FormObjectFiller);
    auto colourAt = [&](int32_t i) { return Objects().Get(0)->fills.fills.Get(i)->gradient.colorA; };
    // Rows from the top: fill 2, fill 1, fill 0.
    test::Click(FormObjectFiller, 100, 60);
    EXPECT_EQ(Objects().Get(0)->fills.fills.current, 1);
    test::Click(FormObjectFiller, 10, 60);
    EXPECT_FALSE(Objects().Get(0)->fills.fills.Get(1)->visible);
    // Choosing a fill and hiding it change the object without recording a step, unlike the drag
    // below.
    EXPECT_EQ(Steps(), 0);
    const int32_t steps = Steps();
    test::MouseDown(FormObjectFiller, 100, 100);
    test::MouseMove(FormObjectFiller, 100, 10);
    test::MouseUp(FormObjectFiller, 100, 10);
    EXPECT_EQ(colourAt(0), 0xFF00FF00u);
    EXPECT_EQ(colourAt(1), 0xFFFF0000u);
    EXPECT_EQ(colourAt(2), 0xFF0000FFu);
    // The current index follows the dragged fill from 0 to 2, so the delete that comes next
    // removes that same fill.
    EXPECT_EQ(Objects().Get(0)->fills.fills.current, 2);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastCaption(), "Add (Filler)");
    test::OpenMenu(FormObjectFiller->FillItem);
    test::ChooseMenuItem(FormObjectFiller->FillDeleteItem);
    EXPECT_EQ(Objects().Get(0)->fills.fills.count, 2);
    // Deleting the last fill leaves index 2 out of range, so the one before it becomes current.
    EXPECT_EQ(Objects().Get(0)->fills.fills.current, 1);
    // Two undos take back the delete and then the reorder, which returns the first colour to index
    // 0.
    Undo();
    Undo();
    EXPECT_EQ(Objects().Get(0)->fills.fills.count, 3);
    EXPECT_EQ(colourAt(0), 0xFF0000FFu);
    // The dialog changes a gradient's wrap with one step.
    Objects().Get(0)->fills.fills.SetCurrent(0);
    FormObjectFiller->FormResize(FormObjectFiller);
    test::RunSoon([] {
        test::ChooseComboItem(FormFillerProperty->ComboBoxGradWrap, 2);
        FormFillerProperty->BitBtn1->Click();
    });
    // y = 100 is the third row from the top, which is fill 0 again now that the order is restored.
    test::DoubleClick(FormObjectFiller, 100, 100);
    EXPECT_EQ(Objects().Get(0)->fills.fills.Get(0)->gradient.wrap, 2);
    EXPECT_EQ(LastCaption(), "Vector ()");
}

TEST(GradientPreview, MarginsShowTheWrapAndTheBackgroundTheFillMode) {
    // This test has no fixture, so it has to start the application itself before using the drawing
    // code.
    EnsureTestApp();
    CImage32 image(45, 45);
    TFillerGradient g;
    g.colorA = 0xFF000000;
    g.colorB = 0xFFFFFFFF;
    RenderGradientPreview(&image, g);
    EXPECT_EQ(image.GetPixel(5, 5) & 0xFFFFFF, 0u);
    // Kept from the unwrapped preview, where the margin past the end holds the last colour, to
    // compare with the same pixel once a wrap is set.
    const uint32_t clampEnd = image.GetPixel(39, 39);
    g.wrap = 2;
    RenderGradientPreview(&image, g);
    // With a wrap the gradient ends 15 pixels in: the mirror turns back towards the first colour.
    EXPECT_LT(image.GetPixel(41, 41) & 0xFF, 0xF0u);
    EXPECT_NE(image.GetPixel(39, 39), clampEnd);
    g.wrap = 0;
    g.fill = 1;
    g.colorA = 0x00000000;
    RenderGradientPreview(&image, g);
    // With a fully transparent first colour the background shows through at the corner. Two pixels
    // only three apart in one row must differ, which means a pattern is visible there and not a
    // flat colour.
    EXPECT_NE(image.GetPixel(1, 1), image.GetPixel(4, 1));
}

}  // namespace
}  // namespace tavu
