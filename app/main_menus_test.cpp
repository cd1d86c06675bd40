// The File, Edit and Select menus as a user meets them: which items each menu offers in each state
// of the active document, undo and redo of a stroke from the keyboard, the free transform from the
// Select menu, and a document made from a scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/shell_fixture.h"
#include "commands/clipboard_transfer.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/tool_state.h"
#include "panels/brushes/brush_list_view.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/clipboard.h"
#include "platform/forms_menus.h"
#include "platform/forms_panel.h"
#include "platform/input_key_state.h"
#include "platform/printer.h"
#include "platform/scanner.h"
#include "platform/services_message_box.h"
#include "shortcuts/shortcut_commands.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"

using namespace tavu;
using namespace platform;

namespace {

using Expected = std::map<std::string, bool>;

// Gives each test a clipboard of its own. The tests share one pattern: bring the active document
// into some state, then let ExpectMenu open a menu and compare the items with a map of expected
// flags.
class MainMenus : public ShellFixture {
protected:
    // With clip_ installed as the clipboard, a test can put a format there by writing
    // clip_.formats, and what is there at the start is known: nothing. The key states are cleared
    // too, so a Ctrl still marked as down cannot colour a test's first key.
    void SetUp() override {
        clip_.formats.clear();
        SetClipboardStoreForTesting(&clip_);
        ClearKeyStates();
    }
    // The clipboard code holds a plain pointer to clip_, a member that dies with the fixture, so
    // the pointer is taken back here before the rest is torn down.
    void TearDown() override {
        SetClipboardStoreForTesting(nullptr);
        ShellFixture::TearDown();
    }
    // Opens the menu and compares the items' enabled states; names the state in every failure.
    void ExpectMenu(const char* state, const char* menu, const Expected& expected) {
        // The menu is opened before any flag is read. Tests write fields such as prop.locked and
        // busy directly, which tells no menu item anything, so the flags have to be brought up to
        // date by the opening.
        test::OpenMenu(main_->Item(menu));
        // Items missing from the map are not checked, so a short map tests just the items that
        // matter to a state.
        for (const auto& [item, enabled] : expected) {
            EXPECT_EQ(main_->Item(item)->Enabled(), enabled) << state << ": " << item;
        }
    }
    // Adds a layer of the given kind to the active document and makes it the active one, so menus
    // opened afterwards judge the new layer. A kind other than 8-bit, 1-bit or 32-bit gives a
    // vector layer.
    CMangaLayer* AddLayer(uint8_t kind) {
        TMDIChild* child = main_->GetActiveChild();
        int32_t index = 0;
        CMangaEngine* d = child->document;
        CMangaLayer* layer = kind == CMangaLayer::kKind8   ? d->AddLayer8(&index)
                             : kind == CMangaLayer::kKind1 ? d->AddLayer1(&index)
                             : kind == CMangaLayer::kKind32 ? d->AddLayer32(&index)
                                                            : d->AddVectorLayer(&index);
        // The index comes from the Add call through its out parameter; without this step the layer
        // that was active before could still be the one the menus look at.
        child->document->SetActiveLayer(index);
        return layer;
    }
    // Fills the whole canvas of the active layer with the foreground colour through the menus.
    void SelectAllAndFill() {
        // The ASSERT macros need a function that returns void. A failure here leaves this helper,
        // not the test that called it.
        ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
        ASSERT_TRUE(main_->ChooseMenuItem("EditFillItem"));
        test::Pump();
    }
    // Formats by number, each with its raw bytes. It must outlive its use as the installed store,
    // from SetUp to TearDown.
    MemoryClipboardStore clip_;
};

// The items that every state below is checked against.
const char* const kEditItems[] = {"EditUndoItem",       "EditRedoItem",       "EditCutItem",
                                  "EditCopyItem",       "EditCopyCombinedItem", "EditPasteItem",
                                  "EditFillItem",       "EditClearItem",      "EditSelectCutItem",
                                  "EditResizeItem",     "EditLayerCombineItem", "EditDraftDeleteItem",
                                  "EditFillPatternItem"};
// SelectConvertAddItem and the display items SelectAntsItem and SelectColorItem are not listed, so
// a map made from this array says nothing about them.
const char* const kSelectItems[] = {"SelectAllItem",     "SelectClearItem",   "SelectInverseItem",
                                    "SelectExtendItem",  "SelectBorderItem",  "SelectConvertItem",
                                    "SelectTransformItem", "SelectRectItem"};

// Builds the base map in which each listed item is expected to be disabled; a test then switches
// on the ones its state offers. The count is passed separately because the array arrives as a bare
// pointer. Setting a name that is not in the list adds it to the map, and it is then checked as
// well.
Expected AllOff(const char* const* names, size_t count) {
    Expected e;
    for (size_t i = 0; i < count; ++i) e[names[i]] = false;
    return e;
}

// No window is opened here, so main_ has no active document. What stays enabled in the File menu
// needs none, such as New, Open and the scan; the items that act on a document are off.
TEST_F(MainMenus, WithoutADocumentOnlyDocumentFreeItemsAreOffered) {
    ExpectMenu("no document", "EditItem", AllOff(kEditItems, std::size(kEditItems)));
    ExpectMenu("no document", "SelectItem", AllOff(kSelectItems, std::size(kSelectItems)));
    ExpectMenu("no document", "FileItem",
               {{"FileNewItem", true},
                {"FileOpenItem", true},
                {"FileSaveItem", false},
                {"FileSaveAsItem", false},
                {"FileCloseItem", false},
                {"FilePrintItem", false},
                {"FileRasterItem", false},
                {"FileNewClipItem", false},
                {"FileTwainItem", true},
                {"FilePrintSetItem", true},
                {"FileQuitItem", true},
                {"FilePSDItem", true},
                {"FileMovieBeginItem", true},
                {"FileMovieEndItem", false},
                {"FileCaptureDesktopItem", true}});
}

// One document goes through all the stages, and the maps edit and select are carried from stage to
// stage, so the order of the blocks matters: a flag set for one stage still holds in the next.
TEST_F(MainMenus, RasterLayersOfEachDepthWithAndWithoutSelection) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    // A fresh 32-bit page: empty layer, empty history, no selection.
    Expected edit = AllOff(kEditItems, std::size(kEditItems));
    // Copy, Fill and Clear are offered without a selection, while Cut, EditCopyCombinedItem and
    // EditSelectCutItem wait for one. The last block of this test shows the same split on a 1-bit
    // layer.
    edit["EditCopyItem"] = edit["EditFillItem"] = edit["EditClearItem"] = edit["EditResizeItem"] = true;
    edit["EditLayerCombineItem"] = true;  // a layer over the white page
    edit["EditFillPatternItem"] = true;   // the brush window has a screen tone chosen from the first set
    ExpectMenu("fresh page", "EditItem", edit);
    Expected select = AllOff(kSelectItems, std::size(kSelectItems));
    select["SelectAllItem"] = true;
    ExpectMenu("fresh page", "SelectItem", select);
    ExpectMenu("fresh page", "FileItem",
               {{"FileSaveItem", true}, {"FileCloseItem", true}, {"FilePrintItem", true}, {"FileRasterItem", true}});

    SelectAllAndFill();
    // Redo and Paste stay false from the base map: nothing has been undone yet and nothing has
    // been copied to clip_.
    edit["EditUndoItem"] = edit["EditCutItem"] = edit["EditCopyCombinedItem"] = edit["EditSelectCutItem"] = true;
    ExpectMenu("32-bit, all selected and filled", "EditItem", edit);
    // Replaces the whole map instead of adding to it, so all eight flags are stated afresh.
    select = {{"SelectAllItem", true},     {"SelectClearItem", true},   {"SelectInverseItem", true},
              {"SelectExtendItem", true},  {"SelectBorderItem", true},  {"SelectConvertItem", true},
              {"SelectTransformItem", true},
              {"SelectRectItem", false}};  // the whole canvas is already a rectangle
    ExpectMenu("32-bit, all selected and filled", "SelectItem", select);

    // The new layers pile up over the filled one, and the selection made before stays in force
    // across them.
    for (uint8_t kind : {CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        const std::string state = kind == CMangaLayer::kKind8 ? "empty 8-bit layer" : "empty 1-bit layer";
        AddLayer(kind);
        // The same Edit flags hold although the new layer is empty: Cut and its companions follow
        // the selection, not the presence of pixels.
        ExpectMenu(state.c_str(), "EditItem", edit);
        // No pixels on the new layer: nothing to transform or turn into a selection.
        Expected s = select;
        // Works on a copy, so select keeps its values for the second pass.
        s["SelectConvertItem"] = s["SelectTransformItem"] = false;
        ExpectMenu(state.c_str(), "SelectItem", s);
    }
    // The 1-bit layer from the last pass is still active, so dropping the selection is the one
    // change since the previous check.
    ASSERT_TRUE(main_->ChooseMenuItem("SelectClearItem"));
    ExpectMenu("1-bit layer, no selection", "EditItem",
               {{"EditCutItem", false}, {"EditCopyItem", true}, {"EditCopyCombinedItem", false},
                {"EditSelectCutItem", false}, {"EditFillItem", true}});
    ExpectMenu("1-bit layer, no selection", "SelectItem",
               {{"SelectClearItem", false}, {"SelectBorderItem", false}, {"SelectAllItem", true}});
}

// Takes one document through a locked layer, a vector layer, a busy spell and the loss of all its
// layers. The selection made at the start lasts into the vector stage, which is why
// SelectClearItem is expected there.
TEST_F(MainMenus, LockedVectorLayerlessAndBusyDocuments) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    SelectAllAndFill();
    CMangaLayer* raster = main_->GetActiveLayer();
    // Locked after the fill, since a locked layer would refuse it.
    raster->prop.locked = true;
    // A picture on the clipboard: Paste stays offered on a locked layer, Cut, Fill and Clear do not.
    ASSERT_TRUE(main_->ChooseMenuItem("EditCopyItem"));
    // Makes sure that Copy worked on the locked layer and left a bitmap; the Paste flags below
    // rest on it.
    ASSERT_TRUE(IsDibOnClipboard());
    ExpectMenu("locked 32-bit layer", "EditItem",
               {{"EditCopyItem", true}, {"EditPasteItem", true}, {"EditCutItem", false},
                {"EditFillItem", false}, {"EditClearItem", false}});
    // Cut through its key is refused like the disabled item it is.
    EXPECT_FALSE(main_->ChooseMenuItem("EditCutItem"));
    raster->prop.locked = false;

    AddLayer(CMangaLayer::kKindVector);
    // An empty raster layer still offers Copy, Fill and Clear, but an empty vector layer offers
    // none of them. EditCopyCombinedItem is off as well, despite the selection.
    ExpectMenu("empty vector layer", "EditItem",
               {{"EditCopyItem", false}, {"EditCutItem", false}, {"EditFillItem", false},
                {"EditClearItem", false}, {"EditCopyCombinedItem", false},
                {"EditPasteItem", true},  // a bitmap pastes as pixels on any layer
                {"EditLayerCombineItem", true}, {"EditSelectCutItem", true}});
    ExpectMenu("empty vector layer", "SelectItem",
               {{"SelectClearItem", true}, {"SelectExtendItem", true}, {"SelectBorderItem", false},
                {"SelectConvertItem", false}, {"SelectConvertAddItem", false}, {"SelectTransformItem", false}});
    // The bitmap is still on the clipboard, so the lock alone turns Paste off. A locked raster
    // layer kept it on above.
    main_->GetActiveLayer()->prop.locked = true;
    ExpectMenu("locked vector layer", "EditItem", {{"EditPasteItem", false}});

    // The flag overrides everything else: the layer, selection and clipboard are as before, yet
    // all the listed items go off, and so do Save and Close.
    child->document->busy = true;
    ExpectMenu("busy document", "EditItem", AllOff(kEditItems, std::size(kEditItems)));
    ExpectMenu("busy document", "SelectItem", AllOff(kSelectItems, std::size(kSelectItems)));
    ExpectMenu("busy document", "FileItem", {{"FileSaveItem", false}, {"FileCloseItem", false}});
    // Reset so that the next checks see the effect of the missing layers and not of the flag.
    child->document->busy = false;

    while (child->document->GetLayerCount() > 0) child->document->DeleteLayer(0);
    // A document without layers is a valid state in which the active layer is null. It can still
    // be saved and closed, but even Undo, Paste and Select All are off.
    ASSERT_EQ(main_->GetActiveLayer(), nullptr);
    ExpectMenu("no layers", "EditItem", AllOff(kEditItems, std::size(kEditItems)));
    ExpectMenu("no layers", "SelectItem", AllOff(kSelectItems, std::size(kSelectItems)));
    ExpectMenu("no layers", "FileItem", {{"FileSaveItem", true}, {"FileCloseItem", true}});
}

// Both texts sit under the same clipboard format, so Paste has to look at the content: having text
// there is not enough to enable it.
TEST_F(MainMenus, PasteIsOfferedForXmlTextOnTheClipboard) {
    ASSERT_NE(NewWindow(), nullptr);
    const std::string xml = "<Objects><Rect/></Objects>";
    clip_.formats[kClipboardText] = std::vector<uint8_t>(xml.begin(), xml.end() + 1);
    ExpectMenu("XML text", "EditItem", {{"EditPasteItem", true}});
    const std::string text = "just words";
    clip_.formats[kClipboardText] = std::vector<uint8_t>(text.begin(), text.end() + 1);
    ExpectMenu("plain text", "EditItem", {{"EditPasteItem", false}});
}

// Draws one stroke with the mouse, then follows a single canvas pixel in its path through undo and
// redo.
TEST_F(MainMenus, CtrlZAndCtrlYUndoAndRedoAStroke) {
    auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
    ASSERT_NE(toolbar, nullptr);
    toolbar->SelectTool(cmdToolBrush, true);
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    // At a quarter size one window pixel spans 4 canvas pixels, so the 80-pixel drag below covers
    // about 320 of them. The zoom is set before CanvasToWindow is asked, as the mapping depends on
    // it.
    child->SetZoom(0.25);
    test::Pump();
    CMangaLayer* layer = main_->GetActiveLayer();
    // A stroke across the middle of the page.
    const int cx = child->document->width / 2, cy = child->document->height / 2;
    double wx = 0, wy = 0;
    child->view.CanvasToWindow(cx, cy, &wx, &wy);
    // The drag starts 40 window pixels left of the centre and moves right in 16 steps of 5, so
    // step 8 passes over the centre and step 16 ends at x0 + 80, where the button is released.
    const int x0 = int(wx) - 40, y = int(wy);
    test::MouseMove(child, x0, y);
    test::MouseDown(child, x0, y);
    for (int i = 1; i <= 16; ++i) test::MouseMove(child, x0 + 5 * i, y);
    test::MouseUp(child, x0 + 80, y);
    test::Pump();
    // The colour is remembered rather than spelled out: the test needs it to differ from the empty
    // layer's 0 and to come back exactly after the redo.
    const uint32_t painted = layer->tiles32.GetPixel(cx, cy);
    ASSERT_NE(painted, 0u);
    ASSERT_TRUE(child->CanUndo());

    test::KeyDown(child, 'Z', ssCtrl);
    test::KeyUp(child, 'Z', ssCtrl);
    test::Pump();
    EXPECT_EQ(layer->tiles32.GetPixel(cx, cy), 0u);
    // One Ctrl+Z empties the history, so the whole drag with its 16 moves counts as a single undo
    // step.
    EXPECT_FALSE(child->CanUndo());
    test::KeyDown(child, 'Y', ssCtrl);
    test::KeyUp(child, 'Y', ssCtrl);
    test::Pump();
    EXPECT_EQ(layer->tiles32.GetPixel(cx, cy), painted);
    EXPECT_FALSE(child->CanRedo());
}

// The same menu item starts the transform and ends it. Whether ending asks a question depends on
// whether the transform was altered in between.
TEST_F(MainMenus, CtrlTTransformsAndAsksOnlyWhenTheTransformChangedSomething) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    SelectAllAndFill();
    ASSERT_TRUE(main_->ChooseMenuItem("SelectTransformItem"));
    ASSERT_TRUE(child->view.transformActive);
    EXPECT_TRUE(child->PanelTransform->Visible());
    // During the transform the Select menu offers only to apply it, and documents are not saved.
    ExpectMenu("transform", "SelectItem", {{"SelectTransformItem", true}, {"SelectAllItem", false}});
    EXPECT_EQ(main_->Item("SelectTransformItem")->Caption(), GetMessageText(163));
    ExpectMenu("transform", "FileItem", {{"FileSaveItem", false}, {"FileSaveAsItem", false},
                                         {"FileCloseItem", false}, {"FilePrintItem", false},
                                         {"FileRasterItem", false}});
    ExpectMenu("transform", "EditItem", {{"EditUndoItem", false}, {"EditCopyItem", false}});
    // Unchanged: ended without a question.
    ClearShownMessageBoxes();
    // No answer is scripted here, because no message box is expected; the record emptied just
    // above must still be empty afterwards.
    ASSERT_TRUE(main_->ChooseMenuItem("SelectTransformItem"));
    EXPECT_FALSE(child->view.transformActive);
    EXPECT_TRUE(ShownMessageBoxes().empty());

    // Changed, then Cancel keeps it going; No drops it.
    ASSERT_TRUE(main_->ChooseMenuItem("SelectTransformItem"));
    child->view.SetTransformAngle(0.5);
    // An answer is queued before the call that opens its box. Cancel makes ResolvePendingTransform
    // return false, which tells the caller to leave its own action undone.
    PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
    EXPECT_FALSE(main_->ResolvePendingTransform());
    EXPECT_TRUE(child->view.transformActive);
    PushScriptedMessageBoxAnswer(kMessageAnswerNo);
    ASSERT_TRUE(main_->ChooseMenuItem("SelectTransformItem"));
    EXPECT_FALSE(child->view.transformActive);
    // Counted since the record was last cleared: one box for Cancel and one for No. The unchanged
    // ending added none.
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(ShownMessageBoxes()[1].text, GetMessageText(164));
}

// Clicks in the tool and brush windows must settle a changed transform before they take effect.
// The test clicks real positions in both windows, first answering Cancel and then No.
TEST_F(MainMenus, ToolAndBrushWindowsAskAboutAChangedTransformFirst) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    SelectAllAndFill();
    ASSERT_TRUE(main_->ChooseMenuItem("SelectTransformItem"));
    child->view.SetTransformAngle(0.5);
    auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(FormBrush, nullptr);
    toolbar->SelectTool(cmdToolBrush, true);
    FormBrush->Show();
    FormBrush->SetPage(0);
    FormBrush->brushView->SetViewMode(1);  // 20-pixel rows
    FormBrush->FormResize(FormBrush);
    const int brush = FormBrush->brushView->selected;
    // Any row but the selected one, so that a change can be seen: 1 gives 2, and anything else
    // gives 1.
    const int other = brush == 1 ? 2 : 1;
    // Aims at the middle of a 20-pixel row below PanelBrush: row 2 is hit 50 pixels under the
    // panel. This holds while the list is not scrolled.
    auto clickBrush = [&](int row) {
        test::Click(FormBrush, 40, FormBrush->PanelBrush->Height() + 20 * row + 10);
    };
    // The buttons stand in two columns, 24 pixels wide and 22 high. Index 3 is column 1, row 1, so
    // the click lands at (29, 27), 5 pixels inside the button.
    auto clickTool = [&](int index) { test::Click(toolbar, (index % 2) * 24 + 5, (index / 2) * 22 + 5); };

    // Cancelled: the click changes nothing and the transform goes on.
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
    clickTool(cmdToolErase);
    PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
    clickBrush(other);
    // One box for each click. Were one of the windows to skip the question, the count would fall
    // short.
    EXPECT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(toolbar->CurrentToolIndex(), int(cmdToolBrush));
    EXPECT_EQ(FormBrush->brushView->selected, brush);
    EXPECT_TRUE(child->view.transformActive);

    // Dropped: the brush changes, and with it the script brushes' reference points are forgotten.
    for (double& v : main_->align.scriptAnchors) v = 7.0;
    PushScriptedMessageBoxAnswer(kMessageAnswerNo);
    clickBrush(other);
    EXPECT_EQ(ShownMessageBoxes().size(), 3u);
    EXPECT_FALSE(child->view.transformActive);
    EXPECT_EQ(FormBrush->brushView->selected, other);
    // The anchors were set to 7.0 beforehand, so finding -1.0 proves that the brush change reset
    // them and that they did not simply hold that value already.
    for (double v : main_->align.scriptAnchors) EXPECT_EQ(v, -1.0);
    // Goes back to the first brush. The transform is over, so no question comes up and no answer
    // is queued.
    clickBrush(brush);
}

TEST_F(MainMenus, SelectionDisplayNeverShowsNothing) {
    struct Case {
        int32_t before;
        const char* item;
        int32_t after;
    };
    // The modes act like two flags, with ants worth 1 and colour worth 2, and each item flips its
    // own. From 3, the ants item leaves 2; from 2 it gives 3. Where the flip would leave 0, the
    // other flag comes on instead: ants from 1 gives 2, and colour from 2 gives 1.
    const Case cases[] = {{1, "SelectAntsItem", 2},  {2, "SelectAntsItem", 3},  {3, "SelectAntsItem", 2},
                          {1, "SelectColorItem", 3}, {2, "SelectColorItem", 1}, {3, "SelectColorItem", 1}};
    for (const Case& c : cases) {
        main_->system.selectDisplayMode = c.before;
        ASSERT_TRUE(main_->ChooseMenuItem(c.item));
        EXPECT_EQ(main_->system.selectDisplayMode, c.after) << c.before << " " << c.item;
    }
    main_->system.selectDisplayMode = 1;
}

// A scanner that delivers one page of 5 x 3 pixels, black rows around a white one, in the mode asked.
struct FakeScanner {
    // Null until a scan asks the factory for a driver. The caller of the factory owns the driver,
    // so this pointer is good only as long as that owner keeps it.
    FakeScannerDriver* driver = nullptr;
    // A chooseIndex of -1 stands for the user cancelling the choice of scanner. The default
    // readFailsAfter is the one used for scans that succeed.
    FakeScanner(double dpi, int chooseIndex, ScanColorMode mode = ScanColorMode::Gray, int readFailsAfter = -1) {
        // The factory captures this, so the object must stay where it is while the factory is
        // installed. Each call builds a new driver with a fresh copy of the page.
        SetScannerDriverFactory([this, dpi, mode, readFailsAfter] {
            auto d = std::make_unique<FakeScannerDriver>();
            d->devices = {{"fake:0", "Maker", "Flatbed", "flatbed scanner"}};
            FakeScannerDriver::Frame frame;
            frame.parameters.lines = 3;
            frame.parameters.pixelsPerLine = 5;
            if (mode == ScanColorMode::Lineart) {
                // One bit a pixel, 1 = black, leftmost pixel in the high bit.
                frame.parameters.kind = ScanFrameKind::Gray;
                frame.parameters.depth = 1;
                frame.parameters.bytesPerLine = 1;
                // 0xF8 is 11111000 in binary: five black pixels from the left, then three unused
                // bits that fill up the byte. Black is 1 here, but 0 in the grey and colour pages.
                frame.bytes = {0xF8, 0x00, 0xF8};
            } else if (mode == ScanColorMode::Color) {
                frame.parameters.kind = ScanFrameKind::Rgb;
                frame.parameters.depth = 8;
                frame.parameters.bytesPerLine = 15;
                // Three rows of 5 pixels at 3 bytes each make 45 bytes. All start black, then
                // bytes 15 to 29, the middle row, turn white.
                frame.bytes.assign(45, 0);
                std::fill(frame.bytes.begin() + 15, frame.bytes.begin() + 30, 255);
            } else {
                frame.parameters.kind = ScanFrameKind::Gray;
                frame.parameters.depth = 8;
                frame.parameters.bytesPerLine = 5;
                frame.bytes = {0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0};
            }
            d->frames = {frame};
            d->resolution = dpi;
            d->readFailsAfter = readFailsAfter;
            driver = d.get();
            return d;
        });
        SetScanDialogsFactory([chooseIndex, mode] {
            auto d = std::make_unique<FakeScanDialogs>();
            d->chooseIndex = chooseIndex;
            // The dialog reports the same mode as the frame was built for, so the settings and the
            // delivered data agree.
            d->settings.mode = mode;
            return d;
        });
    }
    // Takes both factories back, as the driver's one would otherwise point to a dead object.
    ~FakeScanner() {
        SetScannerDriverFactory(nullptr);
        SetScanDialogsFactory(nullptr);
    }
};

TEST_F(MainMenus, ScannedPagesOpenAsNewDocumentsOfTheirDepth) {
    struct Case {
        ScanColorMode mode;
        double dpi;
        uint8_t kind;
        int32_t dpiAfter;
    };
    // A scanner that cannot tell its resolution gives the least one.
    const Case cases[] = {{ScanColorMode::Gray, 72, CMangaLayer::kKind8, 72},
                          {ScanColorMode::Lineart, 0, CMangaLayer::kKind1, 10},
                          {ScanColorMode::Color, 300.5, CMangaLayer::kKind32, 300}};
    for (const Case& c : cases) {
        // Lives for one pass, so each case installs its own factories after those of the previous
        // case are gone.
        FakeScanner scanner(c.dpi, 0, c.mode);
        ASSERT_TRUE(main_->ChooseMenuItem("FileTwainItem"));
        test::Pump();
        TMDIChild* child = main_->GetActiveChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->document->width, 5);
        EXPECT_EQ(child->document->height, 3);
        // The document keeps whole dots per inch: 300.5 becomes 300.
        EXPECT_EQ(child->document->GetDpi(), c.dpiAfter);
        EXPECT_EQ(child->document->GetName(), "Untitled");
        CMangaLayer* layer = main_->GetActiveLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->kind, c.kind);
        EXPECT_EQ(layer->prop.name, GetMessageText(0));
        // Black on the outer rows, white paper on the middle one.
        if (c.kind == CMangaLayer::kKind8) {
            // An 8-bit layer holds ink, not brightness, so the scanned grey is turned round: black
            // 0 is stored as 255 and white 255 as 0.
            EXPECT_EQ(layer->tiles8.GetPixel(2, 0), 255);
            EXPECT_EQ(layer->tiles8.GetPixel(2, 1), 0);
        } else if (c.kind == CMangaLayer::kKind1) {
            EXPECT_EQ(layer->tiles1.GetPixel(2, 0), 1);
            EXPECT_EQ(layer->tiles1.GetPixel(2, 1), 0);
        } else {
            EXPECT_EQ(layer->tiles32.GetPixel(2, 0), 0xff000000u);
            // On a 32-bit layer the white paper stays opaque white; it does not become
            // transparent.
            EXPECT_EQ(layer->tiles32.GetPixel(2, 1), 0xffffffffu);
        }
    }
}

// The two scanners live in separate blocks. The first must be destroyed before the second is made,
// because its destructor would otherwise remove the second one's factories.
TEST_F(MainMenus, ScannerCancelIsQuietAndAFailedScanSaysSo) {
    {
        FakeScanner scanner(300, -1);
        ClearShownMessageBoxes();
        // The item counts as chosen even though the user cancels, so the result is true; the quiet
        // ending shows in the absence of a document and of a box.
        ASSERT_TRUE(main_->ChooseMenuItem("FileTwainItem"));
        EXPECT_EQ(main_->MDIChildCount(), 0);
        EXPECT_TRUE(ShownMessageBoxes().empty());
    }
    {
        // The scanner is chosen normally, but reading breaks off partway. The unfinished page must
        // not leave a document behind.
        FakeScanner scanner(300, 0, ScanColorMode::Gray, 4);
        ClearShownMessageBoxes();
        PushScriptedMessageBoxAnswer(kMessageAnswerOk);
        ASSERT_TRUE(main_->ChooseMenuItem("FileTwainItem"));
        EXPECT_EQ(main_->MDIChildCount(), 0);
        ASSERT_EQ(ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(ShownMessageBoxes()[0].text, "TWAIN Failed...");
    }
}

// Fill and Clear share one guard of 150 ms. ChooseMenuItem returns true even when the guard
// swallows the command, so the undo count is what shows whether anything ran.
TEST_F(MainMenus, FillAndClearRunOncePerKeyRepeatGuard) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    SelectAllAndFill();
    const int32_t steps = child->undo.count;
    // Straight after the fill, as a held key would repeat it: ignored.
    ASSERT_TRUE(main_->ChooseMenuItem("EditClearItem"));
    EXPECT_EQ(child->undo.count, steps);
    AdvanceClock(149);
    ASSERT_TRUE(main_->ChooseMenuItem("EditClearItem"));
    EXPECT_EQ(child->undo.count, steps) << "149 ms after it";
    // Now 150 ms after the fill, the command runs. The two ignored tries did not restart the
    // guard, or this one would come just 1 ms after the last of them and be ignored too.
    AdvanceClock(1);
    ASSERT_TRUE(main_->ChooseMenuItem("EditClearItem"));
    EXPECT_EQ(child->undo.count, steps + 1);
    EXPECT_EQ(main_->GetActiveLayer()->tiles32.GetPixel(10, 10), 0u);
}

}  // namespace
